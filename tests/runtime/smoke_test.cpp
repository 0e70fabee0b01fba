// Stand-in test until the run-time tests land.
#include <gtest/gtest.h>

#include <string>

#include "runtime/placeholder.h"

TEST(Smoke, PlaceholderGreets) {
  EXPECT_EQ(std::string(rt::placeholderGreeting()), "nomina placeholder");
}

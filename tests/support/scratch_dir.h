// Per-test scratch folder under the test working folder (the tree's testwork/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Returns an empty folder named after the running test ("Suite.Name"), made afresh.
// ctest runs tests as separate processes in parallel, all in the same working folder,
// so a test that writes files keeps them here and cannot collide with another test.
inline std::filesystem::path scratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':') c = '_';  // parameterised tests: "Inst/Suite.Name/0"
  }
  std::filesystem::path dir = std::filesystem::current_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport

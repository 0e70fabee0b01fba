// The GUI test program: the run-time and the window library, then the tests.
#include <gtest/gtest.h>

#include "grid/gridlib.h"
#include "runtime/runtime.h"
#include "source/win.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    rt::runtime();
    win::registerWindowLibrary();
    win::registerGridLibrary();
    return RUN_ALL_TESTS();
}

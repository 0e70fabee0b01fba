// Runs this test program again as a child process that does one job and reports, so a test
// can hold a file in one process and look at it from another.
#pragma once

#include <string>

namespace apptest {

// Runs the test program with `job` in the environment variable APP_TEST_CHILD and returns the
// report the child wrote ("" when it wrote none).
std::string runChild(const std::string& job);

// In the child: the job it was started for ("" in the parent).
std::string childJob();
// In the child: writes the report and ends the process at once.
[[noreturn]] void childReport(const std::string& report);

}  // namespace apptest

// Runs this test program again as a child process that does one job and reports, so a test
// can hold a file in one process and look at it from another.
#pragma once

#include <memory>
#include <string>

#include "runtime/lib/process.h"

namespace apptest {

// Runs the test program with `job` in the environment variable APP_TEST_CHILD and returns the
// report the child wrote ("" when it wrote none).
std::string runChild(const std::string& job);

// A child started without waiting for it; wait() waits for its end (bounded) and answers
// its exit code (-1 when it did not end in time: it is ended then). One still running when
// this goes is ended.
class RunningChild {
public:
    explicit RunningChild(const std::string& job);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    int wait(int seconds = 60);
    // Waits (bounded) for the file the child announces (announceFile) and answers its text;
    // the wait ends as soon as the child has ended without it. A child that ended so is
    // started once more: under load wine now and then ends a process it starts before the
    // process runs a line. "" when the second ended too, or nothing came in time.
    std::string announced(const std::string& path, int seconds = 60);
    // As announced, for a file whose contents do not matter; false when it did not appear.
    bool madeFile(const std::string& path, int seconds = 60);
    bool running() { return child_->running(); }

private:
    std::string job_;
    std::unique_ptr<rt::process::Child> child_;
    int starts_ = 1;
};

// Waits (bounded) until a file exists; false when it did not appear.
bool waitForFile(const std::string& path, int seconds = 60);

// Writes a file whole under another name first and renames it into place, so a process
// waiting for it to appear never reads it half-written.
void announceFile(const std::string& path, const std::string& bytes);

// Waits (bounded) for a file announceFile writes and answers its text ("" when it did not
// appear). Under wine the file can exist a moment before it can be opened (the rename that
// made it still holds it), so an empty read is tried again.
std::string waitForAnnounced(const std::string& path, int seconds = 60);

// In the child: the job it was started for ("" in the parent).
std::string childJob();
// In the child: writes the report and ends the process at once.
[[noreturn]] void childReport(const std::string& report);

}  // namespace apptest

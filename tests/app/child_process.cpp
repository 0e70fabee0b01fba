// The child-process helper: the program started again with a job in its environment.
#include "tests/app/child_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/lib/process.h"
#include "tests/support/file_wait.h"

namespace apptest {

namespace {

// startChild writes this variable and childJob reads it, so both ends must go through this one
// name.
constexpr const char* kJobVar = "APP_TEST_CHILD";
// A relative name, so it lands in the child's current folder. runChild looks for it in the
// parent's, so a job run through runChild must end in the folder it was started in.
constexpr const char* kReportFile = "child_report.txt";
// Where a child's own output goes: the parent's test log stays its own.
constexpr const char* kQuietOutputFile = "child_output.txt";
// The longest a child's job may take.
constexpr std::chrono::seconds kChildLimit{120};

void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    // An empty value removes the variable here, while setenv leaves it set but empty. childJob
    // answers "" for both.
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// The child runs no test: the filter matches none, and the job runs before main.
std::unique_ptr<rt::process::Child> startChild(const std::string& job, const rt::process::ChildOptions& options = {}) {
    // The child takes its copy of the environment when it is created, so the job must be set
    // before that. The environment belongs to the whole process: start children from one thread at
    // a time.
    setEnv(kJobVar, job);
    auto child = std::make_unique<rt::process::Child>(rt::process::executablePath(),
                                                      std::vector<std::string>{"--gtest_filter=-*"}, options);
    // Cleared at once, or childJob would answer the job in the parent too.
    setEnv(kJobVar, "");
    return child;
}

}  // namespace

std::string childJob() {
    const char* job = std::getenv(kJobVar);
    return job ? std::string(job) : std::string();
}

void childReport(const std::string& report) {
    {
        // The inner block closes the stream, because _Exit flushes nothing and the report would be
        // lost.
        std::ofstream f(kReportFile, std::ios::binary | std::ios::trunc);
        f << report;
    }
    std::_Exit(0);
}

std::string runChild(const std::string& job) {
    // An old report must go first, or a child that dies early would seem to have answered with it.
    std::filesystem::remove(kReportFile);
    rt::process::ChildOptions quiet;
    quiet.outputFile = kQuietOutputFile;
    rt::process::ChildOutcome outcome = startChild(job, quiet)->wait(kChildLimit);
    EXPECT_TRUE(outcome.succeeded()) << "child " << job << " failed";
    std::ifstream f(kReportFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

RunningChild::RunningChild(const std::string& job) : job_(job), child_(startChild(job)) {
    EXPECT_TRUE(child_->started()) << "child not started";
}

bool RunningChild::madeFile(const std::string& path, int seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    // Short slices: the child's end is looked at between them.
    constexpr std::chrono::milliseconds kSlice{250};
    for (;;) {
        // One deadline covers both starts, so a restart gains no time. With 100 ms left, the next
        // slice is 100 ms and not 250.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (testsupport::waitForFile(path, std::min(left, kSlice))) return true;
        if (child_->running()) continue;
        // It may have made the file just before it ended.
        if (std::filesystem::exists(path)) return true;
        const int code = wait(0);
        // starts_ begins at 1 and is kept between calls, so an object restarts its child once in
        // its whole life.
        if (starts_ >= 2) {
            ADD_FAILURE() << "child " << job_ << " ended twice (exit code " << code << ") without making " << path;
            return false;
        }
        std::fprintf(stderr, "child %s ended (exit code %d) without making %s; started once more\n", job_.c_str(), code,
                     path.c_str());
        ++starts_;
        child_ = startChild(job_);
    }
}

std::string RunningChild::announced(const std::string& path, int seconds) {
    // The read gets up to 10 seconds of its own, on top of the time madeFile used.
    if (!madeFile(path, seconds)) return "";
    return waitForAnnounced(path, 10);
}

RunningChild::~RunningChild() = default;

int RunningChild::wait(int seconds) {
    rt::process::ChildOutcome outcome = child_->wait(std::chrono::seconds(seconds));
    return outcome.status == rt::process::ChildOutcome::Status::Exited ? outcome.exitCode : -1;
}

bool waitForFile(const std::string& path, int seconds) {
    return testsupport::waitForFile(path, std::chrono::seconds(seconds));
}

std::string waitForAnnounced(const std::string& path, int seconds) {
    // Taken before waitForFile, so the time spent waiting for the file counts against the reads.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    if (!waitForFile(path, seconds)) return "";
    for (;;) {
        std::ifstream f(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (!text.empty() || std::chrono::steady_clock::now() > deadline) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void announceFile(const std::string& path, const std::string& bytes) {
    std::string part = path + ".part";
    {
        // The stream must be closed before the rename, so that the bytes are written out when the
        // final name appears.
        std::ofstream f(part, std::ios::binary);
        f << bytes;
    }
    std::filesystem::rename(part, path);
}

}  // namespace apptest

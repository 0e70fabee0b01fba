// The child-process helper: the program started again with a job in its environment.
#include "tests/app/child_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include <gtest/gtest.h>

#include "runtime/lib/process.h"
#include "tests/support/file_wait.h"

namespace apptest {

namespace {

constexpr const char* kJobVar = "APP_TEST_CHILD";
constexpr const char* kReportFile = "child_report.txt";

#ifndef _WIN32
// A descriptor that becomes readable when the process ends, so its end is waited for without
// polling; not valid on kernels that have none.
class ProcessDescriptor {
public:
    explicit ProcessDescriptor(pid_t pid) : fd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
    ~ProcessDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    ProcessDescriptor(const ProcessDescriptor&) = delete;
    ProcessDescriptor& operator=(const ProcessDescriptor&) = delete;
    bool valid() const { return fd_ >= 0; }
    // True when the process ended within the time.
    bool waitEnd(int seconds) const {
        pollfd p{fd_, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            int ready = ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
            if (ready >= 0 || errno != EINTR) return ready == 1;
        }
    }

private:
    int fd_;
};
#endif

void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

std::string childJob() {
    const char* job = std::getenv(kJobVar);
    return job ? std::string(job) : std::string();
}

void childReport(const std::string& report) {
    {
        std::ofstream f(kReportFile, std::ios::binary | std::ios::trunc);
        f << report;
    }
    std::_Exit(0);
}

std::string runChild(const std::string& job) {
    std::filesystem::remove(kReportFile);
    setEnv(kJobVar, job);
    // The child runs no test: the filter matches none, and the job runs before main.
#ifdef _WIN32
    std::string command = "\"\"" + rt::process::executablePath() + "\" --gtest_filter=-* >NUL 2>&1\"";
#else
    std::string command = "'" + rt::process::executablePath() + "' --gtest_filter=-* >/dev/null 2>&1";
#endif
    int rc = std::system(command.c_str());
    setEnv(kJobVar, "");
    EXPECT_EQ(rc, 0);
    std::ifstream f(kReportFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

RunningChild::RunningChild(const std::string& job) {
    setEnv(kJobVar, job);
#ifdef _WIN32
    std::string command = "\"" + rt::process::executablePath() + "\" --gtest_filter=-*";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        handle_ = reinterpret_cast<uint64_t>(pi.hProcess);
    }
#else
    std::string self = rt::process::executablePath();
    std::string filter = "--gtest_filter=-*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) == 0) handle_ = static_cast<uint64_t>(pid);
#endif
    setEnv(kJobVar, "");
    EXPECT_NE(handle_, 0u) << "child not started";
}

int RunningChild::wait(int seconds) {
    if (handle_ == 0 || waited_) return -1;
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (WaitForSingleObject(h, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(h, &code);
    CloseHandle(h);
    waited_ = true;
    return static_cast<int>(code);
#else
    pid_t pid = static_cast<pid_t>(handle_);
    if (ProcessDescriptor process(pid); process.valid()) {
        int status = 0;
        if (!process.waitEnd(seconds) || waitpid(pid, &status, 0) != pid) return -1;
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            waited_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
#endif
}

RunningChild::~RunningChild() {
    if (handle_ == 0 || waited_) return;
#ifdef _WIN32
    TerminateProcess(reinterpret_cast<HANDLE>(handle_), 1);
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
#else
    kill(static_cast<pid_t>(handle_), SIGKILL);
    int status = 0;
    waitpid(static_cast<pid_t>(handle_), &status, 0);
#endif
}

bool waitForFile(const std::string& path, int seconds) {
    return testsupport::waitForFile(path, std::chrono::seconds(seconds));
}

void announceFile(const std::string& path, const std::string& bytes) {
    std::string part = path + ".part";
    {
        std::ofstream f(part, std::ios::binary);
        f << bytes;
    }
    std::filesystem::rename(part, path);
}

}  // namespace apptest

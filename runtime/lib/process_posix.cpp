// The process OS layer on POSIX systems: posix_spawn, /proc and sysconf.
#ifndef _WIN32

#include <cerrno>
#include <csignal>
#include <fstream>
#include <thread>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"

extern char** environ;

namespace rt::process {

ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    ChildOutcome out;
    std::vector<char*> argv;
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), args.begin(), args.end());
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return out;
    Clock::time_point deadline = Clock::now() + limit;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return out;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            out.status = ChildOutcome::Status::Ended;
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A program that could not be executed after the spawn ends with 127.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return out;
    out.status = ChildOutcome::Status::Exited;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

std::string executablePath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool claimInstance(const std::string&) { return true; }

MachineFacts machineFacts() {
    MachineFacts s;
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0) {
            s.cpu = line.substr(line.find(':') + 2);
            break;
        }
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) s.memoryBytes = static_cast<int64_t>(pages) * pageSize;
    struct utsname u;
    if (uname(&u) == 0) s.version = std::string(u.sysname) + " " + u.release;
    return s;
}

int openFileLimit() {
    long n = sysconf(_SC_OPEN_MAX);
    return n > 0 ? static_cast<int>(n) : 0;
}

std::string bootFolder() { return std::string(1, paths::currentDrive()) + ":\\"; }

}  // namespace rt::process

#endif

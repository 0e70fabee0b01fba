// The process OS layer on POSIX systems: posix_spawn (fork and exec for a bounded address
// space), process descriptors for bounded waits, /proc and sysconf.
#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"

extern char** environ;

namespace rt::process {

namespace {

// Started with posix_spawnp; with an address-space bound through fork and exec, the one way to
// set it before the program runs (only calls that are safe between the two).
pid_t spawn(std::vector<char*>& argv, const ChildOptions& options) {
    const char* output = options.outputFile.empty() ? nullptr : options.outputFile.c_str();
    if (options.addressSpaceLimit == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output) {
            posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : 0;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        if (output) {
            const int file = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0) _exit(126);
            dup2(file, 1);
            dup2(file, 2);
            close(file);
        }
        const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits up to `limit` for the child's end and reaps it; false when it still runs. A process
// descriptor, readable at its end, spares polling where the kernel has one.
bool reapWithin(pid_t pid, std::chrono::milliseconds limit, int& status) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            if (fd >= 0) close(fd);
            return false;
        }
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
        }
    }
    if (fd >= 0) close(fd);
    return true;
}

// A program that could not be executed after the spawn ends with 127: not started.
ChildOutcome exitOutcome(int status) {
    ChildOutcome outcome;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return outcome;
    outcome.status = ChildOutcome::Status::Exited;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

void reap(pid_t pid, int& status) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options) {
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    handle_ = static_cast<uint64_t>(spawn(argv, options));
}

Child::~Child() {
    if (!started() || reaped_) return;
    kill(static_cast<pid_t>(handle_), SIGKILL);
    int status = 0;
    reap(static_cast<pid_t>(handle_), status);
}

ChildOutcome Child::wait(std::chrono::milliseconds limit) {
    if (!started() || reaped_) return outcome_;
    const pid_t pid = static_cast<pid_t>(handle_);
    int status = 0;
    reaped_ = true;
    if (!reapWithin(pid, limit, status)) {
        kill(pid, SIGKILL);
        reap(pid, status);
        outcome_.status = ChildOutcome::Status::Ended;
        return outcome_;
    }
    outcome_ = exitOutcome(status);
    return outcome_;
}

bool Child::running() {
    if (!started() || reaped_) return false;
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(handle_), &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return true;
    reaped_ = true;
    if (done == static_cast<pid_t>(handle_)) outcome_ = exitOutcome(status);
    return false;
}

// A detached child that ends is reaped by the system only when this process ends.
void Child::detach() { handle_ = 0; }

// The words of the command line, split at blanks; the program is looked for on the PATH.
int startCommand(std::string_view commandLine, int) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = commandLine.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const size_t end = std::min(commandLine.find_first_of(" \t", at), commandLine.size());
        words.emplace_back(commandLine.substr(at, end - at));
        at = end;
    }
    if (words.empty()) return 0;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc == 0) return kCommandStarted;
    return rc == ENOENT ? kCommandFileNotFound : rc == ENOEXEC || rc == EACCES ? kCommandNotAProgram : 0;
}

void Child::end() {
    if (started() && !reaped_) kill(static_cast<pid_t>(handle_), SIGKILL);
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

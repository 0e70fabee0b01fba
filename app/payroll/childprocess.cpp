// The child-process layer: one start-and-wait per platform.
#include "app/payroll/childprocess.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Runs another program and blocks the calling thread until it ends or the limit passes. The
// outcome starts as NotStarted and changes only once the child's fate is known, so the early
// returns after a failed start need set nothing. Windows waits on the process handle, while POSIX
// polls every 10 ms. On both, a child past the limit is killed and then waited for, so it is gone
// before the caller continues.
extern char** environ;
#endif

namespace app::payroll {

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32

// One argument of a command line as the C run-time splits it again: quoted when it holds a
// blank, a tab or a quote, the backslashes before a quote doubled.
std::string quoted(const std::string& arg) {
    // An empty argument must go on to be quoted: as "" it keeps its place, where bare it would
    // vanish and shift the later ones.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Held-back backslashes are written once the next character is known. Before a quote, one
        // becomes three: two stand for itself and one escapes the quote. Before anything else the
        // count stays as it was.
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(slashes * 2, '\\');
    out.push_back('"');
    return out;
}

// Closes its handle at scope end, so every return after the start releases both. Keep one owner
// per handle, since a copy would close it twice.
struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h) CloseHandle(h);
    }
};

#endif

}  // namespace

ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit) {
    ChildOutcome out;
#ifdef _WIN32
    std::string command = quoted(program);
    for (const std::string& a : args) command += " " + quoted(a);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return out;
    Handle process{pi.hProcess}, thread{pi.hThread};
    DWORD waited = WaitForSingleObject(process.h, static_cast<DWORD>(limit.count()));
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.h, 1);
        WaitForSingleObject(process.h, INFINITE);
        out.status = ChildOutcome::Status::Ended;
        return out;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.h, &code);
    out.status = ChildOutcome::Status::Exited;
    out.exitCode = static_cast<int>(code);
#else
    std::vector<char*> argv;
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), args.begin(), args.end());
    // The pointers lead into the strings of owned, which must therefore be complete before this
    // loop and stay unchanged until the spawn.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return out;
    Clock::time_point deadline = Clock::now() + limit;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        // With WNOHANG, waitpid gives 0 while the child still runs, which falls through to the
        // deadline test.
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return out;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child so that no zombie remains, trying again when a signal
            // interrupts the wait.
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
    // Death by a signal is reported as 128 plus its number, so signal 9 gives 137.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
    return out;
}

}  // namespace app::payroll

// The operating system as the application needs it beyond files: starting an outside program
// and waiting for it within a bound (at once, or later through a Child), the running program's
// path, the claim that keeps one instance of the program, and what the machine tells about
// itself. One implementation per platform: process_posix.cpp (posix_spawn) and process_win.cpp
// (CreateProcess, no console).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::process {

struct ChildOutcome {
    enum class Status {
        NotStarted,   // the program could not be found or started
        Exited,       // it ended by itself; exitCode holds its code
        Ended         // it outlived the bound and was ended
    };
    Status status = Status::NotStarted;
    int exitCode = -1;

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }
};

// How a child is started beyond its program and arguments.
struct ChildOptions {
    std::string outputFile;          // "": the child writes where this process does; else its
                                     // standard output and error both go to this file, emptied first
    uint64_t addressSpaceLimit = 0;  // POSIX only: the most bytes the child may map (0: no limit)
};

// A child started without waiting for it. A program named without a folder is looked for on
// the PATH (on Windows also beside the running program and in the current folder, as the
// system searches). A child still running when its Child goes is ended, so none outlives the
// caller by accident.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return handle_ != 0; }
    // Waits at most `limit` for its end; a child that outlives the bound is ended (Status::Ended).
    // Once it has ended, later calls answer the same outcome at once.
    ChildOutcome wait(std::chrono::milliseconds limit);
    // True while it runs; looking neither waits nor ends it (an ended child's outcome is kept
    // for wait()).
    bool running();
    // Ends it at once, as the task manager would; wait() then answers its outcome.
    void end();
    // Lets it run on by itself, neither waited for nor ended (for a host program that wine
    // cannot wait for); wait() then answers NotStarted.
    void detach();

private:
    uint64_t handle_ = 0;   // the process handle on Windows, the process id elsewhere
    bool reaped_ = false;
    ChildOutcome outcome_;
};

// Runs `program` with `args` in the current folder and waits at most `limit` for it to exit;
// a program that outlives the bound is ended, so no caller waits forever on a hung child.
inline ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                             std::chrono::milliseconds limit, const ChildOptions& options = {}) {
    return Child(program, args, options).wait(limit);
}

// What startCommand answers (WINEXEC's numbers): above 31 started, else why not.
constexpr int kCommandStarted = 33;
constexpr int kCommandFileNotFound = 2, kCommandPathNotFound = 3, kCommandNotAProgram = 11;

// Starts a command line as typed at a prompt (the program, then its arguments; code page 1252)
// and lets it run on, neither waited for nor ended. `show` is how its window first shows
// (Windows' SW_ numbers; 1 normal). Answers kCommandStarted, one of the error numbers above, or 0
// for any other failure.
int startCommand(std::string_view commandLine, int show = 1);

// The running program's full path ("" when the system does not tell).
std::string executablePath();
// The folder of the running program with its trailing separator, for names joined to it ("" when
// the system does not tell).
std::string executableFolder();

// Claims the machine-wide name `name` for this process: false when another running process
// holds it. The claim lasts until the process ends. Always true where there is no such
// claim (POSIX systems).
bool claimInstance(const std::string& name);

// What the platform tells about itself, for diagnostics.
struct MachineFacts {
    std::string cpu;             // processor description
    int64_t memoryBytes = 0;     // physical memory
    std::string version;         // operating system version
};
MachineFacts machineFacts();
// The most files a process may hold open at once (0 when unknown).
int openFileLimit();
// The folder the system started from ("C:\" style); the current drive's root elsewhere.
std::string bootFolder();

}  // namespace rt::process

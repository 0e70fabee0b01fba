// The operating system as the application needs it beyond files: starting an outside program
// and waiting for it within a bound, the running program's path, the claim that keeps one
// instance of the program, and what the machine tells about itself. One implementation per
// platform: process_posix.cpp (posix_spawn) and process_win.cpp (CreateProcess, no console).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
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

// Runs `program` with `args` in the current folder and waits at most `limit` for it to exit;
// a program that outlives the bound is ended, so no caller waits forever on a hung child. A
// program named without a folder is looked for on the PATH (on Windows also beside the
// running program and in the current folder, as the system searches).
ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit);

// The running program's full path ("" when the system does not tell).
std::string executablePath();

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

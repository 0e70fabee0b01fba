// Starting an outside program and waiting for it to end, within a bound: posix_spawn on
// POSIX systems, CreateProcess on Windows (no console window). A program that outlives the
// bound is ended, so no caller waits forever on a hung child.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace app::payroll {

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

// Runs `program` with `args` in the current folder and waits at most `limit` for it to exit.
// A program named without a folder is looked for on the PATH (on Windows also beside the
// running program and in the current folder, as the system searches).
ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit);

}  // namespace app::payroll

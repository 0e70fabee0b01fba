// Runs the script runner (xrun) as a process of its own, so that a test sees what a user's run
// does at its very end: exit handlers, the exit code, what the sanitizers report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scripttest {

struct XrunResult {
    int exitCode = -1;    // -1: it did not start or end in time; 128 + the signal that ended it (POSIX)
    std::string output;   // what it wrote to its standard output and error
};

// Runs xrun with `args` in the current folder (its output goes through a file there). With
// `addressSpace` (bytes, POSIX only) the process may not map more than that.
XrunResult runXrun(const std::vector<std::string>& args, uint64_t addressSpace = 0);

}  // namespace scripttest

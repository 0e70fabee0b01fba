// Running a shell command line of the host (POSIX) and reading what it printed, through the
// run-time's process layer: bounded, and no shell pipe of our own.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/lib/process.h"

namespace testsupport {

// Runs `command` with /bin/sh and gives what it wrote to its standard output (its standard
// error only where the command line sends it there); false when it could not run, failed or
// outlived two minutes.
inline bool commandOutput(const std::string& command, std::string& out) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("command_output_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    rt::process::ChildOptions options;
    options.outputFile = file.string();
    const rt::process::ChildOutcome run =
        rt::process::runChild("/bin/sh", {"-c", "exec 2>/dev/null; " + command}, std::chrono::minutes(2), options);
    {
        std::ifstream in(file, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return run.succeeded();
}

}  // namespace testsupport

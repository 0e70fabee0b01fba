// Runs a shell command for the office tests (the readers that check our files) and gives its output.
#pragma once

#include <cstdio>
#include <string>

namespace officetest {

// The command's standard output; empty when it could not run.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace officetest

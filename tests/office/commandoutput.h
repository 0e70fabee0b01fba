// Runs a shell command for the office tests (the readers that check our files) and gives its output.
#pragma once

#include <cstdio>
#include <cstdlib>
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

// A python that imports `modules` ("openpyxl" or "openpyxl, PIL"): the one on the path, else
// the system's; empty for none.
inline std::string pythonHaving(const std::string& modules) {
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(python) + " -c 'import " + modules + "' 2>/dev/null").c_str()) == 0) return python;
    return "";
}

}  // namespace officetest

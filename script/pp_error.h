// Errors of the script preprocessor: subsystem "PP" with numbered subcodes.
//
// The preprocessor throws PPError; whoever drives it (the script runner, the module compiler,
// the tests) turns it into an error object and hands it to the script error block.
#pragma once

#include <stdexcept>
#include <string>

#include "runtime/error.h"

namespace script {

struct PPError : std::exception {
    rt::ErrorInfo info;        // subsystem "PP", subcode, description, operation, arguments
    int line = 0;              // script line, 0 when not known
    std::string module;        // file being preprocessed
    int engineLine = 0;        // line of the preprocessor source that raised it
    bool located = false;      // the script line has been appended to the description

    const char* what() const noexcept override { return info.description.c_str(); }
};

// An error of subsystem "PP"; engineLine defaults to the caller's source line.
PPError ppError(int subCode, std::string description, std::string operation = {},
                int engineLine = __builtin_LINE());
// Raises an error of subsystem "PP"; engineLine defaults to the caller's source line.
[[noreturn]] void raisePP(int subCode, std::string description, std::string operation = {},
                          int engineLine = __builtin_LINE());

// Appends ";Script line: " and ";Engine line: " once, and records the line and module.
void locate(PPError& e, int line, const std::string& module);

}  // namespace script

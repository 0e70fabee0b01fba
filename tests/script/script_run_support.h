// Running scripts in the test process: output captured, errors as one line.
#pragma once

#include <string>
#include <vector>

#include "runtime/value.h"

namespace scripttest {

// Registers the interpreter's functions once.
void ensureRegistered();

// Runs `call` (a PP_* entry) with the interpreter's error block disabled; returns what the
// script wrote to the screen (line ends as "\n") followed by the error line when one left it.
std::string runCapturing(const std::string& function, std::vector<rt::Value> args);

// The same for a compiled module run with runModuleFile.
std::string runCapturingModule(const std::string& pcmFile, std::vector<rt::Value> args = {});

// Writes `text` to a file in the current folder.
void writeFile(const std::string& name, const std::string& text);

}  // namespace scripttest

// Text log files: one line per call, appended.
#pragma once

#include <span>
#include <string>

#include "runtime/value.h"

namespace rt::libfiles {

// Appends "<date> <hh:mm:ss>: " + each value as text followed by a TAB + CR LF to the file,
// creating it when missing. The date follows SET DATE. A file that cannot be opened for
// writing gets nothing, and nothing is reported.
void appendLogLine(const std::string& appFile, std::span<const Value> values);

}  // namespace rt::libfiles

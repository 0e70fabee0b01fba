// Variable files (.mem): memory variables saved to disk and restored.
//
// A file is a sequence of entries ended by the byte 0x1A. Each entry is a 32-byte header
// followed by the value:
//
//   offset size content
//    0     11   name, at most 10 characters, upper case, padded with zero bytes
//   11      1   type: 'C'+128 text, 'N'+128 number, 'D'+128 date, 'L'+128 logical
//   12      4   zero
//   16      1   text: low byte of the value length (text length + 1); number: display
//               width; date, logical: 1
//   17      1   text: high byte of the value length; number: decimals; others: 0
//   18     14   zero
//
// Values: a text with a terminating zero byte (at most 32,767 bytes); a number as an 8-byte
// little-endian IEEE double; a date as a double holding its Julian day (0: the empty date);
// a logical as one byte 0 or 1. Variables of other types are not saved.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace rt {

enum class MemFileStatus { Ok, OpenFailed, Corrupt };

// Saves the visible variables whose names match `mask` (like = true) or do not match it
// (like = false); an empty mask takes every variable. The file is replaced atomically. A
// failure raises "Create error" (retry allowed); returns false when the default was taken.
bool saveMemFile(const std::string& path, std::string_view mask = "*", bool like = true);

// Reads a whole file, then assigns its variables in file order: a visible variable gets
// the value, any other name becomes a private of the current frame. A missing file raises
// "Open error" (retry allowed), a damaged one "Corrupt variable file"; either way no
// variable changes. `additive` is accepted for the call's shape: restoring always adds to
// the variables that exist (the application never relies on a clearing restore).
MemFileStatus restoreMemFile(const std::string& path, bool additive = true);

// Named values as a variable file holds them, without touching any variable: for files
// that carry data (a company's register row) rather than the program's own state.
using MemValues = std::vector<std::pair<std::string, Value>>;
// Writes the values in order (names cut to 10 characters, values of other types skipped),
// replacing the file atomically; false when it could not be written.
bool writeMemValues(const std::string& path, const MemValues& values);
// Reads a whole file; a missing file is OpenFailed, a damaged one Corrupt (nothing read).
MemFileStatus readMemValues(const std::string& path, MemValues& values);

}  // namespace rt

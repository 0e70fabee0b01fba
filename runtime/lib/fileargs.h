// Helpers shared by the file, folder, log, profile and code-page functions callable by name:
// the argument error they raise, value-to-text, and the clock.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/frame.h"
#include "runtime/value.h"

namespace rt::libfiles {

// Subcode of their argument errors (none of these functions has a classic one of its own).
constexpr int kArgSubCode = 1099;   // lib::kNoClassicSubCode

// Raises BASE/1099 "Argument error" for the running function (operation: its name,
// arguments: its arguments) and returns the error block's substitute.
Value argumentError(const Frame& f);

// A text argument: true with its text; `def` when missing (nil) and optional.
bool textArg(const Frame& f, int i, std::string& out, const char* def = nullptr);
// A number argument: true with its value; `def` when missing (nil).
bool intArg(const Frame& f, int i, int64_t& out, int64_t def);

// A value as CVALTOCHAR shows it (that function when some module defines it; else text as
// it is, nil as "", anything else as its trimmed display text).
std::string valueAsText(const Value& v);

// Local date (Julian day) and time of day ("hh:mm:ss").
int64_t todayJulian();
std::string timeOfDayText();

}  // namespace rt::libfiles

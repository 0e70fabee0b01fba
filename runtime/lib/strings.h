// The text functions for C++ callers: case, repetition, centring, the blank test and the
// type letter, as UPPER, LOWER, REPLICATE, PADC, EMPTY and VALTYPE answer; strings.cpp
// registers the same bodies by name. Trimming is trim.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt::lib {

// UPPER and LOWER: the letters a-z / A-Z only; every other byte as it is.
std::string upperCased(std::string_view s);
std::string lowerCased(std::string_view s);

// REPLICATE: `unit` n times ("" for n <= 0); beyond the longest text the run-time builds,
// the string-overflow error it raises, whose substitute's text is the answer.
std::string replicated(std::string_view unit, int64_t n);

// PADC of a text: centred in `width` columns with `fill` (the extra one on the right), cut
// to the width when longer; "" for a width <= 0.
std::string paddedCenter(std::string_view text, int64_t width, char fill = ' ');

// EMPTY: nil, .F., 0, blanks (space, tab, CR, LF), the empty date or date-time, an empty
// array or hash, a null pointer; blocks and objects never are.
bool isEmpty(const Value& v);

// VALTYPE: the value's type letter.
inline std::string typeLetterOf(const Value& v) { return std::string(1, v.typeLetter()); }

}  // namespace rt::lib

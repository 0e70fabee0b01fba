// A text broken into display lines, for C++ callers: MEMOLINE and MLCOUNT's answers;
// memolines.cpp registers the same bodies by name. Widths and tab sizes are brought within
// 1..65535 as the functions by name bring them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt::lib {

// MEMOLINE: line n (1-based) of the text, tabs expanded, padded with blanks to the width;
// blanks alone past the last line.
std::string memoLine(std::string_view text, int64_t width = 79, int64_t line = 1, int64_t tab = 4, bool wrap = true);
// MLCOUNT: the number of lines.
int64_t memoLineCount(std::string_view text, int64_t width = 79, int64_t tab = 4, bool wrap = true);

}  // namespace rt::lib

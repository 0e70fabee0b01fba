// Turns script source text into logical lines: comments removed, continued lines joined.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace script {

struct LogicalLine {
    std::string text;   // without comments, TABs as three blanks, trailing blanks dropped
    int line = 0;       // first physical line (1-based)
    int span = 1;       // physical lines it took
};

// "/* */" may span lines ("Unterminated /* */ comment", 2083, when never closed); "//" and "&&"
// end the line; a line whose first non-blank is "*" is a comment; strings in quotes or brackets
// are copied whole; a line ending in ";" goes on in the next one.
std::vector<LogicalLine> readLogicalLines(std::string_view source);

}  // namespace script

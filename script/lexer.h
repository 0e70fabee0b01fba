// Tokens of one preprocessed statement.
//
// A token keeps its offsets in the line so that the text a marker matched is given back
// exactly as written. "[" starts a string only where an operand may stand (not after a name,
// a closing bracket or a literal, where it indexes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class TokKind { Ident, Number, String, Logical, Operator, Macro, Other };

struct Token {
    TokKind kind;
    std::string text;
    size_t begin = 0, end = 0;   // offsets in the line
    bool spaceBefore = false;    // blanks stood between this token and the previous one
};

// Splits a line into tokens. A malformed macro operator raises 3010 "Invalid &".
std::vector<Token> tokenize(std::string_view line);

// True for the characters of a name.
bool isNameStart(char c);
bool isNameChar(char c);
std::string upper(std::string_view s);

// The text of tokens [from, to) as written in the line ("" when empty).
std::string_view tokenSpan(std::string_view line, const std::vector<Token>& toks, size_t from, size_t to);

// Splits a line at ";" outside strings and brackets (used for statements and rule results).
std::vector<std::string> splitStatements(std::string_view line);

}  // namespace script

// Matching a rule against the tokens of a statement, and writing its result.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/lexer.h"
#include "script/rules.h"

namespace script {

// What one marker matched once: the token range and, for a list, each element's range.
struct Capture {
    size_t from = 0, to = 0;
    std::vector<std::pair<size_t, size_t>> elements;
};
// Marker name -> one capture per time it matched (optional clauses may match repeatedly).
using Bindings = std::map<std::string, std::vector<Capture>>;

struct Statement {
    std::string_view line;
    const std::vector<Token>& toks;
};

// Does the keyword word (from a rule) accept the token? Names compare without regard to case
// and, unless exact, by abbreviation down to four letters.
bool wordMatches(const Token& t, std::string_view word, bool exact);

// A command rule must match the whole statement from its first token.
bool matchCommand(const MatchRule& rule, const Statement& st, Bindings& b);
// A translate rule matches at token `at` (its keyword); returns the end of the match.
std::optional<size_t> matchTranslate(const MatchRule& rule, const Statement& st, size_t at, Bindings& b);

// The result text for the bindings.
std::string render(const ResultRule& result, const Bindings& b, const Statement& st);

// Index just past the bracket group that opens at toks[i] (or the end when unclosed).
size_t skipGroup(const std::vector<Token>& toks, size_t i, size_t end);

}  // namespace script

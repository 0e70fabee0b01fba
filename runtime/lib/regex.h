// Regular expressions over the PCRE2 library.
//
// The run-time's text is code page 1252. Patterns and subjects go to PCRE2 as UTF-8 with
// Unicode properties on, so that accented letters are letters to \w and match their other
// case (n with tilde and its capital); results come back in code page 1252 and every offset
// here counts the program's bytes.
//
// Patterns are compiled once and kept in a bounded cache keyed by pattern text and options;
// the least recently used one leaves when the cache is full. The cache is the one holder of
// this module's state (inside regex.cpp); a compiled pattern stays valid while a caller holds it
// even after it leaves the cache.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::regex {

// Compiled patterns kept at most.
constexpr size_t kCacheSize = 64;

struct Options {
    bool caseSensitive = true;   // false: letters A-Z match a-z
    bool multiline = false;      // true: ^ and $ also match at line breaks
};

class Compiled;
using Pattern = std::shared_ptr<const Compiled>;

// Why a pattern did not compile: PCRE2's message and the byte offset it points at.
struct CompileError {
    std::string message;
    size_t offset = 0;
};

// The compiled pattern (from the cache when it is there), or nullptr with `error` filled.
Pattern compile(std::string_view pattern, Options options, CompileError& error);

// A matched span; `set` is false for a group that took no part in the match.
struct Span {
    bool set = false;
    size_t start = 0;
    size_t length = 0;
};

// Result of a search: the whole match first, then each capture group in order. `failure`
// holds PCRE2's message when it gave up (its backtracking or memory limit), which is not the
// same as finding nothing.
struct Match {
    std::vector<Span> groups;
    std::string failure;
    bool found() const { return !groups.empty(); }
};

// True when the pattern matches the whole text.
bool matchesWhole(const Compiled& re, std::string_view text, std::string& failure);
// The first match at or after byte `start`; no groups when there is none.
Match search(const Compiled& re, std::string_view text, size_t start = 0);

enum class Replaced { Done, BadReplacement, GaveUp };
// Replaces the first match (all of them when `all`) by `replacement`, where $0 .. $n and
// ${n} or ${name} stand for the groups and $$ for a dollar. Otherwise PCRE2's message is in
// `error`: the replacement text is wrong (an unknown group, a lone $), or matching gave up.
Replaced replace(const Compiled& re, std::string_view text, std::string_view replacement, bool all,
                 std::string& out, std::string& error);
// The text cut at every match; at most `maxPieces` pieces (0: no limit), the last holding the
// rest. An empty match cuts between two characters, never at the ends.
std::vector<std::string> split(const Compiled& re, std::string_view text, size_t maxPieces, std::string& failure);

}  // namespace rt::regex

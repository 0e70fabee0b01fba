// One command line of the GUI driver: a verb, positional words and key=value options, each
// word or value bare or in double quotes (\" and \\ inside). Text is UTF-8 throughout.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace guidriver {

struct Command {
    std::string verb;
    std::vector<std::string> words;                // positional, in order
    std::map<std::string, std::string> options;    // key=value

    bool has(const std::string& key) const { return options.count(key) != 0; }
    std::optional<std::string> option(const std::string& key) const;
    // A whole number option; `fallback` when absent; nothing when present but not a number.
    std::optional<long> number(const std::string& key, long fallback) const;
};

// Splits a line; an unterminated quote is an error (message in `error`).
std::optional<Command> parseCommand(const std::string& line, std::string& error);

// A text as a double-quoted answer word: \" \\ \n \r \t and \u00XX for other control characters.
std::string quoted(const std::string& text);

}  // namespace guidriver

// Splitting the driver's command lines and quoting its answers.
#include "tools/guidriver/command.h"

#include <cstdio>
#include <cstdlib>

namespace guidriver {

// Splits a command line into verb, words and options, reads options back as text or whole numbers,
// and quotes text for the answers. parseCommand walks the line once, leaving quoted stretches to
// readQuoted, and fills a Command; handlers then ask option() and number() for values. An empty
// optional means an absent key from option(), but a malformed value from number(), which returns
// the fallback for an absent key.
std::optional<std::string> Command::option(const std::string& key) const {
    auto it = options.find(key);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

std::optional<long> Command::number(const std::string& key, long fallback) const {
    auto it = options.find(key);
    if (it == options.end()) return fallback;
    char* end = nullptr;
    long n = std::strtol(it->second.c_str(), &end, 10);
    // Requires digits up to the end: "12" gives 12, while "12a" stops at the "a" and an empty
    // value has no digits, so both give nothing.
    if (it->second.empty() || *end) return std::nullopt;
    return n;
}

namespace {

// Reads a quoted text starting after the opening quote at `i`; moves `i` past the closing one.
bool readQuoted(const std::string& line, size_t& i, std::string& out) {
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) c = line[++i];
        out.push_back(c);
    }
    return false;
}

}  // namespace

std::optional<Command> parseCommand(const std::string& line, std::string& error) {
    Command cmd;
    size_t i = 0;
    auto blank = [&](size_t at) { return line[at] == ' ' || line[at] == '\t' || line[at] == '\r' || line[at] == '\n'; };
    while (true) {
        while (i < line.size() && blank(i)) ++i;
        if (i >= line.size()) break;
        std::string word, key;
        bool isOption = false;
        while (i < line.size() && !blank(i)) {
            if (line[i] == '"') {
                ++i;
                // The quoted text is appended to the current word, so title="My App" is one option
                // and its blanks do not split it.
                if (!readQuoted(line, i, word)) {
                    error = "comillas sin cerrar";
                    return std::nullopt;
                }
                continue;
            }
            // Only the first bare "=" after some text splits: a=b=c gives key "a" and value "b=c".
            // An "=" inside quotes never gets here, and a leading one is an ordinary character.
            if (line[i] == '=' && !isOption && !word.empty()) {
                isOption = true;
                key = word;
                word.clear();
                ++i;
                continue;
            }
            word.push_back(line[i++]);
        }
        if (cmd.verb.empty() && !isOption) cmd.verb = word;
        else if (isOption) cmd.options[key] = word;
        else cmd.words.push_back(word);
    }
    return cmd;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and pass for control characters;
    // they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
}

}  // namespace guidriver

// Small text helpers shared by the statement compiler's source files.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "script/pp_error.h"

namespace script::stmt_text {

inline std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// `s` starts with `word` (upper case), in any case, followed by no name character.
inline bool startsWithWord(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return s.size() == word.size() || !(std::isalnum(static_cast<unsigned char>(s[word.size()])) || s[word.size()] == '_');
}

inline PPError parseError(int subCode, std::string description, std::string operation = "Parse",
                          int engineLine = __builtin_LINE()) {
    return ppError(subCode, std::move(description), std::move(operation), engineLine);
}

}  // namespace script::stmt_text

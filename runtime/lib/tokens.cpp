// Token and character functions: STRTOKEN, CSTRWORD, STRCHAR, STRCAPFIRST, STRPTR.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// STRTOKEN(cText, nToken, [cSep=" "]): the nToken-th token split at the separator's first
// character; with the blank, runs of blanks are one separator and leading blanks are skipped.
Value fnStrToken(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber() || !optString(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    std::string_view text = f.arg(1).str();
    char sep = f.arg(3).isString() && !f.arg(3).str().empty() ? f.arg(3).str()[0] : ' ';
    int64_t wanted = f.arg(2).asInt64();
    if (wanted < 1) return Value::string("");
    int64_t n = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        if (sep == ' ') {
            pos = text.find_first_not_of(' ', pos);
            if (pos == std::string_view::npos) break;
        }
        size_t end = text.find(sep, pos);
        if (end == std::string_view::npos) end = text.size();
        if (++n == wanted) return Value::string(text.substr(pos, end - pos));
        if (end == text.size()) break;
        pos = end + 1;
    }
    return Value::string("");
}

// CSTRWORD(cText, @nPos, cDelims): from the 0-based offset nPos, a run of blanks, or one
// delimiter, or the text up to the next delimiter (or blank); nPos moves past it.
Value fnCStrWord(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber() || !optString(f, 3)) return raiseArgError(f, kNoClassicSubCode);
    std::string_view text = f.arg(1).str();
    std::string_view delims = f.arg(3).str();
    int64_t start = f.arg(2).asInt64();
    if (start < 0 || static_cast<size_t>(start) >= text.size()) return Value::string("");
    size_t pos = static_cast<size_t>(start);
    size_t end;
    if (text[pos] == ' ') {
        end = text.find_first_not_of(' ', pos);
    } else if (delims.find(text[pos]) != std::string_view::npos) {
        end = pos + 1;
    } else {
        end = pos;
        while (end < text.size() && text[end] != ' ' && delims.find(text[end]) == std::string_view::npos) ++end;
    }
    if (end == std::string_view::npos) end = text.size();
    f.setRef(2, Value::integer(static_cast<int64_t>(end)));
    return Value::string(text.substr(pos, end - pos));
}

// STRCHAR(cText, nPos): the character at the 1-based position ("" outside the text).
Value fnStrChar(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    const std::string& s = f.arg(1).str();
    int64_t p = f.arg(2).asInt64();
    if (p < 1 || static_cast<size_t>(p) > s.size()) return Value::string("");
    return Value::string(std::string(1, s[static_cast<size_t>(p - 1)]));
}

// STRCAPFIRST(cText): the first letter upper-cased, every other letter lower-cased.
Value fnStrCapFirst(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, kNoClassicSubCode);
    std::string s = f.arg(1).str();
    for (size_t i = 0; i < s.size(); ++i) {
        char& c = s[i];
        if (i == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (i > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return Value::string(std::move(s));
}

// STRPTR(cText): the address of the text's bytes, valid while the text lives unchanged.
Value fnStrPtr(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, kNoClassicSubCode);
    return Value::handle(reinterpret_cast<uintptr_t>(f.arg(1).str().data()));
}

}  // namespace

void registerTokenFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"STRTOKEN", fnStrToken}, {"CSTRWORD", fnCStrWord}, {"STRCHAR", fnStrChar}, {"STRCAPFIRST", fnStrCapFirst},
        {"STRPTR", fnStrPtr},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib

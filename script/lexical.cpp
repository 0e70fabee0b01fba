/*
 * Takes pieces off the front or back of a text and shortens the text by what was taken, so that
 * repeated calls walk through it. Below these helpers stand thin wrappers that copy the first
 * argument, run a helper on the copy and write the remainder back by reference. A missing token or
 * name comes back as nil. The wrappers can be called by name once the table at the end has been
 * registered.
 */
#include "script/lexical.h"

#include <cctype>

#include "runtime/error.h"
#include "runtime/frame.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "script/lexer.h"
#include "script/pp_error.h"

namespace script {

std::optional<std::string> nextToken(std::string& text) {
    // The whole text is tokenized for one token, so a malformed macro further on raises here too,
    // before the text is changed.
    std::vector<Token> toks = tokenize(text);
    if (toks.empty()) {
        text.clear();
        return std::nullopt;
    }
    std::string tok = toks[0].text;
    // The end offset counts from the start of the text, so leading blanks go as well: "  foo bar"
    // gives "foo" and leaves " bar".
    text.erase(0, toks[0].end);
    return tok;
}

std::optional<std::string> nextIdentifier(std::string& text, std::string& skipped) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            size_t close = text.find(c, i + 1);
            i = close == std::string::npos ? text.size() : close + 1;
        } else if (isNameStart(c)) {
            size_t e = i;
            while (e < text.size() && isNameChar(text[e])) ++e;
            // Both copies are made before the erase. From `12 + "ab" + cd*2` the name is "cd", the
            // skipped part is `12 + "ab" + ` and "*2" remains.
            skipped = text.substr(0, i);
            std::string name = text.substr(i, e - i);
            text.erase(0, e);
            return name;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < text.size() && isNameChar(text[i])) ++i;   // digits and what sticks to them
        } else {
            ++i;
        }
    }
    // With no name left, the whole text moves to `skipped`, so nothing is lost to the caller.
    skipped = text;
    text.clear();
    return std::nullopt;
}

std::string extractLeadingWS(std::string& text, std::string& blanks) {
    size_t n = text.find_first_not_of(" \t");
    // A text of blanks only is moved whole, leaving it empty.
    if (n == std::string::npos) n = text.size();
    blanks = text.substr(0, n);
    text.erase(0, n);
    return blanks;
}

std::string dropTrailingWS(std::string& text, std::string& blanks) {
    size_t keep = text.find_last_not_of(" \t");
    // Turns the last non-blank's index into a length; 0 when there is none.
    keep = keep == std::string::npos ? 0 : keep + 1;
    blanks = text.substr(keep);
    text.erase(keep);
    return blanks;
}

std::string dropExtraTrailingWS(std::string& text) {
    size_t keep = text.find_last_not_of(" \t");
    keep = keep == std::string::npos ? 0 : keep + 1;
    // "ab" with three blanks keeps one and returns two; a text without trailing blanks stays as it
    // is and returns "".
    if (keep < text.size()) ++keep;   // one blank stays
    std::string dropped = text.substr(keep);
    text.erase(keep);
    return dropped;
}

namespace {

rt::Value optionalText(const std::optional<std::string>& s) {
    return s ? rt::Value::string(*s) : rt::Value::nil();
}

rt::Value fnNextToken(rt::Frame& f) {
    std::string text = f.arg(1).str();
    std::optional<std::string> tok;
    try {
        tok = nextToken(text);
    } catch (const PPError& e) {
        // Turns the preprocessor's exception into a run-time error that the calling script can
        // meet.
        rt::throwError(e.info);
    }
    f.setRef(1, rt::Value::string(text));
    return optionalText(tok);
}

rt::Value fnNextIdentifier(rt::Frame& f) {
    std::string text = f.arg(1).str();
    std::string skipped;
    std::optional<std::string> name = nextIdentifier(text, skipped);
    f.setRef(1, rt::Value::string(text));
    f.setRef(2, rt::Value::string(skipped));
    return optionalText(name);
}

// EXTRACTLEADINGWS and DROPTRAILINGWS: the text and the blanks both go back by reference.
template <std::string (*take)(std::string&, std::string&)>
rt::Value fnBlanks(rt::Frame& f) {
    std::string text = f.arg(1).str();
    std::string blanks;
    // The helper is a template argument, so each instance is a plain function that fits the table.
    // Its result is dropped because `blanks` holds the same text.
    take(text, blanks);
    f.setRef(1, rt::Value::string(text));
    f.setRef(2, rt::Value::string(blanks));
    return rt::Value::string(blanks);
}

rt::Value fnDropExtraTrailingWS(rt::Frame& f) {
    std::string text = f.arg(1).str();
    std::string dropped = dropExtraTrailingWS(text);
    f.setRef(1, rt::Value::string(text));
    return rt::Value::string(dropped);
}

}  // namespace

void registerLexicalFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NEXTTOKEN", fnNextToken}, {"NEXTIDENTIFIER", fnNextIdentifier},
        {"EXTRACTLEADINGWS", fnBlanks<extractLeadingWS>}, {"DROPTRAILINGWS", fnBlanks<dropTrailingWS>},
        {"DROPEXTRATRAILINGWS", fnDropExtraTrailingWS},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace script

// Regular-expression functions callable by name: REGEXCOMP, REGEXMATCH, REGEXSEARCH,
// REGEXREPLACE, REGEXSPLIT.
//
// A pattern argument is either the pattern text (case-sensitive, ^ and $ at the ends of the
// text only) or a REGEX object from REGEXCOMP, which carries its options. Positions are
// 1-based. A pattern that does not compile raises BASE/1 with PCRE2's message and the
// position it points at; the error block's substitute becomes the result.
#include <string>

#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/regex.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr const char* kClassName = "REGEX";
// Instance data of REGEX, in slot order.
enum Slot { kPatternSlot, kCaseSlot, kMultilineSlot };

const ClassDef* regexClass() { return runtime().classes.find(kClassName); }

// Raises an error (BASE/1 unless said otherwise) for the running call with a description of
// our own.
Value raiseRegexError(const Frame& f, std::string description, int genCode = eg::Arg) {
    return raiseSubst(lib::callError(f, genCode, lib::kNoClassicSubCode, std::move(description)));
}

// Matching gave up (PCRE2's backtracking limit): an error, never a quiet "no match".
Value raiseGaveUp(const Frame& f, const std::string& message) {
    return raiseRegexError(f, rt::uiText<u8"La expresión regular excede los límites de búsqueda: "> + message, eg::Limit);
}

// The pattern's own fault, in the message PCRE2 gives, and the 1-based position it points at.
Value raiseBadPattern(const Frame& f, const regex::CompileError& error) {
    return raiseRegexError(f, rt::uiText<u8"Expresión regular no válida: "> + error.message + rt::uiText<u8" (posición "> +
                                  std::to_string(error.offset + 1) + ")");
}

bool isRegexObject(const Value& v) {
    const ClassDef* c = regexClass();
    return v.isObject() && c && v.obj()->cls->derivesFrom(c);
}

bool isPatternArg(const Value& v) { return v.isString() || isRegexObject(v); }

// Compiles a pattern argument; on failure raises the error and leaves `substitute` set.
regex::Pattern patternOf(const Frame& f, int i, Value& substitute) {
    const Value& v = f.arg(i);
    std::string_view text;
    regex::Options options;
    if (v.isString()) {
        text = v.str();
    } else {
        const ObjectData* o = v.obj();
        text = o->slots[kPatternSlot].str();
        options.caseSensitive = o->slots[kCaseSlot].asLogical();
        options.multiline = o->slots[kMultilineSlot].asLogical();
    }
    regex::CompileError error;
    regex::Pattern p = regex::compile(text, options, error);
    if (!p) substitute = raiseBadPattern(f, error);
    return p;
}

Value spanText(std::string_view text, const regex::Span& s) {
    return Value::string(s.set ? text.substr(s.start, s.length) : std::string_view());
}

// REGEXCOMP(cPattern, [lCaseSensitive=.T.], [lMultiline=.F.]) -> REGEX object
Value fnRegexComp(Frame& f) {
    if (!f.arg(1).isString() || !lib::optLogical(f, 2) || !lib::optLogical(f, 3))
        return lib::raiseArgError(f, lib::kNoClassicSubCode);
    regex::Options options{lib::boolOr(f, 2, true), lib::boolOr(f, 3, false)};
    regex::CompileError error;
    if (!regex::compile(f.arg(1).str(), options, error)) return raiseBadPattern(f, error);
    Value obj = newObject(regexClass());
    ObjectData* o = obj.obj();
    o->slots[kPatternSlot] = f.arg(1);
    o->slots[kCaseSlot] = Value::logical(options.caseSensitive);
    o->slots[kMultilineSlot] = Value::logical(options.multiline);
    return obj;
}

// REGEXMATCH(xPattern, cText) -> .T. when the pattern matches the whole text
Value fnRegexMatch(Frame& f) {
    if (!isPatternArg(f.arg(1)) || !f.arg(2).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value substitute;
    regex::Pattern re = patternOf(f, 1, substitute);
    if (!re) return substitute;
    std::string failure;
    bool matched = regex::matchesWhole(*re, f.arg(2).str(), failure);
    return failure.empty() ? Value::logical(matched) : raiseGaveUp(f, failure);
}

// REGEXSEARCH(xPattern, cText, [nStart=1], [@nPos]) -> {cMatch, cGroup1, ...}, or {} when
// nothing matches; nPos receives the match's position (0 when none). A group that took no
// part reads "".
Value fnRegexSearch(Frame& f) {
    if (!isPatternArg(f.arg(1)) || !f.arg(2).isString() || !lib::optNumber(f, 3))
        return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value substitute;
    regex::Pattern re = patternOf(f, 1, substitute);
    if (!re) return substitute;
    const std::string& text = f.arg(2).str();
    int64_t start = lib::intOr(f, 3, 1);
    regex::Match m;
    if (start >= 1 && static_cast<uint64_t>(start) <= text.size() + 1)
        m = regex::search(*re, text, static_cast<size_t>(start - 1));
    if (!m.failure.empty()) return raiseGaveUp(f, m.failure);
    f.setRef(4, Value::integer(m.found() ? static_cast<int64_t>(m.groups[0].start) + 1 : 0));
    Value result = Value::array();
    for (const regex::Span& s : m.groups) result.arr()->items.push_back(spanText(text, s));
    return result;
}

// REGEXREPLACE(xPattern, cText, cReplacement, [lAll=.T.]) -> text with the matches replaced;
// $1 or ${1} in the replacement is group 1, ${name} a named group, $0 the match, $$ a dollar.
Value fnRegexReplace(Frame& f) {
    if (!isPatternArg(f.arg(1)) || !f.arg(2).isString() || !f.arg(3).isString() || !lib::optLogical(f, 4))
        return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value substitute;
    regex::Pattern re = patternOf(f, 1, substitute);
    if (!re) return substitute;
    std::string out, error;
    switch (regex::replace(*re, f.arg(2).str(), f.arg(3).str(), lib::boolOr(f, 4, true), out, error)) {
        case regex::Replaced::Done: break;
        case regex::Replaced::BadReplacement: return raiseRegexError(f, rt::uiText<u8"Texto de reemplazo no válido: "> + error);
        case regex::Replaced::GaveUp: return raiseGaveUp(f, error);
    }
    return Value::string(std::move(out));
}

// REGEXSPLIT(xPattern, cText, [nMax]) -> the pieces between the matches; at most nMax pieces
// when given, the last holding the rest.
Value fnRegexSplit(Frame& f) {
    if (!isPatternArg(f.arg(1)) || !f.arg(2).isString() || !lib::optNumber(f, 3))
        return lib::raiseArgError(f, lib::kNoClassicSubCode);
    Value substitute;
    regex::Pattern re = patternOf(f, 1, substitute);
    if (!re) return substitute;
    int64_t most = lib::intOr(f, 3, 0);
    std::string failure;
    std::vector<std::string> pieces = regex::split(*re, f.arg(2).str(), most > 0 ? static_cast<size_t>(most) : 0, failure);
    if (!failure.empty()) return raiseGaveUp(f, failure);
    Value result = Value::array();
    for (std::string& piece : pieces) result.arr()->items.push_back(Value::string(std::move(piece)));
    return result;
}

}  // namespace

void registerRegexFunctions() {
    ClassBuilder(kClassName)
        .data("cPattern", "Character", Value::string(""))
        .data("lCaseSensitive", "Logical", Value::logical(true))
        .data("lMultiline", "Logical", Value::logical(false))
        .build();
    static constexpr rt::NamedFunction kFunctions[] = {
        {"REGEXCOMP", fnRegexComp}, {"REGEXMATCH", fnRegexMatch}, {"REGEXSEARCH", fnRegexSearch},
        {"REGEXREPLACE", fnRegexReplace}, {"REGEXSPLIT", fnRegexSplit},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt

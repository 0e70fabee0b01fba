// Text functions: substrings, search and replace, padding, trimming, case, repetition,
// lengths, blank tests, characters and type letters.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/strings.h"
#include "runtime/lib/textlib.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Longest text REPLICATE and SPACE build before a string-overflow error (Runtime::limits).
int64_t maxTextLength() { return runtime().limits.maxTextLength; }
// DESCEND of a date counts down from this fixed day number: later dates give smaller keys.
constexpr int64_t kDescendingDateBase = 5231808;

// Only the 26 ASCII letters change; every other byte, accented letters included, passes through as
// it is, whatever the locale.
char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Builds the overflow error from the calling frame and hands back what raiseSubst answers, so
// callers simply return it as their own result.
Value stringOverflow(const Frame& f) { return raiseSubst(callError(f, eg::StrOverflow, 1234, "String overflow")); }

// SUBSTR(cText, nStart, [nCount]): a negative start counts from the end.
Value fnSubstr(Frame& f) {
    const Value& s = f.arg(1);
    // The types are checked before any str() or asInt64() below reads the arguments; the count may
    // be left out, the start may not.
    if (!s.isString() || !f.arg(2).isNumber() || !optNumber(f, 3)) return raiseArgError(f, 1110);
    const std::string& text = s.str();
    int64_t len = static_cast<int64_t>(text.size());
    int64_t start = f.arg(2).asInt64();
    // With "HELLO" (len 5) a start of -2 becomes 4 and yields "LO"; -9 would become -3 and is
    // raised to 1, the whole text.
    if (start < 0) start = std::max<int64_t>(len + start + 1, 1);
    if (start == 0) start = 1;
    // Also catches the empty text, since start is at least 1 here and len is 0.
    if (start > len) return Value::string("");
    // An omitted count asks for the full length, which the min below cuts down to what is left
    // after start.
    int64_t count = f.arg(3).isNil() ? len : f.arg(3).asInt64();
    if (count <= 0) return Value::string("");
    // From start 4 of 5 characters at most 2 remain. Start lies in 1..len by now, so the
    // subtraction stays positive.
    count = std::min(count, len - start + 1);
    return Value::string(std::string_view(text).substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

Value fnLeft(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber()) return raiseArgError(f, 1124);
    const std::string& text = f.arg(1).str();
    // A negative count gives an empty text and one beyond the end gives the whole text: 9 on "ABC"
    // becomes 3.
    int64_t n = std::clamp<int64_t>(f.arg(2).asInt64(), 0, static_cast<int64_t>(text.size()));
    return Value::string(std::string_view(text).substr(0, static_cast<size_t>(n)));
}

Value fnRight(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber()) return raiseArgError(f, kNoClassicSubCode);
    const std::string& text = f.arg(1).str();
    int64_t n = std::clamp<int64_t>(f.arg(2).asInt64(), 0, static_cast<int64_t>(text.size()));
    // The clamp above keeps n within the size, so this unsigned subtraction cannot wrap; n = 0
    // starts at the very end, which substr accepts and answers with an empty text.
    return Value::string(std::string_view(text).substr(text.size() - static_cast<size_t>(n)));
}

// AT(cSearch, cTarget): 1-based position of the first occurrence, 0 when none or empty.
Value fnAt(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString()) return raiseArgError(f, 1108);
    const std::string& what = f.arg(1).str();
    // Needed because find reports an empty search text at offset 0, which would come out as
    // position 1.
    if (what.empty()) return Value::integer(0);
    size_t p = f.arg(2).str().find(what);
    return Value::integer(p == std::string::npos ? 0 : static_cast<int64_t>(p) + 1);
}

Value fnRat(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString()) return raiseArgError(f, kNoClassicSubCode);
    const std::string& what = f.arg(1).str();
    if (what.empty()) return Value::integer(0);
    // Searches from the end, so the last occurrence is answered, still counted from the left: "A"
    // in "ABCA" gives 4.
    size_t p = f.arg(2).str().rfind(what);
    return Value::integer(p == std::string::npos ? 0 : static_cast<int64_t>(p) + 1);
}

// STUFF(cText, nStart, nDelete, cInsert): a start beyond the text (or below 0) appends; a
// deletion count beyond the text (or negative) deletes to the end.
Value fnStuff(Frame& f) {
    if (!f.arg(1).isString() || !optNumber(f, 2) || !optNumber(f, 3) || !optString(f, 4))
        return raiseArgError(f, kNoClassicSubCode);
    const std::string& text = f.arg(1).str();
    int64_t len = static_cast<int64_t>(text.size());
    int64_t pos = intOr(f, 2, 0);
    // Turns the 1-based start into the number of characters kept before the insertion: 2 becomes
    // 1. Zero stays 0 and so inserts at the front, just as 1 does.
    if (pos != 0) pos = (pos < 1 || pos > len) ? len : pos - 1;
    int64_t del = intOr(f, 3, 0);
    // Keeps pos + del within the text, since the substr for the tail would throw past the end. For
    // "ABCDE" with start 4 and 9 to delete, pos is 3 and del becomes 2.
    if (del != 0 && (del < 1 || del > len - pos)) del = len - pos;
    std::string out = text.substr(0, static_cast<size_t>(pos));
    out += f.arg(4).str();
    out += text.substr(static_cast<size_t>(pos + del));
    return Value::string(std::move(out));
}

// STRTRAN(cText, cSearch, [cReplace], [nStartOccurrence], [nCount]).
Value fnStrtran(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString() || !optString(f, 3) || !optNumber(f, 4) || !optNumber(f, 5))
        return raiseArgError(f, 1126);
    const std::string& text = f.arg(1).str();
    const std::string& what = f.arg(2).str();
    const std::string& with = f.arg(3).str();
    int64_t first = intOr(f, 4, 1);
    // -1 stands for no limit; a negative count passed by the caller has the same effect, as the
    // loop tests only count < 0.
    int64_t count = f.arg(5).isNil() ? -1 : f.arg(5).asInt64();
    // An empty search text must leave here: find would match it at the same offset each time and
    // the loop would never advance.
    if (what.empty() || count == 0 || first < 1) return f.arg(1);
    std::string out;
    size_t from = 0;
    int64_t seen = 0, replaced = 0;
    // Goes through the source text left to right and copies each gap and each match to out,
    // replaced or not. "aXbXcX" with "X" to "-", first 2 and count 1, gives "aXb-cX": the first
    // match comes too early and the third exceeds the count.
    for (size_t p; (p = text.find(what, from)) != std::string::npos;) {
        ++seen;
        out.append(text, from, p - from);
        if (seen >= first && (count < 0 || replaced < count)) {
            out += with;
            ++replaced;
        } else {
            out += what;
        }
        // Continues behind the match in the source, so matches don't overlap and inserted text is
        // never searched again.
        from = p + what.size();
    }
    // The rest after the last match, or the whole text when nothing matched.
    out.append(text, from, std::string::npos);
    return Value::string(std::move(out));
}

// The text PADL/PADR/PADC pad: text as it is, numbers without leading blanks, dates by
// SET DATE, logicals "T"/"F". False for other types.
bool padSource(const Value& v, std::string& out) {
    switch (v.type()) {
        case Type::String: out = v.str(); return true;
        case Type::Number: {
            out = numberText(v);
            out.erase(0, out.find_first_not_of(' '));
            return true;
        }
        case Type::Date: out = dateText(v.julian()); return true;
        case Type::DateTime: out = valueText(v); return true;
        case Type::Logical: out = v.asLogical() ? "T" : "F"; return true;
        default: return false;
    }
}

// The side that receives the fill: Left pushes the text to the right edge.
enum class PadSide { Left, Right, Center };

// Shared by the PAD functions and paddedCenter. A text longer than the width keeps its left part
// whichever side is padded: "ABCDE" to 3 gives "ABC" for Left too.
std::string padded(std::string_view text, int64_t n, char fill, PadSide side) {
    if (n <= 0) return std::string();
    // A width above the limit is reduced to it here, without the overflow error REPLICATE and
    // SPACE raise.
    size_t width = static_cast<size_t>(std::min(n, maxTextLength()));
    if (text.size() >= width) return std::string(text.substr(0, width));
    size_t missing = width - text.size();
    // When centering, an odd remainder puts the extra fill on the right: "AB" to width 5 misses 3,
    // so 1 goes before and 2 after.
    size_t before = side == PadSide::Left ? missing : side == PadSide::Right ? 0 : missing / 2;
    return std::string(before, fill) + std::string(text) + std::string(missing - before, fill);
}

Value pad(Frame& f, PadSide side) {
    std::string text;
    if (!padSource(f.arg(1), text) || !f.arg(2).isNumber() || !optString(f, 3))
        return raiseArgError(f, kNoClassicSubCode);
    // Only the first character of the fill text counts; an empty one means a blank.
    char fill = f.arg(3).str().empty() ? ' ' : f.arg(3).str()[0];
    return Value::string(padded(text, f.arg(2).asInt64(), fill, side));
}

Value fnPadl(Frame& f) { return pad(f, PadSide::Left); }
Value fnPadr(Frame& f) { return pad(f, PadSide::Right); }
Value fnPadc(Frame& f) { return pad(f, PadSide::Center); }

Value fnRtrim(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 1100);
    return Value::string(trimRight(f.arg(1).str()));
}

Value fnLtrim(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 1101);
    return Value::string(trimLeft(f.arg(1).str()));
}

Value fnAlltrim(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 2022);
    return Value::string(trimLeft(trimRight(f.arg(1).str())));
}

Value fnUpper(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 1102);
    return Value::string(upperCased(f.arg(1).str()));
}

Value fnLower(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 1103);
    return Value::string(lowerCased(f.arg(1).str()));
}

Value fnReplicate(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isNumber()) return raiseArgError(f, 1106);
    const std::string& unit = f.arg(1).str();
    int64_t n = f.arg(2).asInt64();
    // Dividing the limit avoids a product that could overflow, and the empty test guards the
    // division. Checking here, ahead of replicated, ties the error to the calling frame.
    if (n > 0 && !unit.empty() && n > maxTextLength() / static_cast<int64_t>(unit.size())) return stringOverflow(f);
    return Value::string(replicated(unit, n));
}

Value fnSpace(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, 1105);
    int64_t n = f.arg(1).asInt64();
    if (n <= 0) return Value::string("");
    // Compared before the string is built, so an oversized request allocates nothing.
    if (n > maxTextLength()) return stringOverflow(f);
    return Value::string(std::string(static_cast<size_t>(n), ' '));
}

// LEN: bytes of a text, elements of an array, pairs of a hash.
Value fnLen(Frame& f) {
    const Value& v = f.arg(1);
    if (v.isString()) return Value::integer(static_cast<int64_t>(v.strLen()));
    if (v.isArray()) return Value::integer(static_cast<int64_t>(v.arr()->size()));
    if (v.isHash()) return Value::integer(static_cast<int64_t>(v.hsh()->size()));
    return raiseArgError(f, 1111);
}

Value fnEmpty(Frame& f) { return Value::logical(isEmpty(f.arg(1))); }

Value fnChr(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, 1104);
    // Keeps the low eight bits, so codes wrap modulo 256: 321 gives "A" (65) and -1 gives byte
    // 255.
    char c = static_cast<char>(static_cast<uint8_t>(f.arg(1).asInt64() & 0xFF));
    return Value::string(std::string(1, c));
}

Value fnAsc(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 1107);
    const std::string& s = f.arg(1).str();
    // The unsigned cast makes bytes from 128 up answer 128 to 255, not negative numbers on
    // platforms where char is signed.
    return Value::integer(s.empty() ? 0 : static_cast<uint8_t>(s[0]));
}

// The IS... tests look at the first character; anything but text answers false.
template <bool (*Test)(char)>
Value firstCharIs(Frame& f) {
    const Value& v = f.arg(1);
    return Value::logical(v.isString() && !v.str().empty() && Test(v.str()[0]));
}

bool isUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerChar(char c) { return c >= 'a' && c <= 'z'; }
bool isAlphaChar(char c) { return isUpperChar(c) || isLowerChar(c); }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// DESCEND(x): a key that sorts in reverse: text byte by byte complemented to 256, numbers
// negated, dates as a number counting down, logicals inverted.
Value fnDescend(Frame& f) {
    const Value& v = f.arg(1);
    switch (v.type()) {
        case Type::String: {
            std::string s = v.str();
            // "A" (65) becomes 191 and "B" (66) becomes 190, which swaps their order. Byte 0 gives
            // 256, masked back to 0. Applying it twice restores the text.
            for (char& c : s) c = static_cast<char>((256 - static_cast<uint8_t>(c)) & 0xFF);
            return Value::string(std::move(s));
        }
        case Type::Number:
            // INT64_MIN has no positive counterpart in 64 bits, so it is negated as a double
            // below.
            if (v.isInteger() && v.asInt64() != INT64_MIN) return Value::integer(-v.asInt64());
            return Value::number(-v.asDouble(), v.decimals());
        // Day 2460000 gives 2771808 and the day after it 2771807.
        case Type::Date: return Value::integer(kDescendingDateBase - v.julian());
        case Type::Logical: return Value::logical(!v.asLogical());
        default: return Value();
    }
}

Value fnValtype(Frame& f) { return Value::string(typeLetterOf(f.arg(1))); }

}  // namespace

std::string upperCased(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upperChar(c);
    return out;
}

std::string lowerCased(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerChar(c);
    return out;
}

std::string replicated(std::string_view unit, int64_t n) {
    if (n <= 0 || unit.empty()) return std::string();
    // For C++ callers, who have no frame: the error names REPLICATE and carries both arguments.
    // fnReplicate has already made this check when it calls. Past it, the size passed to reserve
    // stays within the limit.
    if (n > maxTextLength() / static_cast<int64_t>(unit.size()))
        return raiseNamed(eg::StrOverflow, 1234, "String overflow", "REPLICATE",
                          {Value::string(unit), Value::integer(n)}).str();
    std::string out;
    out.reserve(unit.size() * static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) out += unit;
    return out;
}

std::string paddedCenter(std::string_view text, int64_t width, char fill) {
    return padded(text, width, fill, PadSide::Center);
}

bool isEmpty(const Value& v) {
    auto blankChar = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    switch (v.type()) {
        case Type::Nil: return true;
        case Type::Logical: return !v.asLogical();
        case Type::Number: return v.asDouble() == 0.0;
        // all_of is true for an empty range, so "" counts as empty just like a text of blanks,
        // tabs and line ends.
        case Type::String: return std::all_of(v.str().begin(), v.str().end(), blankChar);
        case Type::Date: return v.julian() <= 0;
        case Type::DateTime: return v.millis() == 0;
        case Type::Array: return v.arr()->size() == 0;
        case Type::Hash: return v.hsh()->size() == 0;
        case Type::Pointer: return v.ptr() == nullptr;
        default: return false;   // blocks and objects are never empty
    }
}

// Some names share a body: TRIM runs fnRtrim and PAD runs fnPadr, so a change to either function
// shows under both names.
void registerStringFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SUBSTR", fnSubstr}, {"LEFT", fnLeft}, {"RIGHT", fnRight}, {"AT", fnAt}, {"RAT", fnRat}, {"STUFF", fnStuff},
        {"STRTRAN", fnStrtran}, {"PADL", fnPadl}, {"PADR", fnPadr}, {"PADC", fnPadc}, {"PAD", fnPadr},
        {"RTRIM", fnRtrim}, {"TRIM", fnRtrim}, {"LTRIM", fnLtrim}, {"ALLTRIM", fnAlltrim}, {"UPPER", fnUpper},
        {"LOWER", fnLower}, {"REPLICATE", fnReplicate}, {"SPACE", fnSpace}, {"LEN", fnLen}, {"EMPTY", fnEmpty},
        {"CHR", fnChr}, {"ASC", fnAsc}, {"ISALPHA", firstCharIs<isAlphaChar>}, {"ISDIGIT", firstCharIs<isDigitChar>},
        {"ISUPPER", firstCharIs<isUpperChar>}, {"ISLOWER", firstCharIs<isLowerChar>}, {"VALTYPE", fnValtype},
        {"DESCEND", fnDescend},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib

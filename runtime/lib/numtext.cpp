// Numbers to text and back: STR, STRZERO and VAL.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

// Converts between numbers and text in both directions. STR and STRZERO read their arguments
// through strArgs and format through strText, so STRZERO only rearranges the text STR would give;
// VAL hands its string to numberFromText, which scans it once and picks an exact integer or a
// double with its count of decimals.
Value numberFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string digits;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Eighteen digits always fit in int64_t, so these stay exact; "12." also lands here, as no
    // digit follows its point.
    if (decimals == 0 && digits.size() <= 18) {
        int64_t v = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
        return Value::integer(negative ? -v : v);
    }
    std::string literal = (negative ? "-" : "") + (digits.empty() ? "0" : digits);
    // The point goes back in by counting from the end: "-.50" gives "-50" with two decimals, then
    // "-.50".
    if (decimals > 0) literal.insert(literal.size() - static_cast<size_t>(decimals), 1, '.');
    return Value::number(std::strtod(literal.c_str(), nullptr), decimals);
}

std::string strText(const Value& n, int width, int decimals) {
    if (width > 0 && decimals < 0) decimals = 0;   // STR(n, w): no decimals
    return numberText(n, width, decimals);
}

namespace {

// STR(n, [nWidth], [nDecimals]): a width below 1 means 10.
bool strArgs(const Frame& f, int& width, int& decimals) {
    if (!f.arg(1).isNumber() || !optNumber(f, 2) || !optNumber(f, 3)) return false;
    // -1 marks an omitted argument, which strText tells apart from an explicit 0.
    width = -1;
    decimals = -1;
    if (!f.arg(2).isNil()) {
        int64_t w = f.arg(2).asInt64();
        // The limit is applied before the cast, so a huge width cannot wrap when narrowed to int.
        width = w < 1 ? 10 : static_cast<int>(std::min<int64_t>(w, 4096));
    }
    if (!f.arg(3).isNil()) decimals = static_cast<int>(std::clamp<int64_t>(f.arg(3).asInt64(), 0, 255));
    return true;
}

Value fnStr(Frame& f) {
    int width, decimals;
    if (!strArgs(f, width, decimals)) return raiseArgError(f, 1099);
    return Value::string(strText(f.arg(1), width, decimals));
}

// STRZERO: STR with leading zeros; a minus sign goes in front of them.
Value fnStrzero(Frame& f) {
    int width, decimals;
    if (!strArgs(f, width, decimals)) return raiseArgError(f, kNoClassicSubCode);
    std::string s = strText(f.arg(1), width, decimals);
    // Asterisks stand in for digits, so the text goes back without zero filling.
    if (s.find('*') != std::string::npos) return Value::string(std::move(s));
    size_t minus = s.find('-');
    if (minus != std::string::npos) {
        // The order matters when the minus is already first: the second store puts it back. "  -5"
        // becomes "- 05" here and "-005" after the loop.
        s[minus] = '0';
        s[0] = '-';
    }
    for (char& c : s)
        if (c == ' ') c = '0';
    return Value::string(std::move(s));
}

// VAL(cText): leading blanks, a sign, digits and one decimal point; the rest is ignored.
Value fnVal(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, 1098);
    return numberFromText(f.arg(1).str());
}

}  // namespace

void registerNumberTextFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"STR", fnStr}, {"STRZERO", fnStrzero}, {"VAL", fnVal}};
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib

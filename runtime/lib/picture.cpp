// Picture parsing and formatting by type: text, numbers, dates, date-times, logicals.
#include "runtime/lib/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/lib/datetext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::picture {

namespace {

// Formats values as a picture directs. parse splits the picture into function letters, a scroll
// width and a mask, and format chooses a formatter by the value's type. Text and dates are laid
// over the mask by overlay; numbers go through numberIntoMask when the mask has digit positions
// and are otherwise written in their own format. Number decorations such as parentheses, and the
// blanking of zero or empty values, come after the layout because they depend on the finished
// text's width.
bool isTextPlaceholder(char c) { return std::string_view("ANX9#LY!").find(c) != std::string_view::npos; }

// Text laid over (or, under @R, merged into) a template: placeholders take the next
// character (a blank once the text is used up), literals are copied and, without @R, stand
// in for the character at their place.
std::string overlay(const std::string& text, const Picture& pic, bool upperAll) {
    std::string out;
    size_t pos = 0;
    bool insertLiterals = pic.has('R');
    for (char mc : pic.mask) {
        if (isTextPlaceholder(mc)) {
            char c = pos < text.size() ? text[pos] : ' ';
            ++pos;
            out += (mc == '!' || upperAll) ? upper(c) : c;
        } else {
            out += mc;
            // A literal uses up a character unless @R is set. For the mask "999-999" and the text
            // "123456", @R gives "123-456"; without it the dash replaces the 4 and the result is
            // "123-56" plus a blank. Text beyond the mask is dropped.
            if (!insertLiterals) ++pos;
        }
    }
    return out;
}

std::string formatText(const std::string& text, const Picture& pic) {
    bool upperAll = pic.has('!');
    if (pic.mask.empty()) {
        if (!upperAll) return text;
        std::string out = text;
        for (char& c : out) c = upper(c);
        return out;
    }
    return overlay(text, pic, upperAll);
}

std::string formatLogical(bool value, const Picture& pic) {
    bool yesNo = pic.mask.find('Y') != std::string::npos || pic.has('Y');
    char letter = yesNo ? (value ? 'Y' : 'N') : (value ? 'T' : 'F');
    if (pic.mask.empty()) return std::string(1, letter);
    std::string out;
    bool placed = false;
    for (char mc : pic.mask) {
        if (isTextPlaceholder(mc)) {
            // The first placeholder takes the letter and later ones become blanks; a mask with no
            // placeholder shows its literals alone.
            out += placed ? ' ' : letter;
            placed = true;
        } else {
            out += mc;
        }
    }
    return out;
}

std::string dateTextFor(int64_t julian, const Picture& pic) {
    if (pic.has('E')) {
        // The scope object must live until dateText has run, since the British format applies
        // through it and not through an argument.
        lib::DateFormatScope british(lib::britishDateFormat(), runtime().settings.century);
        return dateText(julian);
    }
    return dateText(julian);
}

std::string formatDate(int64_t julian, const Picture& pic) {
    std::string text = dateTextFor(julian, pic);
    if (!pic.mask.empty()) text = overlay(text, pic, false);
    // Blanked after the overlay, so the empty date is as wide as the masked one.
    if (pic.has('Z') && julian <= 0) return std::string(text.size(), ' ');
    return text;
}

std::string formatDateTime(int64_t ms, const Picture& pic) {
    int64_t julian, msOfDay;
    lib::splitDateTime(ms, julian, msOfDay);
    // The mask is used on this date-only path; the combined date and time text below ignores it.
    if (pic.has('D') && !pic.has('T')) return formatDate(julian, pic);
    std::string text = dateTextFor(julian, pic) + " " + lib::timeText(msOfDay, true);
    if (pic.has('Z') && ms == 0) return std::string(text.size(), ' ');
    return text;
}

// A number laid into a template with digit positions.
std::string numberIntoMask(const Value& n, const std::string& mask, bool euro) {
    int intDigits = 0, decDigits = 0;
    bool afterPoint = false;
    for (char mc : mask) {
        if (mc == '.' && !afterPoint) afterPoint = true;
        else if (isDigitPlaceholder(mc)) (afterPoint ? decDigits : intDigits)++;
    }
    // "999,999.99" has 6 integer and 2 decimal positions, so the width is 9, counting the point
    // but not the comma.
    int width = intDigits + (decDigits > 0 ? decDigits + 1 : 0);
    std::string s = numberText(n, width, decDigits);
    char point = euro ? ',' : '.';
    char separator = euro ? '.' : ',';
    std::string out;
    // An asterisk in the number text is taken as a value that does not fit. Digit positions and
    // commas are then starred and the point kept: "999,999.99" shows "*******.**".
    if (s.find('*') != std::string::npos) {
        afterPoint = false;
        for (char mc : mask) {
            if (mc == '.' && !afterPoint) {
                afterPoint = true;
                out += point;
            } else {
                out += (isDigitPlaceholder(mc) || mc == ',') ? '*' : mc;
            }
        }
        return out;
    }
    // Relies on the number text being right-aligned to the width asked for, so that the cut falls
    // exactly at the point.
    std::string intPart = s.substr(0, static_cast<size_t>(intDigits));
    std::string decPart = decDigits > 0 ? s.substr(static_cast<size_t>(intDigits) + 1) : std::string();
    size_t ii = 0, di = 0;
    bool seenDigit = false;
    char leadFill = ' ';
    afterPoint = false;
    for (char mc : mask) {
        if (afterPoint) {
            if (isDigitPlaceholder(mc)) out += di < decPart.size() ? decPart[di++] : '0';
            else out += mc == ',' ? separator : mc;
            continue;
        }
        if (isDigitPlaceholder(mc)) {
            char c = intPart[ii++];
            if (c == ' ' && (mc == '$' || mc == '*')) c = mc;
            if (!seenDigit && !isDigit(c) && c != '-') leadFill = c;
            if (isDigit(c)) seenDigit = true;
            out += c;
        } else if (mc == '.') {
            afterPoint = true;
            out += point;
        } else if (mc == ',') {
            // A comma before the first digit takes the fill used so far, so no stray separator
            // shows: 12 in "$$$,$$9.99" gives "$$$$$12.00".
            out += seenDigit ? separator : leadFill;
        } else {
            out += mc;
        }
    }
    return out;
}

std::string formatNumber(const Value& n, const Picture& pic) {
    double d = n.asDouble();
    bool euro = pic.has('E');
    // Parentheses and " DB" show the magnitude; the sign is in the decoration.
    bool parens = pic.has('(') && d < 0;
    bool debit = pic.has('X') && d < 0;
    Value shown = n;
    if (parens || debit) {
        // The lowest 64-bit integer has no positive counterpart, so it takes the floating-point
        // branch; negating it would overflow.
        shown = (n.isInteger() && n.asInt64() > INT64_MIN) ? Value::integer(-n.asInt64()).withFormat(n.width(), n.decimals())
                                                          : Value::number(std::fabs(d), n.decimals(), n.width());
    }

    std::string out;
    bool hasDigits = std::any_of(pic.mask.begin(), pic.mask.end(), isDigitPlaceholder);
    if (hasDigits) {
        out = numberIntoMask(shown, pic.mask, euro);
    } else {
        out = numberText(shown);
        if (euro)
            for (char& c : out) c = c == '.' ? ',' : c;
    }
    if (parens) {
        size_t first = out.find_first_not_of(' ');
        // The opening parenthesis takes the last leading blank, so digits stay in place: "  12"
        // becomes " (12)". With no blank to use, the text grows at the front.
        if (first != std::string::npos && first > 0) out[first - 1] = '(';
        else out.insert(0, 1, '(');
        out += ')';
    }
    if (debit) out += " DB";
    if (pic.has('C') && d > 0) out += " CR";
    if (pic.has('Z') && d == 0) return std::string(out.size(), ' ');
    if (pic.has('B')) {
        size_t first = out.find_first_not_of(' ');
        // Moves the leading blanks to the end, keeping the width: "  12" becomes "12  ".
        if (first != std::string::npos && first > 0) out = out.substr(first) + std::string(first, ' ');
    }
    return out;
}

}  // namespace

Picture parse(std::string_view text) {
    Picture pic;
    if (text.empty() || text[0] != '@') {
        pic.mask = std::string(text);
        return pic;
    }
    // The first space ends the functions, and later ones belong to the mask: "@R 99 99" gives
    // function R and mask "99 99".
    size_t space = text.find(' ');
    std::string_view functions = text.substr(1, space == std::string_view::npos ? std::string_view::npos : space - 1);
    if (space != std::string_view::npos) pic.mask = std::string(text.substr(space + 1));
    for (size_t i = 0; i < functions.size(); ++i) {
        char c = upper(functions[i]);
        if (c == 'S') {
            int n = 0;
            while (i + 1 < functions.size() && isDigit(functions[i + 1])) n = n * 10 + (functions[++i] - '0');
            // S and its digits are kept apart from the function letters: "@S10!" gives scroll
            // width 10 and function "!". A bare S gives 0.
            pic.scrollWidth = n;
            continue;
        }
        pic.functions += c;
    }
    return pic;
}

std::string format(const Value& v0, const Picture& pic) {
    const Value& v = v0.deref();
    switch (v.type()) {
        case Type::String: return formatText(v.str(), pic);
        case Type::Number: return formatNumber(v, pic);
        case Type::Date: return formatDate(v.julian(), pic);
        case Type::DateTime: return formatDateTime(v.millis(), pic);
        case Type::Logical: return formatLogical(v.asLogical(), pic);
        default: return std::string();
    }
}

std::string format(const Value& v, std::string_view picture) { return format(v, parse(picture)); }

}  // namespace rt::picture

// Template rules for editing: default templates, the edit buffer, which positions take which
// characters, and the buffer read back into a value.
#include <string>

#include "runtime/lib/datetext.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/picture.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::picture {

namespace {

// Turns a value into editable text and back. editBuffer takes its template from editMask and has
// format lay the value out under it; acceptChar first asks isEditable about the cursor position,
// then checks the typed character; untransform reads the finished buffer back. Buffer and template
// are matched index by index. A default template goes only into editBuffer's own copy of the
// picture, so untransform can still meet an empty mask and then goes by the buffer's characters
// alone.
bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The date layout in force as a template: "99/99/9999" for dd/mm/yyyy.
std::string dateMask(const Picture& pic) {
    std::string sample;
    if (pic.has('E')) {
        // The sample has to be taken inside this block, while the British format object is alive.
        lib::DateFormatScope british(lib::britishDateFormat(), runtime().settings.century);
        sample = dateText(julianFromYMD(2000, 1, 1));
    } else {
        sample = dateText(julianFromYMD(2000, 1, 1));
    }
    for (char& c : sample) c = isDigit(c) ? '9' : c;
    return sample;
}

char typeOf(const Value& v) {
    switch (v.type()) {
        case Type::Number: return 'N';
        case Type::Date: return 'D';
        case Type::Logical: return 'L';
        default: return 'C';
    }
}

}  // namespace

std::string editMask(const Value& v0, const Picture& pic) {
    if (!pic.mask.empty()) return pic.mask;
    const Value& v = v0.deref();
    switch (typeOf(v)) {
        case 'N': {
            std::string mask = numberText(v);
            // A minus sign becomes a digit position too: "-12.5" gives "999.9", leaving room for
            // the sign.
            for (char& c : mask) c = c == '.' ? '.' : '9';
            return mask;
        }
        case 'D': return dateMask(pic);
        case 'L': return "L";
        default: return std::string(v.strLen(), 'X');
    }
}

std::string editBuffer(const Value& v, const Picture& pic) {
    Picture edit = pic;
    edit.mask = editMask(v, pic);
    std::string kept;
    for (char c : pic.functions)
        if (c != 'B' && c != 'C' && c != 'X' && c != '(') kept += c;
    edit.functions = kept;
    return format(v, edit);
}

bool isEditable(char mc, char type) {
    switch (type) {
        case 'N': return isDigitPlaceholder(mc);
        case 'D': return mc == '9' || mc == '#';
        case 'L': return mc == 'L' || mc == 'Y' || mc == '#' || mc == 'X' || mc == '!';
        // Text fields take no input at "$" or "*", unlike numbers.
        default: return std::string_view("ANX9#LY!").find(mc) != std::string_view::npos;
    }
}

char acceptChar(char c, char mc, char type, const Picture& pic) {
    if (!isEditable(mc, type)) return 0;
    switch (type) {
        case 'N':
            // A sign is accepted at any digit position, since untransform looks for it anywhere in
            // the buffer; a typed point is refused here.
            if (isDigit(c) || c == '-' || c == '+') return c;
            return (mc == '#' && c == ' ') ? c : 0;
        case 'D':
            return isDigit(c) ? c : 0;
        case 'L': {
            char u = upper(c);
            if (mc == 'Y') return (u == 'Y' || u == 'N') ? u : 0;
            return std::string_view("TFYN").find(u) != std::string_view::npos ? u : 0;
        }
        default: break;
    }
    bool upperAll = pic.has('!');
    // "@A" is tested before the template character, so even an "X" or "9" position then refuses
    // digits.
    if (pic.has('A') && !isAlpha(c)) return 0;
    switch (mc) {
        case 'A': if (!isAlpha(c)) return 0; break;
        case 'N': if (!isAlpha(c) && !isDigit(c)) return 0; break;
        case '9': if (!isDigit(c)) return 0; break;
        case '#': if (!isDigit(c) && c != ' ' && c != '+' && c != '-') return 0; break;
        case 'L': {
            char u = upper(c);
            return std::string_view("TFYN").find(u) != std::string_view::npos ? u : 0;
        }
        case 'Y': {
            char u = upper(c);
            return (u == 'Y' || u == 'N') ? u : 0;
        }
        case '!': return upper(c);
        default: break;
    }
    return upperAll ? upper(c) : c;
}

Value untransform(std::string_view buffer, const Picture& pic, char type) {
    switch (type) {
        case 'N': {
            bool euro = pic.has('E');
            bool negative = false;
            std::string digits;
            int decimals = 0;
            bool afterPoint = false;
            for (size_t i = 0; i < buffer.size(); ++i) {
                char c = buffer[i];
                // Characters beyond the template's end are read as if they stood at digit
                // positions.
                char mc = i < pic.mask.size() ? pic.mask[i] : '9';
                if (c == '-' || c == '(') negative = true;
                // With a template, its "." marks the decimal point whatever the buffer holds
                // there. Under "@E 9,999.99" the buffer "1.234,50" thus yields "1234.50": index 1
                // is a separator and is dropped, index 5 is the point.
                if (pic.mask.empty() ? (c == (euro ? ',' : '.')) : (mc == '.')) {
                    if (!afterPoint) digits += '.';
                    afterPoint = true;
                } else if (isDigit(c) && (pic.mask.empty() || isDigitPlaceholder(mc))) {
                    digits += c;
                    if (afterPoint) ++decimals;
                }
            }
            if (!pic.mask.empty()) {
                // Decimals come from the template even when the buffer has blanks there.
                size_t point = pic.mask.find('.');
                // The count made while reading is discarded: under "999.99" a buffer of " 12.  "
                // still gives two decimals.
                decimals = 0;
                if (point != std::string::npos)
                    for (size_t i = point + 1; i < pic.mask.size(); ++i) decimals += isDigitPlaceholder(pic.mask[i]);
            }
            Value n = lib::numberFromText((negative ? "-" : "") + digits);
            if (decimals > 0) return Value::number(n.asDouble(), decimals);
            return n;
        }
        case 'D': {
            if (pic.has('E')) return Value::date(lib::julianFromText(buffer, "dd/mm/yy"));
            return Value::date(lib::julianFromText(buffer));
        }
        case 'L': {
            size_t first = buffer.find_first_not_of(' ');
            // An all-blank buffer reads as false.
            char c = first == std::string_view::npos ? 'F' : upper(buffer[first]);
            return Value::logical(c == 'T' || c == 'Y');
        }
        default: break;
    }
    // Without "@R" the literals belong to the value, so the buffer is returned whole.
    if (!pic.has('R') || pic.mask.empty()) return Value::string(buffer);
    std::string out;
    for (size_t i = 0; i < buffer.size(); ++i)
        if (i >= pic.mask.size() || isEditable(pic.mask[i], 'C')) out += buffer[i];
    return Value::string(std::move(out));
}

}  // namespace rt::picture

// The get object's picture masks: templates, functions, and buffers for texts, numbers,
// dates and logicals.
#include "runtime/lib/getmask.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::getmask {

namespace {

// Converts values to fixed-width edit buffers and back under a picture. build takes the type from
// the value and splits the picture into functions and a template; toBuffer then lays the value
// out, accepts judges each typed character and fromBuffer reads the text back. All of them ask
// Mask::editable which positions hold data and which are literals. One index serves template and
// buffer alike, so a buffer belongs with the mask it was laid out under. Dates also depend on the
// runtime's settings: the format and century when the mask is built, the epoch when a buffer is
// parsed.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Letters: ASCII and every byte from 128 up (accented letters of the code pages).
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 128;
}
char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lays out a date template by SET DATE and SET CENTURY, or day/month/year under @E.
void layDate(Mask& m) {
    const Settings& set = runtime().settings;
    std::string fmt = m.has('E') ? "dd/mm/yy" : set.dateFormat;
    m.tmpl.clear();
    for (size_t i = 0; i < fmt.size();) {
        char c = lowerChar(fmt[i]);
        if (c != 'd' && c != 'm' && c != 'y') {
            m.tmpl += fmt[i++];
            continue;
        }
        size_t run = 1;
        while (i + run < fmt.size() && lowerChar(fmt[i + run]) == c) ++run;
        i += run;
        int at = static_cast<int>(m.tmpl.size());
        int digits = 2;
        if (c == 'd') m.dayAt = at;
        else if (c == 'm') m.monthAt = at;
        else {
            // With SET CENTURY on, "dd/mm/yy" becomes "99/99/9999", the day at 0, the month at 3
            // and the year at 6. Day and month take two positions however long their run is.
            digits = (set.century || run >= 4) ? 4 : 2;
            m.yearAt = at;
            m.yearDigits = digits;
        }
        m.tmpl.append(static_cast<size_t>(digits), '9');
    }
}

// The template a number takes from its own width and decimals.
std::string numberTemplate(const Value& v) {
    std::string text = v.isNumber() ? numberText(v) : std::string(10, '9');
    std::string t;
    // Blanks and a sign get a position too: "  -1.50" gives "9999.99".
    for (char c : text) t += c == '.' ? '.' : '9';
    return t;
}

// Digits of a field of the buffer, blanks skipped; -1 when there are none or a non-digit.
int fieldNumber(const std::string& buffer, int at, int len) {
    if (at < 0) return -1;
    int n = 0;
    bool any = false;
    for (int i = at; i < at + len && i < static_cast<int>(buffer.size()); ++i) {
        char c = buffer[static_cast<size_t>(i)];
        // A blank holds no place, so "1 " and " 1" both read as 1.
        if (c == ' ') continue;
        if (!isDigit(c)) return -1;
        n = n * 10 + (c - '0');
        any = true;
    }
    return any ? n : -1;
}

bool blankAtEditable(const Mask& m, const std::string& buffer) {
    for (int i = 0; i < static_cast<int>(m.size()) && i < static_cast<int>(buffer.size()); ++i)
        if (m.editable(i) && buffer[static_cast<size_t>(i)] != ' ') return false;
    return true;
}

// Julian day of a date buffer, 0 for a blank or impossible date. Two-digit years fall in the
// hundred years starting at SET EPOCH.
int64_t parseDate(const Mask& m, const std::string& buffer) {
    int d = fieldNumber(buffer, m.dayAt, 2);
    int mo = fieldNumber(buffer, m.monthAt, 2);
    int y = fieldNumber(buffer, m.yearAt, m.yearDigits);
    if (d < 0 || mo < 0 || y < 0) return 0;
    if (m.yearDigits == 2) {
        int epoch = runtime().settings.epoch;
        // With epoch 1950, 50 becomes 1950, while 49 first becomes 1949, falls before the epoch
        // and moves on to 2049.
        y += epoch / 100 * 100;
        if (y < epoch) y += 100;
    }
    return julianFromYMD(y, mo, d);
}

std::string dateBuffer(const Mask& m, const Value& v) {
    std::string out = blankBuffer(m);
    int64_t jd = v.isDate() || v.isDateTime() ? v.julian() : 0;
    if (jd <= 0) return out;
    int y, mo, d;
    ymdFromJulian(jd, y, mo, d);
    auto put = [&](int at, int digits, int n) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", digits, n);
        out.replace(static_cast<size_t>(at), static_cast<size_t>(digits), buf, static_cast<size_t>(digits));
    };
    put(m.dayAt, 2, d);
    put(m.monthAt, 2, mo);
    put(m.yearAt, m.yearDigits, m.yearDigits == 2 ? y % 100 : y);
    return out;
}

std::string textBuffer(const Mask& m, const Value& v) {
    const std::string& s = v.str();
    std::string out(m.size(), ' ');
    if (m.has('R')) {
        // Literals are shown, not taken from the value.
        size_t from = 0;
        for (int i = 0; i < static_cast<int>(m.size()); ++i)
            out[static_cast<size_t>(i)] = m.editable(i) ? (from < s.size() ? s[from++] : ' ') : m.tmpl[static_cast<size_t>(i)];
    } else {
        // Without R a position shows the character of the same index, so one that falls under a
        // literal is hidden: "12345" under "999-99" shows as "123-5 ", and with R as "123-45".
        for (int i = 0; i < static_cast<int>(m.size()); ++i) {
            size_t u = static_cast<size_t>(i);
            out[u] = m.editable(i) ? (u < s.size() ? s[u] : ' ') : m.tmpl[u];
        }
    }
    for (int i = 0; i < static_cast<int>(m.size()); ++i) {
        size_t u = static_cast<size_t>(i);
        if (m.editable(i) && (m.has('!') || m.tmpl[u] == '!')) out[u] = upperChar(out[u]);
    }
    return out;
}

// A number laid over its template: integer digits right-aligned before the point, decimals
// after it, thousands separators only between digits, $ and * filling leading blanks.
std::string numberBuffer(const Mask& m, const Value& v) {
    std::string out = blankBuffer(m);
    if (!v.isNumber()) return out;
    int end = m.decimalAt >= 0 ? m.decimalAt : static_cast<int>(m.size());
    int intSlots = 0;
    for (int i = 0; i < end; ++i) intSlots += m.editable(i) ? 1 : 0;
    int dec = m.decimals();
    // The width counts digit positions and the point but no separators: "9,999.99" has 4 integer
    // positions and 2 decimals, so the text is 7 wide and 1234.5 comes as "1234.50".
    std::string text = numberText(v, intSlots + (dec > 0 ? dec + 1 : 0), dec);
    // A text that starts with an asterisk has no digits to lay out; the point and other literals
    // still show.
    if (!text.empty() && text[0] == '*') {
        for (int i = 0; i < static_cast<int>(m.size()); ++i)
            if (m.editable(i)) out[static_cast<size_t>(i)] = '*';
        return out;
    }
    // Filled from the right, stepping over separators, so the units digit lands next to the point.
    int from = intSlots - 1;
    for (int i = end - 1; i >= 0; --i)
        if (m.editable(i)) out[static_cast<size_t>(i)] = from >= 0 ? text[static_cast<size_t>(from--)] : ' ';
    // Skips the integer digits and the point in `text`.
    size_t d = static_cast<size_t>(intSlots) + 1;
    for (int i = end + 1; i < static_cast<int>(m.size()); ++i)
        if (m.editable(i)) out[static_cast<size_t>(i)] = d < text.size() ? text[d++] : '0';
    // Only a digit turns this on, not a sign, so -123 under "9,999" shows as "- 123" with the
    // separator left blank. Under "$$$9" the number 5 shows as "$$$5".
    bool digitSeen = false;
    for (int i = 0; i < end; ++i) {
        size_t u = static_cast<size_t>(i);
        char t = m.tmpl[u];
        if (m.editable(i)) {
            if (isDigit(out[u])) digitSeen = true;
            else if (out[u] == ' ' && !digitSeen && (t == '*' || t == '$')) out[u] = t;
        } else if (t == ',' && digitSeen) {
            out[u] = m.has('E') ? '.' : ',';
        }
    }
    return out;
}

}  // namespace

// --- Mask ---

bool Mask::has(char function) const { return funcs.find(function) != std::string::npos; }

// An index outside the template answers false, which is what stops runStart and runEnd at the
// ends. The same character can be data for one type and a literal for another: "A" is data in a
// text but a literal in a number.
bool Mask::editable(int i) const {
    if (i < 0 || i >= static_cast<int>(tmpl.size())) return false;
    char t = tmpl[static_cast<size_t>(i)];
    switch (type) {
        case 'C': return std::string_view("!ANX9#LY").find(t) != std::string_view::npos;
        case 'N': return std::string_view("9#$*").find(t) != std::string_view::npos;
        case 'D': return t == '9';
        case 'L': return t == 'L' || t == 'Y' || t == '#';
        default: return false;
    }
}

int Mask::decimals() const {
    if (decimalAt < 0) return 0;
    int n = 0;
    for (int i = decimalAt + 1; i < static_cast<int>(size()); ++i) n += editable(i) ? 1 : 0;
    return n;
}

// next and prev exclude the index they are given, so -1 and size() are the starting points that
// cover the whole template. Without an editable position first and last both give -1.
int Mask::first() const { return next(-1); }

int Mask::last() const { return prev(static_cast<int>(size())); }

int Mask::next(int i) const {
    for (int j = i + 1; j < static_cast<int>(size()); ++j)
        if (editable(j)) return j;
    return -1;
}

int Mask::prev(int i) const {
    for (int j = i - 1; j >= 0; --j)
        if (editable(j)) return j;
    return -1;
}

// Looks only at the neighbours, never at `i` itself, so callers pass an editable position. In the
// date template "99/99/99" runStart(4) is 3 and runEnd(3) is 4.
int Mask::runStart(int i) const {
    while (editable(i - 1)) --i;
    return i;
}

int Mask::runEnd(int i) const {
    while (editable(i + 1)) ++i;
    return i;
}

// --- building ---

char editType(const Value& v) {
    switch (v.deref().typeLetter()) {
        case 'C':
        case 'M': return 'C';
        case 'N': return 'N';
        case 'D': return 'D';
        case 'L': return 'L';
        default: return 'U';
    }
}

char upperChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    // Accented small letters sit 0x20 above their capitals in the Windows Western code page (0xE9
    // gives 0xC9); 0xF7 is a sign there, not a letter.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
    return c;
}

Mask build(const std::string& picture, const Value& value0) {
    const Value& value = value0.deref();
    Mask m;
    m.type = editType(value);
    std::string tmpl = picture;
    if (!picture.empty() && picture[0] == '@') {
        // "@R 999-99" gives the function "R" and the template "999-99". With no blank the whole
        // picture is functions, and the template comes from the value.
        size_t blank = picture.find(' ');
        std::string funcs = picture.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
        tmpl = blank == std::string::npos ? std::string() : picture.substr(blank + 1);
        for (char c : funcs) m.funcs += upperChar(c);
        size_t s = m.funcs.find('S');
        // "@S20K" gives 20, as atoi stops at the first character that is not a digit.
        if (s != std::string::npos) m.scroll = std::atoi(m.funcs.c_str() + s + 1);
    }
    switch (m.type) {
        case 'C':
            // An empty text without a template makes an empty mask, which has no editable
            // position.
            m.tmpl = !tmpl.empty() ? tmpl : std::string(value.strLen(), m.has('!') ? '!' : 'X');
            break;
        case 'N': {
            m.tmpl = !tmpl.empty() ? tmpl : numberTemplate(value);
            size_t point = m.tmpl.find('.');
            m.decimalAt = point == std::string::npos ? -1 : static_cast<int>(point);
            break;
        }
        // The picture's own template plays no part in a date; only its functions do.
        case 'D': layDate(m); break;
        case 'L': m.tmpl = !tmpl.empty() ? tmpl : std::string("L"); break;
        default: break;
    }
    return m;
}

// --- buffers ---

std::string blankBuffer(const Mask& m) {
    std::string out(m.size(), ' ');
    for (int i = 0; i < static_cast<int>(m.size()); ++i) {
        size_t u = static_cast<size_t>(i);
        if (m.editable(i)) continue;
        char t = m.tmpl[u];
        // The point shows as a comma under @E. Separators start out blank, and numberBuffer puts
        // them back once a digit stands before them.
        if (m.type == 'N' && i == m.decimalAt) out[u] = m.has('E') ? ',' : '.';
        else if (m.type == 'N' && t == ',') out[u] = ' ';
        else out[u] = t;
    }
    return out;
}

std::string toBuffer(const Mask& m, const Value& value0) {
    const Value& v = value0.deref();
    switch (m.type) {
        case 'C': return textBuffer(m, v);
        case 'N': return numberBuffer(m, v);
        case 'D': return dateBuffer(m, v);
        case 'L': {
            std::string out = blankBuffer(m);
            int at = m.first();
            if (at >= 0) {
                bool yn = m.tmpl[static_cast<size_t>(at)] == 'Y';
                out[static_cast<size_t>(at)] = v.asLogical() ? (yn ? 'Y' : 'T') : (yn ? 'N' : 'F');
            }
            return out;
        }
        default: return std::string();
    }
}

Value fromBuffer(const Mask& m, const std::string& buffer, const Value& original0) {
    const Value& original = original0.deref();
    // A buffer shorter than the mask reads as if padded with blanks.
    auto at = [&](int i) { return i < static_cast<int>(buffer.size()) ? buffer[static_cast<size_t>(i)] : ' '; };
    switch (m.type) {
        case 'C': {
            std::string s;
            if (m.has('R')) {
                for (int i = 0; i < static_cast<int>(m.size()); ++i)
                    if (m.editable(i)) s += at(i);
            } else {
                s = buffer;
            }
            const std::string& o = original.str();
            // Keeps the part of the text that the template was too short to show: "ABCDEFGH"
            // edited to "WXYZ" under "XXXX" gives "WXYZEFGH".
            if (original.isString() && s.size() < o.size()) s += o.substr(s.size());
            return Value::string(std::move(s));
        }
        case 'N': {
            std::string digits, decimals;
            bool negative = false;
            for (int i = 0; i < static_cast<int>(m.size()); ++i) {
                char c = at(i);
                // A dash counts as a sign only on an editable position, so one that is a literal
                // of the picture does not negate.
                if (c == '(' || (c == '-' && m.editable(i))) negative = true;
                // Drops blanks, separators and the $ and * fill. Digits are split by their index
                // against decimalAt, not by the character shown, so "1.234,50" under "@E 9,999.99"
                // still reads as 1234.50.
                if (!m.editable(i) || !isDigit(c)) continue;
                (m.decimalAt >= 0 && i > m.decimalAt ? decimals : digits) += c;
            }
            int dec = m.decimals();
            int width = static_cast<int>(m.size());
            std::string text = (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits);
            if (!decimals.empty()) text += "." + decimals;
            double d = std::strtod(text.c_str(), nullptr);
            if (d == 0) d = 0;   // no negative zero
            // Below this bound a double holds whole numbers exactly, so the cast loses nothing. A
            // picture with decimals gives a plain number even for a whole amount.
            if (dec == 0 && std::fabs(d) < 9e15) return Value::integer(static_cast<int64_t>(d), width);
            return Value::number(d, dec, width);
        }
        // Blank and impossible dates both come back as day 0; badDate tells them apart.
        case 'D': return Value::date(parseDate(m, buffer));
        case 'L': {
            int i = m.first();
            char c = i >= 0 ? upperChar(at(i)) : ' ';
            return Value::logical(c == 'T' || c == 'Y');
        }
        default: return original;
    }
}

// `stored` is written even on refusal, so it means something only when the answer is true. A
// cursor of -1 is refused through editable.
bool accepts(const Mask& m, int i, char typed, char& stored) {
    stored = typed;
    // Without the cast, bytes from 128 up could compare as negative and be refused along with the
    // control characters.
    if (!m.editable(i) || static_cast<unsigned char>(typed) < 32) return false;
    char t = m.tmpl[static_cast<size_t>(i)];
    if (m.has('!') || t == '!') stored = upperChar(typed);
    switch (m.type) {
        // "-" passes at any editable position. "." does not, so the caller has to deal with the
        // decimal point before it asks here.
        case 'N': return isDigit(typed) || typed == '-' || (typed == ' ' && t == '#');
        case 'D': return isDigit(typed);
        case 'L':
        case 'C':
            switch (t) {
                case '9': return isDigit(typed);
                case '#': return isDigit(typed) || typed == ' ' || typed == '+' || typed == '-';
                case 'A': return isLetter(typed);
                case 'N': return isLetter(typed) || isDigit(typed);
                case 'L':
                    stored = upperChar(typed);
                    return std::string_view("TFYN").find(stored) != std::string_view::npos;
                case 'Y':
                    stored = upperChar(typed);
                    return stored == 'Y' || stored == 'N';
                default: return true;   // X and !
            }
        default: return false;
    }
}

bool badDate(const Mask& m, const std::string& buffer) {
    // The blank test comes first because parseDate gives 0 for a blank date too. A half-filled
    // one, such as a day without a month, is bad.
    if (m.type != 'D' || blankAtEditable(m, buffer)) return false;
    return parseDate(m, buffer) == 0;
}

}  // namespace rt::getmask

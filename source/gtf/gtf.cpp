// Reading and writing GTF texts, the format tests and the RTF text escapes (gtf.h).
#include "source/gtf/gtf.h"

#include <cmath>
#include <cstdio>

namespace gtf {

namespace {

// These are the five bytes the format reserves. Both the writer (through blanked) and the body
// reader turn a misplaced one into a blank, so text can never be taken for structure.
bool isControl(unsigned char c) {
    return c == kField || c == kSection || c == kFontCode || c == kColourCode || c == kAlignCode;
}

bool isCode(unsigned char c) { return c == kFontCode || c == kColourCode || c == kAlignCode; }

// Replaces one byte by one blank, so the length stays the same. CR and LF are not control bytes
// here and pass through, which keeps the line breaks of a text.
std::string blanked(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (isControl(static_cast<unsigned char>(c))) c = ' ';
    return out;
}

// The -1 lets decodeText test both digits of an escape before it combines them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives isDefaultWidth a text to compare, so tiny floating-point differences between a parsed
// width and a computed one do not count.
std::string twoDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Reads fields of the header and the font table; `pos` moves past what was read.
struct Cursor {
    std::string_view s;
    size_t pos = 0;
    // The text up to the next `end` byte, or nullopt when there is none.
    std::optional<std::string_view> upTo(char end) {
        // A failed search leaves `pos` where it was. Two adjacent end bytes give an empty piece,
        // which is not the same as nullopt.
        size_t at = s.find(end, pos);
        if (at == std::string_view::npos) return std::nullopt;
        std::string_view piece = s.substr(pos, at - pos);
        pos = at + 1;
        return piece;
    }
};

// A font entry's seven fields; nullopt (nothing consumed) when the entry is cut short.
std::optional<FontEntry> readEntry(Cursor& c) {
    // The fields are read through a copy, and `c` moves only once all seven are found.
    Cursor probe = c;
    std::string_view f[7];
    for (std::string_view& field : f) {
        auto piece = probe.upTo(kField);
        // A byte 7 inside a piece means the table ended before the entry was complete. Without
        // this test the search for the next byte 5 would run on into the codes of the body.
        if (!piece || piece->find(kSection) != std::string_view::npos) return std::nullopt;
        field = *piece;
    }
    c = probe;
    FontEntry e;
    // Empty fields take the same defaults as a fresh FontEntry. The face is blanked because bytes
    // 15 to 17 could still stand in it.
    e.face = f[0].empty() ? std::string("system") : blanked(f[0]);
    e.height = f[1].empty() ? std::string("14") : std::string(f[1]);
    e.width = f[2].empty() ? std::string("0") : std::string(f[2]);
    e.bold = f[3] == "1";
    e.italic = f[4] == "1";
    e.underline = f[5] == "1";
    e.strikeOut = f[6] == "1";
    return e;
}

// The body from `pos` to `end`: codes, runs and their line breaks.
std::vector<Element> readBody(std::string_view s, size_t pos, size_t end) {
    std::vector<Element> body;
    std::string run;
    // Pushes a Text element even when the run is empty, which is how an empty line survives: two
    // CR LF in a row give a second element with no text and hardBreak set. The clear() makes the
    // moved-from string usable again.
    auto flush = [&](bool hardBreak) {
        Element e;
        e.text = std::move(run);
        e.hardBreak = hardBreak;
        body.push_back(std::move(e));
        run.clear();
    };
    while (pos < end) {
        unsigned char c = static_cast<unsigned char>(s[pos]);
        if (isCode(c)) {
            // A code is its byte, a value of bytes above a blank and a byte 5; anything else
            // is a stray byte, read as a blank.
            size_t v = pos + 1;
            while (v < end && static_cast<unsigned char>(s[v]) > ' ') ++v;
            // The value may be empty, and numberOf then gives 0. For byte 16, "255", byte 5 at pos
            // 0, v stops at 4, the value is the three characters from 1, and reading goes on at 5.
            if (v < end && s[v] == kField) {
                // Text gathered so far belongs to the codes before this one, so it must enter the
                // body first.
                if (!run.empty()) flush(false);
                Element e;
                e.kind = c == kAlignCode ? Element::Align : c == kFontCode ? Element::Font : Element::Colour;
                e.value = static_cast<int64_t>(numberOf(s.substr(pos + 1, v - pos - 1)));
                body.push_back(e);
                pos = v + 1;
                continue;
            }
        }
        // Only the pair is a line break; a lone CR or LF stays in the run as an ordinary
        // character.
        if (c == '\r' && pos + 1 < end && s[pos + 1] == '\n') {
            flush(true);
            pos += 2;
            continue;
        }
        // A code byte that failed the test above also lands here. Only that byte becomes a blank;
        // the digits after it stay as text.
        run += isControl(c) ? ' ' : static_cast<char>(c);
        ++pos;
    }
    if (!run.empty()) flush(false);
    return body;
}

}  // namespace

// Stops at the first character that does not fit and ignores the rest, so "-13.5px" gives -13.5.
// The decimal sign is a point whatever the locale, and "6,16" gives 6.
double numberOf(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    double v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') v = v * 10 + (t[i++] - '0');
    if (i < t.size() && t[i] == '.') {
        double scale = 0.1;
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, scale /= 10) v += (t[i] - '0') * scale;
    }
    return negative ? -v : v;
}

// The 1e15 limit keeps the cast within long long. 14.0 becomes "14" and 6.16 stays "6.16".
std::string numberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// For height "14" the product is 6.16, so width "6.16" matches, while the default entry's width
// "0" does not.
bool isDefaultWidth(const FontEntry& e) {
    return twoDecimals(numberOf(e.width)) == twoDecimals(numberOf(e.height) * 0.44);
}

FontSpec fontOf(const FontEntry& e) {
    FontSpec f;
    f.face = e.face;
    double h = numberOf(e.height);
    if (isDefaultWidth(e)) {
        // The sign of the entry's height is dropped here, whereas the other branch keeps it:
        // height 14 with width 6.16 gives -14 and 0, but with width 7 it gives 14 and 7.
        f.height = -static_cast<int>(std::lround(std::fabs(h)));
        f.width = 0;
    } else {
        f.height = static_cast<int>(std::lround(h));
        f.width = static_cast<int>(std::lround(numberOf(e.width)));
    }
    f.bold = e.bold;
    f.italic = e.italic;
    f.underline = e.underline;
    f.strikeOut = e.strikeOut;
    return f;
}

FontEntry Document::font(int64_t number) const {
    // The lower bound is tested first, so zero and negative numbers never reach the unsigned cast
    // or the index.
    return number >= 1 && static_cast<size_t>(number) <= fonts.size() ? fonts[static_cast<size_t>(number - 1)] : FontEntry();
}

bool isGtf(std::string_view text) {
    size_t at = text.find(kField);
    return at != std::string_view::npos && text.substr(0, at) == "GTF";
}

bool isRtf(std::string_view text) {
    // The word may stand anywhere in the text, not just at its start.
    if (text.find("\\rtf") != std::string_view::npos) return true;
    if (text.size() < 3) return false;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return lower(text[0]) == 'r' && lower(text[1]) == 't' && lower(text[2]) == 'f';
}

std::string codeText(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Byte 233 becomes \'e9: the high four bits pick the first digit, the low four the second.
        // CR, LF and other low bytes pass through unescaped.
        if (c > '~') {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            if (c == '\\' || c == '{' || c == '}') out += '\\';
            out += ch;
        }
    }
    return out;
}

// Works left to right and steps over each escape it consumes, so the second half of an escaped
// backslash cannot start another escape. An incomplete one such as \'g1 is copied as it stands.
std::string decodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                out += next;
                ++i;
                continue;
            }
            if (next == '\'' && i + 3 < text.size() && hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0) {
                out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
                // The loop adds the fourth step, past the last digit.
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The search starts at 4, just behind "GTF" and its byte 5.
bool hasHeader(std::string_view text) {
    return isGtf(text) && text.find(kSection, 4) != std::string_view::npos;
}

std::optional<Document> read(std::string_view s) {
    Cursor c{s};
    auto tag = c.upTo(kField);
    if (!tag || *tag != "GTF") return std::nullopt;
    Document doc;
    if (!c.upTo(kSection)) return doc;   // no version end: nothing more to read
    while (c.pos < s.size() && s[c.pos] != kSection) {
        auto entry = readEntry(c);
        // The cursor still stands at the start of the broken entry, so what is left there is read
        // as body.
        if (!entry) break;
        doc.fonts.push_back(std::move(*entry));
    }
    if (c.pos < s.size() && s[c.pos] == kSection) ++c.pos;
    // The body ends at the final byte 7; without one, at the end of the text.
    size_t end = s.size();
    // Drops one final byte 7 only; earlier ones in the body become blanks. The comparison with
    // c.pos covers a text that ends with its font table.
    if (end > c.pos && s[end - 1] == kSection) --end;
    doc.body = readBody(s, c.pos, end);
    return doc;
}

std::string plainText(const Document& doc) {
    std::string out;
    for (const Element& e : doc.body) {
        if (e.kind != Element::Text) continue;
        out += e.text;
        if (e.hardBreak) out += "\r\n";
    }
    return out;
}

std::string fontEntryText(const FontEntry& e) {
    std::string out;
    // The order must match the one readEntry reads. The face is blanked because a byte 5 in it
    // would shift every later field.
    for (const std::string& f : {blanked(e.face), e.height, e.width, std::string(e.bold ? "1" : "0"),
                                 std::string(e.italic ? "1" : "0"), std::string(e.underline ? "1" : "0"),
                                 std::string(e.strikeOut ? "1" : "0")}) {
        out += f;
        out += kField;
    }
    return out;
}

// Entries go out in vector order, so fonts[0] is the one that font code 1 names.
std::string headerText(const std::vector<FontEntry>& fonts) {
    std::string out = "GTF";
    out += kField;
    out += '1';
    out += kSection;
    for (const FontEntry& e : fonts) out += fontEntryText(e);
    out += kSection;
    return out;
}

namespace {
// A negative value is readable too, since "-" is above a blank and numberOf takes a sign.
std::string code(char byte, int64_t value) {
    std::string out(1, byte);
    out += std::to_string(value);
    out += kField;
    return out;
}
}  // namespace

std::string alignCode(int64_t align) { return code(kAlignCode, align); }
std::string fontCode(int64_t number) { return code(kFontCode, number); }
std::string colourCode(int64_t rgb) { return code(kColourCode, rgb); }

std::string fromText(std::string_view text, int64_t align, const FontEntry& font, int64_t colour) {
    if (hasHeader(text)) return std::string(text);
    std::string out = headerText({font});
    // The table holds just the given font, hence number 1. The codes come before the text because
    // they apply to what follows them.
    out += alignCode(align) + fontCode(1) + colourCode(colour);
    out += blanked(text);
    out += kSection;
    return out;
}

}  // namespace gtf

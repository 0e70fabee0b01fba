// Code pages 850 and 1252: the upper halves written out from their definitions, the
// byte-to-byte tables derived from them once, at compile time.
#include "runtime/lib/codepage.h"

#include <array>
#include <cstdint>

namespace rt::codepage {

namespace {

constexpr char32_t kUndefined = 0xFFFF;

// Code page 850, bytes 128..255.
constexpr char32_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Code page 1252, bytes 128..159; 160..255 are the Latin-1 characters of the same number.
constexpr char32_t kAnsiC1[32] = {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,  // 88
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,  // 98
};

constexpr char32_t oemCode(unsigned b) { return b < 128 ? b : kOemHigh[b - 128]; }
constexpr char32_t ansiCode(unsigned b) { return b < 128 || b >= 160 ? b : kAnsiC1[b - 128]; }

// -1 when the page has no byte for the code point.
constexpr int findByte(char32_t c, bool oem) {
    if (c == kUndefined) return -1;
    for (unsigned b = 0; b < 256; ++b)
        if ((oem ? oemCode(b) : ansiCode(b)) == c) return static_cast<int>(b);
    return -1;
}

struct Tables {
    std::array<unsigned char, 256> oemToAnsi{};
    std::array<unsigned char, 256> ansiToOem{};
    std::array<bool, 256> oemMapped{};
    std::array<bool, 256> ansiMapped{};
    std::array<unsigned char, 256> upper{};
};

constexpr bool isAnsiLowerLetter(unsigned b) {
    return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7) ||
           b == 0x9A || b == 0x9C || b == 0x9E || b == 0xFF;
}

// The upper-case partner of a lower-case letter of code page 1252.
constexpr unsigned ansiUpperOf(unsigned b) {
    switch (b) {
        case 0x9A: return 0x8A;   // s caron
        case 0x9C: return 0x8C;   // oe
        case 0x9E: return 0x8E;   // z caron
        case 0xFF: return 0x9F;   // y diaeresis
        default: return b - 0x20;
    }
}

constexpr Tables buildTables() {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        int a = findByte(oemCode(b), false);
        t.oemMapped[b] = a >= 0;
        t.oemToAnsi[b] = static_cast<unsigned char>(a >= 0 ? a : kCodePageFallback);
        int o = findByte(ansiCode(b), true);
        t.ansiMapped[b] = o >= 0;
        t.ansiToOem[b] = static_cast<unsigned char>(o >= 0 ? o : kCodePageFallback);
        t.upper[b] = static_cast<unsigned char>(b);
    }
    for (unsigned b = 0; b < 256; ++b)
        if (isAnsiLowerLetter(b)) t.upper[b] = static_cast<unsigned char>(ansiUpperOf(b));
    return t;
}

constexpr Tables kTables = buildTables();

}  // namespace

namespace {

// The code page 1252 byte of a code point, or -1 when it has none.
int unicodeToAnsi(char32_t c) {
    if (c < 128 || (c >= 160 && c < 256)) return static_cast<int>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (kAnsiC1[i] == c && c != kUndefined) return static_cast<int>(128 + i);
    return -1;
}

}  // namespace

std::string oemToAnsi(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kTables.oemToAnsi[static_cast<unsigned char>(c)]);
    return out;
}

std::string ansiToOem(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kTables.ansiToOem[static_cast<unsigned char>(c)]);
    return out;
}

bool oemHasAnsi(unsigned char b) { return kTables.oemMapped[b]; }
bool ansiHasOem(unsigned char b) { return kTables.ansiMapped[b]; }

unsigned char ansiUpper(unsigned char b) { return kTables.upper[b]; }

std::string ansiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kTables.upper[static_cast<unsigned char>(c)]);
    return out;
}

bool ansiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (kTables.upper[static_cast<unsigned char>(a[i])] != kTables.upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

char32_t ansiCodePoint(unsigned char b) {
    char32_t c = ansiCode(b);
    return c == kUndefined ? b : c;   // kept as the C1 control of that number, as Windows does
}

int ansiByteOf(char32_t c) {
    int a = unicodeToAnsi(c);
    // The C1 controls stand for the bytes code page 1252 leaves undefined.
    if (a < 0 && (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)) a = static_cast<int>(c);
    return a;
}

std::string ansiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char b : text) {
        char32_t c = ansiCodePoint(b);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool utf8ToAnsi(std::string_view utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        size_t len;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else return false;
        if (i + len > utf8.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char n = static_cast<unsigned char>(utf8[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        i += len;
        int a = ansiByteOf(c);
        if (a < 0) return false;
        out += static_cast<char>(a);
    }
    return true;
}

}  // namespace rt::codepage

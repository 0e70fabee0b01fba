// Code pages 850 and 1252: the upper halves written out from their definitions, the
// byte-to-byte tables derived from them once, at compile time.
#include "runtime/lib/codepage.h"
#include "runtime/lib/codepage_pages.h"

#include <array>
#include <cstdint>

namespace rt::codepage {

using namespace pages;

namespace {

// Converts text between code pages 850 and 1252 and between 1252 and UTF-8, and upper-cases or
// compares 1252 text without regard to case. buildTables fills the 256-entry tables from the page
// definitions, and the byte functions only look up kTables, which never changes. The UTF-8
// functions instead go one code point at a time through ansiCodePoint and ansiByteOf.
struct Tables {
    std::array<unsigned char, 256> oemToAnsi{};
    std::array<unsigned char, 256> ansiToOem{};
    std::array<bool, 256> oemMapped{};
    std::array<bool, 256> ansiMapped{};
    std::array<unsigned char, 256> upper{};
};

// 0xF7, the division sign, lies inside the accented range but is no letter. The letters listed
// singly do not have their capital 0x20 lower, so ansiUpperOf names them too.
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
        // Holds only for bytes that isAnsiLowerLetter accepts: 0xE9 becomes 0xC9, but a digit
        // would turn into a control character.
        default: return b - 0x20;
    }
}

constexpr Tables buildTables() {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        // A negative answer means that the other page lacks the character. The mapped flag keeps
        // that apart from a genuine '?', whose converted byte looks the same.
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

// As a constexpr object it is ready before any start-up code runs, so other static initialisers
// may convert text.
constexpr Tables kTables = buildTables();

}  // namespace

namespace {

// The code page 1252 byte of a code point, or -1 when it has none.
int unicodeToAnsi(char32_t c) {
    // Code page 1252 and Unicode agree outside 128..159, so only that range needs the search
    // below: the euro sign U+20AC becomes byte 128.
    if (c < 128 || (c >= 160 && c < 256)) return static_cast<int>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (kAnsiC1[i] == c && c != kUndefined) return static_cast<int>(128 + i);
    return -1;
}

}  // namespace

std::string oemToAnsi(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters where char is signed: a byte above 127 would otherwise be
    // a negative index.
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
    // One byte is one character in this page and upper-casing keeps the length, so texts of
    // different length cannot match.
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
        // No byte of the page needs more than three UTF-8 bytes: 0xE9 becomes C3 A9, and the euro
        // sign E2 82 AC.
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
    for (std::size_t i = 0; i < utf8.size();) {
        // nextCodePoint moves i past the sequence it reads, which is why the loop header has no
        // increment.
        long c = nextCodePoint(utf8.data(), utf8.size(), i);
        int a = c < 0 ? -1 : ansiByteOf(static_cast<char32_t>(c));
        // On failure `out` still holds the characters converted so far, so callers must look at
        // the result before using it.
        if (a < 0) return false;
        out += static_cast<char>(a);
    }
    return true;
}

}  // namespace rt::codepage

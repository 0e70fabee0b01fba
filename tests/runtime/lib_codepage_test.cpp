// Code pages 850 and 1252: known pairs, round trips of every byte that has an equivalent,
// the fallback for the others, OEMTOANSI's rule, ISOEM/ISANSI and CHARUPPER.
#include <gtest/gtest.h>

#include <string>

#include "runtime/lib/codepage.h"
#include "tests/runtime/lib_files_support.h"

namespace {

using namespace libfilestest;
using rt::Value;
namespace cp = rt::codepage;

std::string oneByte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(CodePageTest, KnownPairs) {
    struct Pair {
        int oem, ansi;
        const char* what;
    };
    const Pair pairs[] = {
        {0xA0, 0xE1, "a acute"}, {0x82, 0xE9, "e acute"}, {0xA1, 0xED, "i acute"}, {0xA2, 0xF3, "o acute"},
        {0xA3, 0xFA, "u acute"}, {0xB5, 0xC1, "A acute"}, {0x90, 0xC9, "E acute"}, {0xD6, 0xCD, "I acute"},
        {0xE0, 0xD3, "O acute"}, {0xE9, 0xDA, "U acute"}, {0xA4, 0xF1, "n tilde"}, {0xA5, 0xD1, "N tilde"},
        {0x81, 0xFC, "u diaeresis"}, {0x9A, 0xDC, "U diaeresis"}, {0xA8, 0xBF, "inverted question"},
        {0xAD, 0xA1, "inverted exclamation"}, {0xF8, 0xB0, "degree"}, {0xA6, 0xAA, "feminine ordinal"},
        {0xA7, 0xBA, "masculine ordinal"}, {0x9F, 0x83, "florin"}, {0xFF, 0xA0, "no-break space"},
        {'A', 'A', "ASCII"},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(call("_MIOEMTOANSI", {text(oneByte(p.oem))}).str(), oneByte(p.ansi)) << p.what;
        EXPECT_EQ(call("ANSITOOEM", {text(oneByte(p.ansi))}).str(), oneByte(p.oem)) << p.what;
    }
}

// Every byte of one page that has an equivalent in the other survives the trip there and
// back; every byte without one becomes '?'.
TEST(CodePageTest, EveryByteRoundTripsOrFallsBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += oneByte(b);
    std::string ansi = call("_MIOEMTOANSI", {text(all)}).str();
    std::string back = call("ANSITOOEM", {text(ansi)}).str();
    ASSERT_EQ(ansi.size(), 256u);
    int withoutEquivalent = 0;
    for (int b = 0; b < 256; ++b) {
        if (cp::oemHasAnsi(static_cast<unsigned char>(b))) {
            EXPECT_EQ(static_cast<unsigned char>(back[b]), b) << "OEM byte " << b;
        } else {
            EXPECT_EQ(ansi[b], '?') << "OEM byte " << b;
            ++withoutEquivalent;
        }
    }
    // 28 box-drawing, block and shade characters, the black square, dotless i, double low line.
    EXPECT_EQ(withoutEquivalent, 31);

    std::string oem = cp::ansiToOem(all);
    std::string again = cp::oemToAnsi(oem);
    int ansiWithout = 0;
    for (int b = 0; b < 256; ++b) {
        if (cp::ansiHasOem(static_cast<unsigned char>(b))) EXPECT_EQ(static_cast<unsigned char>(again[b]), b) << "ANSI byte " << b;
        else ++ansiWithout;
    }
    // The 26 characters of 128..159 that code page 850 lacks (it has the florin), and the 5
    // undefined bytes.
    EXPECT_EQ(ansiWithout, 31);
}

TEST(CodePageTest, OemToAnsiConvertsOnlyOemLookingText) {
    struct Case {
        std::string input, output;
    };
    const Case cases[] = {
        {"plain ASCII text", "plain ASCII text"},
        {"Ma\xA4" "ana", "Ma\xF1" "ana"},                       // byte 164 present: converted
        {"N\xA2mina \xE0", "N\xF3mina \xD3"},                  // and every other byte with it
        {"\xE0\xE9", "\xE0\xE9"},                              // only bytes outside 129..168: unchanged
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(call("OEMTOANSI", {text(c.input)}).str(), c.output) << c.input;
    EXPECT_EQ(call("OEMTOANSI", {num(5)}).asInt64(), 5);   // not text: given back as it is
    EXPECT_EQ(call("_MIOEMTOANSI", {num(5)}).str(), "");
    EXPECT_EQ(call("ANSITOOEM", {Value()}).str(), "");
}

TEST(CodePageTest, IsOemIsAnsi) {
    struct Case {
        std::string input;
        bool oem, ansi;
    };
    const Case cases[] = {
        {"abc", false, false},   {"\x80", false, true},  {"\x81", true, false}, {"\xA8", true, false},
        {"\xA9", false, false},  {"\xDF", false, false}, {"\xE0", false, true}, {"x\xFFy", false, true},
        {"\xA2\xE9", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call("ISOEM", {text(c.input)}).asLogical(), c.oem) << c.input;
        EXPECT_EQ(call("ISANSI", {text(c.input)}).asLogical(), c.ansi) << c.input;
    }
}

TEST(CodePageTest, CharUpperFollowsCodePage1252) {
    struct Case {
        Value input;
        std::string output;
    };
    const Case cases[] = {
        {text("a\xF1o \xE9xito"), "A\xD1O \xC9XITO"},
        {text("\x9A\x9C\x9E\xFF"), "\x8A\x8C\x8E\x9F"},   // s caron, oe, z caron, y diaeresis
        {text("\xDF\xB5\xF7"), "\xDF\xB5\xF7"},            // sharp s, micro, division: no upper form
        {num(97), "A"},
        {num(0xE7), "\xC7"},
    };
    for (const Case& c : cases) EXPECT_EQ(call("CHARUPPER", {c.input}).str(), c.output);
    EXPECT_TRUE(cp::ansiEqualNoCase("N\xF3MINA", "n\xD3mina"));
}

TEST(CodePageTest, Utf8ForFileNames) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += oneByte(b);
    std::string back;
    ASSERT_TRUE(cp::utf8ToAnsi(cp::ansiToUtf8(all), back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(cp::ansiToUtf8("N\xF3mina"), "N\xC3\xB3mina");
    EXPECT_FALSE(cp::utf8ToAnsi("\xE6\x97\xA5", back));   // a character code page 1252 lacks
    EXPECT_FALSE(cp::utf8ToAnsi("\xC3", back));           // cut short
}

TEST(CodePageTest, WrongArgumentTypes) {
    const WrongTypeCase cases[] = {
        {"ISOEM", {num(1)}},
        {"ISANSI", {Value()}},
        {"CHARUPPER", {Value::logical(true)}},
    };
    for (const WrongTypeCase& c : cases) expectArgumentError(c);
}

}  // namespace

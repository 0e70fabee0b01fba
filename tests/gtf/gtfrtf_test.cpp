// GTF to RTF and back: the RTF text byte for byte, the RTF reader over the control's own output
// and damaged input, round trips, and the RTF read back by an outside reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "source/gtf/gtf.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_dir.h"


namespace {

using namespace std::string_literals;

// Builds an entry with width "0", so fontOf returns the height with the sign given here. Apart
// from bold, the flags keep their defaults.
gtf::FontEntry font(std::string face, std::string height, bool bold = false) {
    gtf::FontEntry e;
    e.face = std::move(face);
    e.height = std::move(height);
    e.width = "0";
    e.bold = bold;
    return e;
}

gtf::Document twoFontsTwoColours() {
    gtf::Document d;
    // Entries 1 and 3 share a face but differ in height, which tells apart sharing a face number
    // from merging whole entries. The negative height of entry 2 checks that the sign does not
    // reach the point size.
    d.fonts = {font("Arial", "15"), font("Times New Roman", "-20", true), font("Arial", "10")};
    using E = gtf::Element;
    // Colours hold red in the low byte: 255 is pure red and 16711680 (0xFF0000) is pure blue. The
    // middle line changes font and colour between two runs, and the last run has no break.
    d.body = {{E::Align, 1, "", false}, {E::Font, 1, "", false},  {E::Colour, 255, "", false}, {E::Text, 0, "T\xedtulo", true},
              {E::Align, 0, "", false}, {E::Font, 2, "", false},  {E::Text, 0, "a{b}\\", false},
              {E::Colour, 16711680, "", false}, {E::Font, 3, "", false}, {E::Text, 0, "azul", true},
              {E::Align, 2, "", false}, {E::Text, 0, "fin", false}};
    return d;
}

TEST(GtfRtf, WritesTheRtfTextByteForByte) {
    gtf::Document d;
    d.fonts = {font("Arial", "15")};
    using E = gtf::Element;
    d.body = {{E::Align, 0, "", false}, {E::Font, 1, "", false}, {E::Colour, 0, "", false}, {E::Text, 0, "ab", true},
              {E::Text, 0, "c\xe9", false}};
    // 15 x 0.75 = 11.25 is rounded to 11 points, written as 22 half-points. Font 1 becomes \f0
    // because RTF numbers here start at 0, while the empty first entry of the colour table makes
    // black \cf1. The break is a group of its own after the run.
    EXPECT_EQ(gtf::toRtf(d),
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
              "{\\info{\\title }{\\author }}{\\pard\\pard\\ql{\\f0\\fs22\\cf1 ab}{\\par}\r\n{\\f0\\fs22\\cf1 c\\'e9}}}");
}

TEST(GtfRtf, FontsOfOneFaceShareTheirNumber) {
    std::string rtf = gtf::toRtf(twoFontsTwoColours());
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New Roman;}}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\f0\\fs22\\cf1 T\\'edtulo}"), std::string::npos) << rtf;
    // The height of -20 counts as 20: 20 x 0.75 = 15 points, so \fs30.
    EXPECT_NE(rtf.find("{\\f1\\fs30\\b\\cf1 a\\{b\\}\\\\}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\f0\\fs16\\cf2 azul}"), std::string::npos) << rtf;   // 10 x 0.75 = 7.5 -> 8
    // Colours are listed in the order the body first uses them, red before blue, which is what
    // \cf1 and \cf2 above rely on.
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0;\\red0\\green0\\blue255;"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\pard\\qc{"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\qr{"), std::string::npos);
}

TEST(GtfRtf, ReadsWhatTheRichEditControlWrites) {
    // The s suffix on the last literal keeps the closing NUL in the string; a plain literal would
    // end there. The \panose group sits inside a font entry and must not become part of the face
    // name, nor may the \generator text reach the body.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Riched20 5.50.99.2070;}\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs30 Ca\\'f1a\\par\r\n"
        "\\pard\\cf2\\b0\\i\\f1\\fs20 dos\\par\r\n}\r\n\0"s;
    auto g = gtf::fromRtf(rtf);
    ASSERT_TRUE(g);
    auto doc = gtf::read(*g);
    ASSERT_TRUE(doc);
    // The last \par leaves a break at the end. The literal is split after \xf1 because the "a"
    // would otherwise be read as another hex digit.
    EXPECT_EQ(gtf::plainText(*doc), "Ca\xf1" "a\r\ndos\r\n");
    ASSERT_EQ(doc->fonts.size(), 2u);
    EXPECT_EQ(doc->fonts[0].face, "Arial");
    // \fs30 is 15 points, and 15 / 0.75 = 20. The width below is 20 x 0.44 = 8.80, the ratio that
    // fontOf takes as the default width.
    EXPECT_EQ(doc->fonts[0].height, "20");
    EXPECT_EQ(doc->fonts[0].width, "8.80");
    EXPECT_TRUE(doc->fonts[0].bold);
    EXPECT_EQ(doc->fonts[1].face, "Times New Roman");
    EXPECT_TRUE(doc->fonts[1].italic);
    EXPECT_FALSE(doc->fonts[1].bold);
    // The body starts with alignment 0 and colour 0, then the first text's codes.
    const std::string start = "\x11" "0\x05\x10" "0\x05\x11" "1\x05\x0f" "1\x05\x10" "255\x05" "Ca\xf1" "a\r\n"s;
    // The search finds the 7 that ends the font table together with the first alignment code;
    // adding 1 steps over the 7, so the comparison begins at the body.
    EXPECT_EQ(g->substr(g->find("\x07\x11") + 1, start.size()), start);
}

TEST(GtfRtf, NotRtfIsRefused) { EXPECT_FALSE(gtf::fromRtf("plain text")); }

TEST(GtfRtf, DamagedRtfReadsWithinBounds) {
    struct Case {
        const char* what;
        std::string rtf, plain, face;
        int64_t colour;
    };
    // A font number with no entry falls back to "system", and so does a face whose entry lacks its
    // semicolon. In the unmatched braces case the blank survives because it follows a brace; the
    // blank right after \pard only ends the control word. An escape cut off by the end of the
    // input stays as literal text.
    const Case cases[] = {
        {"no font table", "{\\rtf1\\pard hola}", "hola", "system", 0},
        {"\\f beyond the table", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f7 hola}", "hola", "system", 0},
        {"\\cf beyond the table", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red9\\green0\\blue0;}\\pard\\cf9 hola}", "hola", "Arial", 0},
        {"unmatched braces", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard}}} hola}", " hola", "Arial", 0},
        {"deep groups", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard" + std::string(40, '{') + "\\cf0 hola" + std::string(40, '}') + "}", "hola", "Arial", 0},
        {"a face without ;", "{\\rtf1{\\fonttbl{\\f0 Arial}}\\pard hola}", "hola", "system", 0},
        {"a cut escape", "{\\rtf1\\pard hola\\'e", "hola\\'e", "system", 0},
        {"no \\pard", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}hola}", "hola", "Arial", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = gtf::fromRtf(c.rtf);
        ASSERT_TRUE(g);
        auto doc = gtf::read(*g);
        ASSERT_TRUE(doc);
        EXPECT_EQ(gtf::plainText(*doc), c.plain);
        ASSERT_FALSE(doc->fonts.empty());
        // The first entry of the resulting table is the font the text uses, even when the RTF had
        // no usable font table.
        EXPECT_EQ(doc->fonts[0].face, c.face);
    }
}

// The format of each run (face, size, flags, colour, alignment of its line) in order.
std::string formats(const gtf::Document& d) {
    std::string out;
    // Codes stay in force until the next one of their kind, so these values carry over from run to
    // run. Font number 0 stands for no font chosen yet.
    int64_t align = 0, number = 0, colour = 0;
    for (const gtf::Element& e : d.body) {
        if (e.kind == gtf::Element::Align) align = e.value;
        if (e.kind == gtf::Element::Font) number = e.value;
        if (e.kind == gtf::Element::Colour) colour = e.value;
        if (e.kind != gtf::Element::Text) continue;
        gtf::FontSpec f = gtf::fontOf(d.font(number));
        // The sign is dropped because the two sides differ in it: entries read from RTF carry the
        // default width, which makes fontOf answer a negative height. A newline closes a run with
        // a hard break, a semicolon one without.
        out += e.text + "|" + f.face + "|" + std::to_string(std::abs(f.height)) + "|" + (f.bold ? "b" : "") +
               "|" + std::to_string(colour) + "|" + std::to_string(align) + (e.hardBreak ? "\n" : ";");
    }
    return out;
}

TEST(GtfRtf, RoundTripsKeepFontsColoursAndAlignment) {
    gtf::Document d = twoFontsTwoColours();
    // Heights that survive points: 15 -> 22 half-points -> 15; 20 -> 30 -> 20; 10 -> 16 -> 11.
    auto back = gtf::fromRtf(gtf::toRtf(d));
    ASSERT_TRUE(back);
    auto again = gtf::read(*back);
    ASSERT_TRUE(again);
    // The third font comes back as 11, not 10, since 8 points / 0.75 = 10.67. The last run has no
    // codes for font or colour of its own and still keeps those of "azul".
    EXPECT_EQ(formats(*again), "T\xedtulo|Arial|15||255|1\na{b}\\|Times New Roman|20|b|255|0;azul|Arial|11||16711680|0\n"
                               "fin|Arial|11||16711680|2;");
    EXPECT_EQ(gtf::plainText(*again), gtf::plainText(d));
}

TEST(GtfRtf, PlainTextRoundTrips) {
    // Covers no text at all, breaks with nothing before them, a break at the end, and the
    // characters that RTF escapes.
    const std::string texts[] = {"", "a", "uno\r\ndos", "\r\n\r\nx\r\n", "acci\xf3n {llave} \\ barra"};
    for (const std::string& t : texts) {
        auto doc = gtf::read(gtf::fromText(t, 0, font("Arial", "15"), 0));
        ASSERT_TRUE(doc);
        EXPECT_EQ(gtf::plainText(*doc), t);
        auto back = gtf::read(*gtf::fromRtf(gtf::toRtf(*doc)));
        ASSERT_TRUE(back);
        EXPECT_EQ(gtf::plainText(*back), t);
    }
}

TEST(GtfRtf, AnOutsideReaderReadsOurRtf) {
    std::string version;
    // Only the success of the command matters; the version text is not looked at.
    if (!testsupport::commandOutput("unrtf --version", version)) GTEST_SKIP() << "unrtf is not installed";
    std::filesystem::path file = testsupport::scratchDir() / "texto.rtf";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the reader is started.
    std::ofstream(file, std::ios::binary) << gtf::toRtf(twoFontsTwoColours());
    std::string out;
    ASSERT_TRUE(testsupport::commandOutput("unrtf --text '" + file.string() + "'", out));
    // The reader prints a comment block first, ended by a line of dashes; then the text in
    // code page 1252, one paragraph a line.
    size_t rule = out.rfind("-----------------");
    ASSERT_NE(rule, std::string::npos) << out;
    std::string body = out.substr(out.find('\n', rule) + 1);
    std::string expected = gtf::plainText(twoFontsTwoColours());
    // plainText breaks lines with CR LF, and the reader's output need not. Removing CR from both
    // sides leaves LF alone to compare.
    std::erase(expected, '\r');
    std::erase(body, '\r');
    while (!body.empty() && body.front() == '\n') body.erase(0, 1);
    while (!body.empty() && body.back() == '\n') body.pop_back();
    EXPECT_EQ(body, expected);
}

}  // namespace

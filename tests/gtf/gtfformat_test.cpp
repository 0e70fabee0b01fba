// The GTF format byte for byte: header, font entries, codes, runs, the format tests and the RTF
// escapes; readers given damaged texts.
#include <gtest/gtest.h>

#include <string>

#include "source/gtf/gtf.h"

namespace {

using namespace std::string_literals;

// "GTF" 5 "1" 7, one Arial entry of height 15 and width 0, 7.
const std::string kHeader = "GTF\x05" "1\x07" "Arial\x05" "15\x05" "0\x05" "0\x05" "0\x05" "0\x05" "0\x05\x07";

// Matches the single entry spelled out in kHeader. The size fields are decimal texts, and the four
// style flags keep their defaults, which kHeader shows as the four "0" fields after the width.
gtf::FontEntry arial() {
    gtf::FontEntry e;
    e.face = "Arial";
    e.height = "15";
    e.width = "0";
    return e;
}

TEST(GtfFormat, PlainTextInOneFontIsWrittenByteForByte) {
    // After the header come byte 17 with the alignment, byte 15 with the font number and byte 16
    // with the colour, each number closed by a 5; then the text and a final 7. Font numbers count
    // from 1, so the only entry is "1".
    EXPECT_EQ(gtf::fromText("ab", 0, arial(), 0), kHeader + "\x11" "0\x05\x0f" "1\x05\x10" "0\x05" "ab\x07");
    // An empty text: the three codes only.
    EXPECT_EQ(gtf::fromText("", 2, arial(), 255), kHeader + "\x11" "2\x05\x0f" "1\x05\x10" "255\x05\x07");
}

TEST(GtfFormat, AGtfTextComesBackUnchanged) {
    // The second call passes another alignment and a blank font entry. Neither may leak into the
    // result: text that is already GTF is handed back whole, not wrapped a second time.
    std::string g = gtf::fromText("x\r\ny", 1, arial(), 0);
    EXPECT_EQ(gtf::fromText(g, 0, gtf::FontEntry(), 0), g);
}

TEST(GtfFormat, ControlBytesInsideAWrittenTextBecomeBlanks) {
    // The literals are split because a hex escape takes every hex digit that follows: "\x05b"
    // would be the single byte 0x5b. Bytes 5, 7 and 15 delimit the format, so text holding them
    // could not be read back unless they were replaced.
    std::string g = gtf::fromText("a\x05" "b\x07" "c\x0f" "d", 0, arial(), 0);
    auto doc = gtf::read(g);
    ASSERT_TRUE(doc);
    EXPECT_EQ(gtf::plainText(*doc), "a b c d");
}

TEST(GtfFormat, FormatTests) {
    struct Case {
        std::string text;
        bool gtf, rtf;
    };
    // GTF needs all four bytes, the 5 included, at the very start. The RTF test ignores case and
    // does not insist on the opening brace, but letters further into the text do not count.
    const Case cases[] = {
        {"GTF\x05" "1\x07", true, false}, {"GTF", false, false},           {"GTX\x05", false, false},
        {"xGTF\x05", false, false},       {"{\\rtf1 x}", false, true},      {"RTF text", false, true},
        {"rTf", false, true},             {"rt", false, false},             {"plain \\RTF", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gtf::isGtf(c.text), c.gtf);
        EXPECT_EQ(gtf::isRtf(c.text), c.rtf);
    }
}

TEST(GtfFormat, RtfEscapes) {
    struct Case {
        std::string plain, coded;
    };
    // The third case marks a boundary: "~" (0x7e) passes as it is, while 0x7f is already written
    // as a hex escape. Braces and the backslash get a backslash instead of a hex code.
    const Case cases[] = {
        {"\xe9", "\\'e9"}, {"a{b}c\\", "a\\{b\\}c\\\\"}, {"~\x7f", "~\\'7f"}, {"Ni\xf1o \xc1", "Ni\\'f1o \\'c1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gtf::codeText(c.plain), c.coded);
        EXPECT_EQ(gtf::decodeText(c.coded), c.plain);
    }
    // Kept out of the table because it holds in one direction only: codeText writes lower-case
    // digits, while decodeText takes both cases.
    EXPECT_EQ(gtf::decodeText("\\'E9"), "\xe9");
    // Any other backslash stays; a cut escape stays as it is.
    EXPECT_EQ(gtf::decodeText("\\b \\'e"), "\\b \\'e");
}

TEST(GtfFormat, DefaultWidthComparesTwoDecimalTexts) {
    struct Case {
        std::string height, width;
        int fontHeight, fontWidth;
    };
    // A width of 0.44 times the height marks the default: 15 x 0.44 = 6.60 and 11 x 0.44 = 4.84
    // give a negative height and width 0. "6.6" counts as equal to "6.60", so the values are
    // compared, not the spelling. Other pairs pass through unchanged.
    const Case cases[] = {{"15", "6.60", -15, 0}, {"15", "6.6", -15, 0}, {"15", "6", 15, 6}, {"11", "4.84", -11, 0},
                          {"-13", "0", -13, 0},    {"14", "0", 14, 0}};
    for (const Case& c : cases) {
        gtf::FontEntry e;
        e.height = c.height;
        e.width = c.width;
        gtf::FontSpec f = gtf::fontOf(e);
        EXPECT_EQ(f.height, c.fontHeight) << c.height << "/" << c.width;
        EXPECT_EQ(f.width, c.fontWidth) << c.height << "/" << c.width;
    }
}

TEST(GtfFormat, ReadsFontsCodesRunsAndBreaks) {
    // The flags after the width run bold, italic, underline, strike-out. The two entries set
    // alternate flags, so a swapped pair would show up in the checks below.
    std::string g = "GTF\x05" "1\x07" "Arial\x05" "15\x05" "6.60\x05" "1\x05" "0\x05" "1\x05" "0\x05"
                    "Courier New\x05" "-13\x05" "7\x05" "0\x05" "1\x05" "0\x05" "1\x05\x07"
                    "\x11" "1\x05\x0f" "1\x05\x10" "255\x05" "ab\r\n\x0f" "2\x05" "cd\x10" "65280\x05" "e\x07";
    auto doc = gtf::read(g);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->fonts.size(), 2u);
    EXPECT_EQ(doc->fonts[0].face, "Arial");
    EXPECT_TRUE(doc->fonts[0].bold);
    EXPECT_TRUE(doc->fonts[0].underline);
    EXPECT_EQ(doc->fonts[1].face, "Courier New");
    EXPECT_EQ(doc->fonts[1].height, "-13");
    EXPECT_TRUE(doc->fonts[1].italic);
    EXPECT_TRUE(doc->fonts[1].strikeOut);
    using K = gtf::Element;
    // Three opening codes, "ab", the change to font 2, "cd", the colour change and "e" make eight
    // elements.
    ASSERT_EQ(doc->body.size(), 8u);
    EXPECT_EQ(doc->body[0].kind, K::Align);
    EXPECT_EQ(doc->body[0].value, 1);
    EXPECT_EQ(doc->body[2].value, 255);
    EXPECT_EQ(doc->body[3].text, "ab");
    // The CR LF is not part of the run's text; it survives only as this flag, from which plainText
    // writes it back.
    EXPECT_TRUE(doc->body[3].hardBreak);
    EXPECT_EQ(doc->body[4].kind, K::Font);
    EXPECT_EQ(doc->body[5].text, "cd");
    EXPECT_FALSE(doc->body[5].hardBreak);
    EXPECT_EQ(gtf::plainText(*doc), "ab\r\ncde");
}

TEST(GtfFormat, TheLastLineHasNoBreak) {
    auto doc = gtf::read(gtf::fromText("one\r\ntwo", 0, arial(), 0));
    ASSERT_TRUE(doc);
    EXPECT_EQ(gtf::plainText(*doc), "one\r\ntwo");
}

TEST(GtfFormat, DamagedTextsReadWithinBounds) {
    struct Case {
        const char* what;
        std::string body;   // after the header
        std::string plain;
    };
    // A delimiter that does not complete a code turns into one blank and the characters around it
    // stay as text. In the fifth case byte 16 has no number and becomes the blank, while the 17
    // after it starts a valid code and vanishes. The final 7 is optional.
    const Case cases[] = {
        {"a byte 5 with no code", "ab\x05" "cd\x07", "ab cd"},
        {"a code byte with no 5", "ab\x0f" "12", "ab 12"},
        {"no final 7", "\x0f" "1\x05" "abc", "abc"},
        {"a 7 inside the text", "ab\x07" "cd\x07", "ab cd"},
        {"a stray 16 before a code", "x\x10\x11" "0\x05" "y\x07", "x y"},
        {"a lone CR", "a\rb\x07", "a\rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = gtf::read(kHeader + c.body);
        ASSERT_TRUE(doc);
        EXPECT_EQ(gtf::plainText(*doc), c.plain);
    }
    // A header cut short and a font table cut short read as empty.
    auto cut = gtf::read("GTF\x05" "1");
    // Damage after the four-byte mark still gives a document; only a text without the mark gives
    // none.
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->fonts.empty());
    auto entry = gtf::read("GTF\x05" "1\x07" "Arial\x05" "15\x05");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->fonts.empty());
    EXPECT_FALSE(gtf::read("not gtf"));
}

TEST(GtfFormat, AFontNumberBeyondTheTableIsTheSystemFont) {
    // The second 7 directly after the first closes a font table with no entries.
    auto doc = gtf::read("GTF\x05" "1\x07\x07\x0f" "3\x05" "ab\x07"s);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->font(3).face, "system");
    // Numbers count from 1, so 0 has no entry either and takes the same fallback as 3.
    EXPECT_EQ(doc->font(0).face, "system");
    std::string rtf = gtf::toRtf(*doc);
    EXPECT_NE(rtf.find("{\\f0\\fnil system;}"), std::string::npos) << rtf;
}

}  // namespace

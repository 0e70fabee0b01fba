// Value and text conversions, blank values, colours as code, bits and hexadecimal text.
#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;

namespace {

class ValueTextTest : public LibTextTest {
protected:
    // The tests below read and write dates in this format, so "01-02-2024" is the first of
    // February.
    void SetUp() override {
        settings().dateFormat = "dd-mm-yyyy";
        settings().century = true;
        settings().epoch = 1950;
    }
};

TEST_F(ValueTextTest, CValToCharOfEveryType) {
    struct Case { const char* name; Value v; const char* text; };
    // A date with time is counted in milliseconds, at 86400000 to the day. 3723004 is 1 h
    // (3600000) + 2 min (120000) + 3 s (3000) + 4 ms. With a day part of zero just the time is
    // written. Blocks, arrays and hashes give fixed marks instead of their content.
    const Case cases[] = {
        {"text", S("abc"), "abc"},
        {"number", N(42), "42"},
        {"decimals", Value::fromLiteral("1.50"), "1.50"},
        {"date", Date(2024, 2, 1), "01-02-2024"},
        {"datetime", Value::dateTime(julianFromYMD(2024, 2, 1) * 86400000 + 3723004), "01-02-2024 01:02:03.004"},
        {"time_only", Value::dateTime(3723004), "01:02:03.004"},
        {"true", L(true), ".T."},
        {"false", L(false), ".F."},
        {"block", nativeBlock([](Frame&) { return Value(); }), "{|| ... }"},
        {"array", Value::array(2), "{ ... }"},
        {"hash", Value::hash(), "{=>}"},
        {"nil", Value(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call("CVALTOCHAR", {c.v}).str(), c.text);
    }
}

TEST_F(ValueTextTest, CValToStrByPictureOrTemplate) {
    const Value d = Date(2024, 2, 1);
    struct Case { Value v; Value picture; Value flag; const char* text; };
    // The case of a date template carries over to month names: "mmmm" gives February and "MMMM"
    // gives FEBRUARY. An "hh" brings in the whole time, which is zero for a plain date. Nil gives
    // "nil" whatever the picture, and a block given as the picture is evaluated for it.
    const Case cases[] = {
        {Value(), S("@!"), Value(), "nil"},
        {Value::fromLiteral("1234.50"), S(""), S("E"), "1234,50"},
        {Value::fromLiteral("1234.50"), Value(), Value(), "1234.50"},
        {d, S("dd mmmm yyyy"), Value(), "01 February 2024"},
        {d, S("DD MMMM YYYY"), Value(), "01 FEBRUARY 2024"},
        {d, S("dd-mmm-yy"), Value(), "01-Feb-24"},
        {d, S("yyyy/mm/dd hh"), Value(), "2024/02/01 00:00:00"},
        {d, S("@E"), Value(), "01/02/2024"},
        {S("abc"), S("@!"), Value(), "ABC"},
        {S("abc"), nativeBlock([](Frame&) { return S("@!"); }), Value(), "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(call("CVALTOSTR", {c.v, c.picture, c.flag}).str(), c.text);
    }
    expectArgError("CVALTOSTR", {S("x"), N(1)}, 1099);
}

TEST_F(ValueTextTest, UCharToValWithAndWithoutAType) {
    struct Case { const char* text; Value type; Value value; const char* typeOut; };
    // The comma is dropped as a thousands mark before the percent sign divides by 100, so "12,5%"
    // becomes 125 and then 1.25. Leading zeros keep "007" a text. In "02/13/2024" 13 cannot be a
    // month, so it is read as month first. The type may come as a letter in either case or as a
    // sample value, as in N(0).
    const Case cases[] = {
        {"12,5%", Value(), Value::number(1.25, 2), "N"},
        {"  42 ", Value(), N(42), "N"},
        {"007", Value(), S("007"), "C"},
        {"Verdadero", S("L"), L(true), "L"},
        {"no", Value(), L(false), "L"},
        {"yes", Value(), L(true), "L"},
        {"01-02-2024", Value(), Date(2024, 2, 1), "D"},
        {"02/13/2024", Value(), Date(2024, 2, 13), "D"},
        {"hello", Value(), S("hello"), "C"},
        {" hello ", S("m"), S("hello"), "C"},
        {"1,234.5", S("N"), Value::fromLiteral("1234.5"), "N"},
        {"50%", N(0), Value::number(0.5, 2), "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cell carries the wanted type in and the type letter found out. The call overwrites
        // it, so each case gets a new one.
        Ref<Cell> type = rt::make<Cell>(c.type);
        Value r = call("UCHARTOVAL", {S(c.text), Value::byRef(type.get())});
        EXPECT_EQ(r.typeLetter(), c.value.typeLetter());
        EXPECT_EQ(r.debugText(), c.value.debugText());
        EXPECT_EQ(type->value.str(), c.typeOut);
    }
    Ref<Cell> type = rt::make<Cell>();
    // A value that is not text comes back as it is, and the cell still receives its type letter.
    EXPECT_EQ(call("UCHARTOVAL", {N(7), Value::byRef(type.get())}).asInt64(), 7);
    EXPECT_EQ(type->value.str(), "N");
}

TEST_F(ValueTextTest, BlankValuesAndFirstNonNil) {
    Value blankText = call("UVALBLANK", {S("abc")});
    EXPECT_EQ(blankText.str(), "   ");
    Value blankNumber = call("UVALBLANK", {Value::fromLiteral("12.50")});
    EXPECT_EQ(blankNumber.asDouble(), 0);
    // The blank number keeps the shape of "12.50", five characters with two decimals, so it takes
    // up the same room when shown.
    EXPECT_EQ(blankNumber.width(), 5);
    EXPECT_EQ(blankNumber.decimals(), 2);
    EXPECT_FALSE(call("UVALBLANK", {L(true)}).asLogical());
    EXPECT_EQ(call("UVALBLANK", {Date(2024, 1, 1)}).julian(), 0);
    EXPECT_TRUE(call("UVALBLANK", {Value::array(1)}).isNil());

    EXPECT_EQ(call("IFNIL", {Value(), N(2), N(3)}).asInt64(), 2);
    // A single array is searched as if its elements were the arguments.
    EXPECT_EQ(call("IFNIL", {Value::array({Value(), S("x")})}).str(), "x");
    EXPECT_TRUE(call("IFNIL", {Value(), Value()}).isNil());
    EXPECT_TRUE(call("IFNIL").isNil());

    // Tab, CR, LF and 0x1A pass as text, while 0x01 marks binary data. After 200 plain characters
    // the same byte goes unnoticed, so the check looks at the beginning of the text and not at its
    // whole length.
    EXPECT_FALSE(call("ISBINARYDATA", {S("plain\ttext\r\n\x1a")}).asLogical());
    EXPECT_TRUE(call("ISBINARYDATA", {S("bin\x01")}).asLogical());
    EXPECT_FALSE(call("ISBINARYDATA", {S((std::string(200, 'a') + "\x01").c_str())}).asLogical());
    EXPECT_FALSE(call("ISBINARYDATA", {N(1)}).asLogical());
    EXPECT_EQ(call("WHEELSCROLL").asInt64(), 1);
}

// A text already as long as n comes back unchanged; the comparison also keeps the unsigned
// subtraction from wrapping round.
std::string padded(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }

TEST_F(ValueTextTest, ColorsAsCode) {
    // The code is laid out in columns: a step takes 8 characters, the first colour 23 with its
    // comma and the last one 22. The expected texts are built from the same widths.
    const std::string two = "{ " + padded("CLR_HRED,", 23) + padded("CLR_YELLOW", 22) + " }";
    const std::string three = "{ " + padded("0.5,", 8) + padded("CLR_HRED,", 23) + padded("CLR_YELLOW", 22) + " }";
    const std::string stepRed = "{ " + padded("1,", 8) + padded("CLR_HRED,", 23) + padded("CLR_HRED", 22) + " }";
    const std::string stepYellow = "{ " + padded("1,", 8) + padded("CLR_YELLOW,", 23) + padded("CLR_YELLOW", 22) + " }";
    struct Case { const char* name; Value v; std::string code; };
    // Red is the low byte, so 1 + 2 * 256 + 3 * 65536 is RGB 1, 2, 3. A block is tried with false
    // and with true: one colour for both gives a plain block, two give the If form. In the last
    // case false yields 0, whose code is empty, hence the empty branch.
    const Case cases[] = {
        {"empty", N(0), ""},
        {"named", N(255), "CLR_HRED"},
        {"first_match", N(12632256), "CLR_HGRAY"},
        {"rgb", N(1 + 2 * 256 + 3 * 65536), "RGB(   1,   2,   3 )"},
        {"one", Value::array({N(255)}), "{ CLR_HRED }"},
        {"two", Value::array({N(255), N(65535)}), two},
        {"three", Value::array({Value::fromLiteral("0.50"), N(255), N(65535)}), three},
        {"gradient", Value::array({Value::array({N(1), N(255), N(255)}), Value::array({N(1), N(65535), N(65535)})}),
         "{ ;\r\n   " + stepRed + ", ;\r\n   " + stepYellow + "  ;\r\n}"},
        {"same_block", nativeBlock([](Frame&) { return N(255); }), "{ || CLR_HRED }"},
        {"switch_block", nativeBlock([](Frame& f) { return f.arg(1).asLogical() ? N(255) : N(0); }),
         "{ | lInvert | If( ! lInvert, ;\r\n   ,;\r\n   CLR_HRED ;\r\n) }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call("CCLRTOCODE", {c.v}).str(), c.code);
    }
    // The amounts apply to the low, middle and high byte in turn, and each byte is held within 0
    // to 255: 0x30 + 1 is 0x31, 0x20 - 100 stops at 0, and nil leaves 0x10 alone.
    EXPECT_EQ(call("NRGBADD", {N(0x102030), N(1), N(-100), Value()}).asInt64(), 0x100031);
    EXPECT_EQ(call("NRGBADD", {N(0xFFFFFF), N(10), N(0), N(0)}).asInt64(), 0xFFFFFF);
    // NRGBRESET replaces bytes instead of adding to them: nil keeps 0x30, 300 is cut to 0xFF, and
    // 5 becomes the high byte.
    EXPECT_EQ(call("NRGBRESET", {N(0x102030), Value(), N(300), N(5)}).asInt64(), 0x05FF30);
    expectArgError("NRGBADD", {S("x")}, 1099);
}

TEST_F(ValueTextTest, BitsWordsBytesAndHex) {
    struct Case { const char* fn; std::vector<Value> args; int64_t expected; };
    // NOR and NAND are plain bitwise or and and, without negation: 7 and 12 share just bit 4. With
    // no arguments they give the neutral value, 0 and -1. Words come back as signed 16-bit
    // numbers, so 65535 reads as -1.
    const std::vector<Case> cases = {
        {"NOR", {N(1), N(2), N(4)}, 7},
        {"NOR", {}, 0},
        {"NAND", {N(7), N(12)}, 4},
        {"NAND", {}, -1},
        {"NXOR", {N(5), N(3)}, 6},
        {"NNOT", {N(0)}, -1},
        {"NLOWORD", {N(65535)}, -1},
        {"NLOWORD", {N(0x12345678)}, 0x5678},
        {"NHIWORD", {N(0x12345678)}, 0x1234},
        {"NHIWORD", {N(0xFFFF0000)}, -1},
        {"NLOBYTE", {N(0x1234)}, 0x34},
        {"NHIBYTE", {N(0x1234)}, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        EXPECT_EQ(runtime().call(c.fn, std::span<const Value>(c.args)).asInt64(), c.expected);
    }
    // LAND tells whether the arguments share a set bit: 6 and 2 share bit 2, 4 and 2 share none.
    EXPECT_TRUE(call("LAND", {N(6), N(2)}).asLogical());
    EXPECT_FALSE(call("LAND", {N(4), N(2)}).asLogical());
    EXPECT_EQ(call("I2HEX", {N(255)}).str(), "00FF");
    // I2HEX writes four digits from the low 16 bits, so the leading 1 of 0x12345 is lost. L2HEX
    // writes eight from the low 32 bits, which turns -1 into eight F's.
    EXPECT_EQ(call("I2HEX", {N(0x12345)}).str(), "2345");
    EXPECT_EQ(call("L2HEX", {N(65536)}).str(), "00010000");
    EXPECT_EQ(call("L2HEX", {N(-1)}).str(), "FFFFFFFF");
    expectArgError("NOR", {N(1), S("2")}, 1099);
    expectArgError("I2HEX", {S("2")}, 1099);
    expectArgError("NLOWORD", {Value()}, 1099);
}

}  // namespace

// TRANSFORM by picture for every type, and the template rules the edit field relies on.
#include "runtime/lib/picture.h"
#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;

namespace {

// Covers both directions of a picture: a value turned into text by TRANSFORM, and typed text
// checked and turned back into a value as an edit field needs. TRANSFORM is called by name through
// the runtime, while parse, editMask, editBuffer, acceptChar and untransform are called directly.
// parse comes first in the direct tests, since the others work on its result. Date results depend
// on the SET date format, century and epoch, which SetUp fixes for each test.
class PictureTest : public LibTextTest {
protected:
    void SetUp() override {
        settings().dateFormat = "dd-mm-yyyy";
        settings().century = true;
        // Two-digit years fall in 1950 to 2049, so "24" reads as 2024.
        settings().epoch = 1950;
    }
};

// A value made from its source text keeps the decimals written there: "12.50" has two, and
// DefaultEditTemplates relies on it.
Value pictureLit(const char* text) { return Value::fromLiteral(text); }

struct Case {
    Value value;
    const char* picture;
    const char* expected;
};

void expectTransforms(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Names the failing row, as all rows share the one check below.
        SCOPED_TRACE(std::string(c.picture) + " -> [" + c.expected + "]");
        Value r = runtime().call("TRANSFORM", {c.value, S(c.picture)});
        EXPECT_EQ(r.str(), c.expected);
    }
}

TEST_F(PictureTest, Numbers) {
    // A number that does not fit turns its digit places into asterisks. The sign needs a place as
    // well, so -0.5 in "9.99" gives "*.**". The texts CR and DB are added after the template's
    // width, and so is the closing parenthesis. 2.675 must round to 2.68 although its binary value
    // lies slightly below that half.
    expectTransforms({
        {pictureLit("1234.5"), "9,999.99", "1,234.50"},
        {pictureLit("1234.5"), "@E 9,999.99", "1.234,50"},
        {pictureLit("1234567.891"), "999,999,999.99", "  1,234,567.89"},
        {pictureLit("1234567.891"), "@E 999,999,999.99", "  1.234.567,89"},
        {pictureLit("12.5"), "9,999.99", "   12.50"},
        {pictureLit("12.5"), "@B 9,999.99", "12.50   "},
        {N(0), "@Z 9,999.99", "        "},
        {pictureLit("0.5"), "999.99", "  0.50"},
        {pictureLit("-12.5"), "999.99", "-12.50"},
        {pictureLit("-1234"), "99,999", "-1,234"},
        {pictureLit("-12"), "99,999", "   -12"},
        {pictureLit("-12.5"), "@( 999.99", "(12.50)"},
        {pictureLit("-12.5"), "@X 999.99", " 12.50 DB"},
        {N(5), "@C 999", "  5 CR"},
        {N(12345), "999", "***"},
        {pictureLit("-0.5"), "9.99", "*.**"},
        {N(42), "$9999", "$  42"},
        {N(42), "***99", "***42"},
        {pictureLit("2.675"), "9.99", "2.68"},
        {pictureLit("1234.5"), "999999999999.999999", "        1234.500000"},
        {pictureLit("1234.56"), "@E", "1234,56"},
        {pictureLit("1234.56"), "", "1234.56"},
        {N(5), "", "         5"},
        {N(5), "@B", "5         "},
        {N(1234), "@R 9-999", "1-234"},
    });
}

TEST_F(PictureTest, Text) {
    // With @R the template's other characters are inserted, without it they replace the character
    // at their place. So "01022024" in "##-##-####" loses its third and sixth characters and gives
    // "01-22-24", padded with two blanks. Text longer than the template is cut.
    expectTransforms({
        {S("abc"), "@!", "ABC"},
        {S("abc"), "", "abc"},
        {S("abcdef"), "@R XX-XX", "ab-cd"},
        {S("123"), "@R 999-999", "123-   "},
        {S("01022024"), "@R 99/99/9999", "01/02/2024"},
        {S("01-02-2024"), "@ ##-##-####", "01-02-2024"},
        {S("01022024"), "##-##-####", "01-22-24  "},
        {S("hello world"), "@K!S40", "HELLO WORLD"},
        {S("hello"), "@K! XXXXXXX", "HELLO  "},
        {S("abc"), "@BK", "abc"},
        {S("abc"), "!XX", "Abc"},
        {S("abcdef"), "XXX", "abc"},
        {Value::memo("memo"), "@!", "MEMO"},
    });
}

TEST_F(PictureTest, LogicalsAndDates) {
    // The time 47109000 is in milliseconds: 13 hours are 46800000, 5 minutes 300000 and 9 seconds
    // 9000. An empty date keeps its separators under @D but is all blanks under @Z.
    expectTransforms({
        {L(true), "", "T"},
        {L(false), "L", "F"},
        {L(true), "Y", "Y"},
        {L(false), "@R Y", "N"},
        {L(true), "[L]", "[T]"},
        {Date(2024, 2, 1), "", "01-02-2024"},
        {Date(2024, 2, 1), "@D", "01-02-2024"},
        {Date(2024, 2, 1), "@E", "01/02/2024"},
        {Date(2024, 2, 1), "99/99/9999", "01/02/2024"},
        {Value::date(0), "@D", "  -  -    "},
        {Value::date(0), "@Z", "          "},
        {Value::dateTime(julianFromYMD(2024, 2, 1) * 86400000 + 47109000), "@T", "01-02-2024 13:05:09.000"},
        {Value::dateTime(julianFromYMD(2024, 2, 1) * 86400000 + 47109000), "@D", "01-02-2024"},
    });
    // With the month first in SET DATE, @E still puts the day first, while @D follows the setting.
    settings().dateFormat = "mm/dd/yy";
    settings().century = false;
    expectTransforms({
        {Date(2024, 2, 1), "@E", "01/02/24"},
        {Date(2024, 2, 1), "@D", "02/01/24"},
    });
}

TEST_F(PictureTest, WrongTypesRaiseArgumentErrors) {
    expectArgError("TRANSFORM", {Value::array(1), S("")}, 1122);
    expectArgError("TRANSFORM", {S("x"), N(5)}, 1122);
    // NIL has no picture form and raises the error, unlike QQOUT, which prints it as "NIL".
    expectArgError("TRANSFORM", {Value(), S("@!")}, 1122);
}

TEST_F(PictureTest, ParseSplitsFunctionsScrollWidthAndTemplate) {
    // The first blank ends the functions. Their letters are raised to upper case, and S with its
    // digits is taken out into scrollWidth.
    picture::Picture p = picture::parse("@k!S40 XXX");
    EXPECT_EQ(p.functions, "K!");
    EXPECT_EQ(p.scrollWidth, 40);
    EXPECT_EQ(p.mask, "XXX");
    p = picture::parse("@ ##-##-####");
    EXPECT_EQ(p.functions, "");
    // The "@" followed at once by a blank gives no functions, and the template starts after that
    // blank.
    EXPECT_EQ(p.mask, "##-##-####");
    p = picture::parse("999.99");
    EXPECT_EQ(p.functions, "");
    EXPECT_EQ(p.mask, "999.99");
    EXPECT_TRUE(picture::parse("@BK").has('B'));
}

TEST_F(PictureTest, DefaultEditTemplates) {
    picture::Picture none = picture::parse("");
    EXPECT_EQ(picture::editMask(pictureLit("12.50"), none), "99.99");
    // The default date template is the SET format with a 9 for each digit, and @E replaces its
    // dashes with slashes.
    EXPECT_EQ(picture::editMask(Date(2024, 2, 1), none), "99-99-9999");
    EXPECT_EQ(picture::editMask(Date(2024, 2, 1), picture::parse("@E")), "99/99/9999");
    EXPECT_EQ(picture::editMask(S("abc"), none), "XXX");
    EXPECT_EQ(picture::editMask(L(true), none), "L");
    EXPECT_EQ(picture::editMask(S("abc"), picture::parse("@! 999")), "999");
    EXPECT_EQ(picture::editBuffer(pictureLit("1234.5"), picture::parse("@B 9,999.99")), "1,234.50");
    EXPECT_EQ(picture::editBuffer(S("ab"), picture::parse("@!")), "AB");
}

TEST_F(PictureTest, TemplatePositionsAcceptTheirCharacters) {
    struct Case { char typed; char mask; char type; const char* picture; char stored; };
    // A stored value of 0 means the key is refused. Otherwise it is the character to keep, which
    // may differ from the one typed: "a" at "!" is kept as "A". The type matters too, since "-" is
    // taken at a "9" in a number.
    const Case cases[] = {
        {'a', '9', 'C', "", 0},    {'5', '9', 'C', "", '5'},  {'a', 'A', 'C', "", 'a'},
        {'1', 'A', 'C', "", 0},    {'a', 'N', 'C', "", 'a'},  {'-', 'N', 'C', "", 0},
        {'a', '!', 'C', "", 'A'},  {'a', 'X', 'C', "@!", 'A'}, {'1', 'X', 'C', "@A", 0},
        {' ', '#', 'C', "", ' '},  {'1', '-', 'C', "", 0},
        {'y', 'L', 'L', "", 'Y'},  {'t', 'Y', 'L', "", 0},    {'n', 'Y', 'L', "", 'N'},
        {'x', '9', 'D', "", 0},    {'3', '9', 'D', "", '3'},
        {'-', '9', 'N', "", '-'},  {'a', '9', 'N', "", 0},    {'7', '.', 'N', "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.typed) + " at " + std::string(1, c.mask) + " type " + c.type);
        EXPECT_EQ(picture::acceptChar(c.typed, c.mask, c.type, picture::parse(c.picture)), c.stored);
    }
    // Fixed characters of the template are not places to type in.
    EXPECT_FALSE(picture::isEditable('-', 'C'));
    EXPECT_TRUE(picture::isEditable('9', 'N'));
    EXPECT_FALSE(picture::isEditable(',', 'N'));
}

TEST_F(PictureTest, BuffersReadBackIntoValues) {
    struct NumberCase { const char* buffer; const char* picture; double value; int decimals; };
    const NumberCase numbers[] = {
        {"1,234.50", "9,999.99", 1234.5, 2},
        {"1.234,50", "@E 9,999.99", 1234.5, 2},
        {"-12.50", "999.99", -12.5, 2},
        {"(12.50)", "@( 999.99", -12.5, 2},
        {"  42", "9999", 42, 0},
        {"  12.5", "", 12.5, 1},
        {"12,5", "@E", 12.5, 1},
    };
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(c.buffer);
        Value v = picture::untransform(c.buffer, picture::parse(c.picture), 'N');
        EXPECT_DOUBLE_EQ(v.asDouble(), c.value);
        // The decimals come from the text read: "12,5" under @E has one and "  42" has none.
        EXPECT_EQ(v.decimals(), c.decimals);
    }
    // Under @R the dash belongs to the picture and is removed. Without @R, as in the next check,
    // it is part of the value.
    EXPECT_EQ(picture::untransform("123-456", picture::parse("@R 999-999"), 'C').str(), "123456");
    EXPECT_EQ(picture::untransform("123-456", picture::parse("999-999"), 'C').str(), "123-456");
    EXPECT_EQ(picture::untransform("01-02-2024", picture::parse(""), 'D').julian(), julianFromYMD(2024, 2, 1));
    EXPECT_EQ(picture::untransform("01/02/24", picture::parse("@E"), 'D').julian(), julianFromYMD(2024, 2, 1));
    // The 31st of February does not exist, so the result is the empty date and no error.
    EXPECT_EQ(picture::untransform("31-02-2024", picture::parse(""), 'D').julian(), 0);
    EXPECT_TRUE(picture::untransform("Y", picture::parse("Y"), 'L').asLogical());
    EXPECT_FALSE(picture::untransform("F", picture::parse(""), 'L').asLogical());
}

}  // namespace

// Text functions, tokens and memo lines, called by name.
#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;

namespace {

using StringsTest = LibTextTest;

struct TextCase {
    const char* fn;
    std::vector<Value> args;
    // Only a pointer is kept. The MEMOLINE table passes the c_str() of a temporary string, which
    // works because the temporary lives until the whole expectTexts call has ended; a table stored
    // in a variable first would be left with a dangling pointer.
    const char* expected;
};

void expectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " -> " + c.expected);
        Value r = runtime().call(c.fn, std::span<const Value>(c.args));
        // A wrong type ends this table at once, since the ASSERT returns from the helper, while
        // the calling test goes on with its next statement.
        ASSERT_TRUE(r.isString());
        EXPECT_EQ(r.str(), c.expected);
    }
}

struct NumberCase {
    const char* fn;
    std::vector<Value> args;
    int64_t expected;
};

void expectNumbers(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " -> " + std::to_string(c.expected));
        Value r = runtime().call(c.fn, std::span<const Value>(c.args));
        // Checked before the value, so that a result of another type cannot pass for an expected
        // 0.
        ASSERT_TRUE(r.isNumber());
        EXPECT_EQ(r.asInt64(), c.expected);
    }
}

TEST_F(StringsTest, SubstringsLeftRight) {
    // Positions start at 1, and a start of 0 works like 1. A negative start counts from the end,
    // so -2 gives "ef", and one too far back, such as -10, settles on the first character. A
    // length that runs past the end is cut, and a negative one gives an empty text.
    expectTexts({
        {"SUBSTR", {S("abcdef"), N(2), N(3)}, "bcd"},
        {"SUBSTR", {S("abcdef"), N(4)}, "def"},
        {"SUBSTR", {S("abcdef"), N(-2)}, "ef"},
        {"SUBSTR", {S("abcdef"), N(-10), N(2)}, "ab"},
        {"SUBSTR", {S("abcdef"), N(0), N(2)}, "ab"},
        {"SUBSTR", {S("abcdef"), N(7)}, ""},
        {"SUBSTR", {S("abcdef"), N(2), N(-1)}, ""},
        {"SUBSTR", {S("abcdef"), N(5), N(10)}, "ef"},
        {"LEFT", {S("abcdef"), N(2)}, "ab"},
        {"LEFT", {S("abc"), N(9)}, "abc"},
        {"LEFT", {S("abc"), N(-1)}, ""},
        {"RIGHT", {S("abcdef"), N(2)}, "ef"},
        {"RIGHT", {S("abc"), N(9)}, "abc"},
        {"RIGHT", {S("abc"), N(0)}, ""},
    });
}

TEST_F(StringsTest, SearchStuffAndReplace) {
    // AT answers the first match and RAT the last, both counted from 1 at the left. Zero means not
    // found, and an empty search text counts as not found.
    expectNumbers({
        {"AT", {S("b"), S("abcabc")}, 2},
        {"AT", {S("x"), S("abc")}, 0},
        {"AT", {S(""), S("abc")}, 0},
        {"RAT", {S("b"), S("abcabc")}, 5},
        {"RAT", {S("bc"), S("abcabc")}, 5},
        {"RAT", {S(""), S("abc")}, 0},
    });
    // STUFF with a position past the end appends, and with a negative count it removes the rest of
    // the text. In STRTRAN the fourth argument is the first match to replace and the fifth how
    // many: from match 1, two of them, "a-b-c-d" becomes "a+b+c-d". Matches do not overlap, so
    // "aaaa" holds "aa" twice.
    expectTexts({
        {"STUFF", {S("abcdef"), N(2), N(3), S("XY")}, "aXYef"},
        {"STUFF", {S("abcdef"), N(2), N(0), S("XY")}, "aXYbcdef"},
        {"STUFF", {S("abcdef"), N(0), N(0), S("XY")}, "XYabcdef"},
        {"STUFF", {S("abcdef"), N(9), N(2), S("XY")}, "abcdefXY"},
        {"STUFF", {S("abcdef"), N(3), N(99), S("")}, "ab"},
        {"STUFF", {S("abcdef"), N(3), N(-1), S("Z")}, "abZ"},
        {"STRTRAN", {S("a-b-c"), S("-")}, "abc"},
        {"STRTRAN", {S("a-b-c"), S("-"), S("+")}, "a+b+c"},
        {"STRTRAN", {S("a-b-c-d"), S("-"), S("+"), N(2)}, "a-b+c+d"},
        {"STRTRAN", {S("a-b-c-d"), S("-"), S("+"), N(1), N(2)}, "a+b+c-d"},
        {"STRTRAN", {S("aaaa"), S("aa"), S("b")}, "bb"},
        {"STRTRAN", {S("abc"), S(""), S("x")}, "abc"},
    });
}

TEST_F(StringsTest, PaddingTrimmingCaseAndRepetition) {
    // PADR turns a date into text by this format, so the expected text depends on it.
    settings().dateFormat = "dd-mm-yyyy";
    // When the fill is uneven PADC puts the extra character on the right: three for "ab" in five
    // places, one before and two after. Text that is too long loses its right end in all three
    // functions, PADL included. Numbers are padded from their bare digits, without the blanks STR
    // would add. CHR works modulo 256, so 321 - 256 = 65 gives "A". UPPER leaves the byte \xf1
    // alone.
    expectTexts({
        {"PADL", {S("ab"), N(5)}, "   ab"},
        {"PADR", {S("ab"), N(5), S("*")}, "ab***"},
        {"PADC", {S("ab"), N(5), S("-")}, "-ab--"},
        {"PADC", {S("ab"), N(6)}, "  ab  "},
        {"PADL", {S("abcdef"), N(3)}, "abc"},
        {"PADR", {S("abcdef"), N(3)}, "abc"},
        {"PADC", {S("abcdef"), N(3)}, "abc"},
        {"PADR", {S("ab"), N(0)}, ""},
        {"PADL", {N(42), N(5)}, "   42"},
        {"PADR", {D(1.5, 2), N(6)}, "1.50  "},
        {"PADR", {Date(2024, 2, 1), N(12)}, "01-02-2024  "},
        {"ALLTRIM", {S("  a b  ")}, "a b"},
        {"LTRIM", {S("  a b  ")}, "a b  "},
        {"RTRIM", {S("  a b  ")}, "  a b"},
        {"TRIM", {S("   ")}, ""},
        {"UPPER", {S("abc-Z\xf1")}, "ABC-Z\xf1"},
        {"LOWER", {S("ABC-z")}, "abc-z"},
        {"REPLICATE", {S("ab"), N(3)}, "ababab"},
        {"REPLICATE", {S("ab"), N(-1)}, ""},
        {"SPACE", {N(3)}, "   "},
        {"SPACE", {N(0)}, ""},
        {"CHR", {N(65)}, "A"},
        {"CHR", {N(321)}, "A"},
        {"VALTYPE", {S("x")}, "C"},
        {"VALTYPE", {Value::memo("x")}, "M"},
        {"VALTYPE", {N(1)}, "N"},
        {"VALTYPE", {Date(2024, 1, 1)}, "D"},
        {"VALTYPE", {Value::dateTime(1)}, "T"},
        {"VALTYPE", {L(true)}, "L"},
        {"VALTYPE", {Value()}, "U"},
        {"VALTYPE", {Value::array(2)}, "A"},
        {"VALTYPE", {Value::hash()}, "H"},
    });
    // ASC reads the byte as unsigned, hence 241 for \xf1, and gives 0 for an empty text. LEN
    // counts the elements of an array.
    expectNumbers({
        {"ASC", {S("A")}, 65},
        {"ASC", {S("\xf1")}, 241},
        {"ASC", {S("")}, 0},
        {"LEN", {S("abc")}, 3},
        {"LEN", {Value::array(4)}, 4},
        {"LEN", {Value::hash()}, 0},
    });
}

TEST_F(StringsTest, EmptyOfEveryType) {
    struct Case { const char* name; Value v; bool empty; };
    // Text is empty when it holds nothing but blanks, tabs and line ends; one other character is
    // enough to change that. Numbers and dates are empty at zero, arrays and hashes when they have
    // no elements. A block does not count as empty.
    const Case cases[] = {
        {"nil", Value(), true},
        {"blank_text", S(" \t\r\n"), true},
        {"text", S(" a "), false},
        {"zero", N(0), true},
        {"zero_double", D(0.0, 2), true},
        {"number", D(0.01, 2), false},
        {"empty_date", Value::date(0), true},
        {"date", Date(2024, 1, 1), false},
        {"empty_datetime", Value::dateTime(0), true},
        {"false", L(false), true},
        {"true", L(true), false},
        {"empty_array", Value::array(0), true},
        {"array", Value::array(1), false},
        {"empty_hash", Value::hash(), true},
        {"block", nativeBlock([](Frame&) { return Value(); }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call("EMPTY", {c.v}).asLogical(), c.empty);
    }
}

TEST_F(StringsTest, CharacterClassesLookAtTheFirstCharacter) {
    struct Case { const char* fn; Value v; bool expected; };
    // What follows the first character plays no part, so "a1" is alphabetic and "1a" is not. An
    // empty text has no first character and gives false.
    const Case cases[] = {
        {"ISALPHA", S("a1"), true}, {"ISALPHA", S("1a"), false}, {"ISALPHA", S(""), false},
        {"ISDIGIT", S("9x"), true}, {"ISDIGIT", S("x9"), false},
        {"ISUPPER", S("Ab"), true}, {"ISUPPER", S("aB"), false},
        {"ISLOWER", S("aB"), true}, {"ISLOWER", S("Ab"), false},
        {"ISALPHA", N(1), false},   // not text: false, no error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        EXPECT_EQ(call(c.fn, {c.v}).asLogical(), c.expected);
    }
}

TEST_F(StringsTest, ReturnsAndDescendingKeys) {
    // The text holds one soft return, \x8d\n, and one hard return, \r\n, so one string shows how
    // the functions treat both.
    const std::string soft = "a\x8d\nb\r\nc";
    EXPECT_EQ(call("HARDCR", {S(soft.c_str())}).str(), "a\r\nb\r\nc");
    EXPECT_EQ(call("MEMOTRAN", {S(soft.c_str())}).str(), "a b;c");
    // The second argument replaces the hard return and the third the soft one, although the soft
    // one comes first in the text.
    EXPECT_EQ(call("MEMOTRAN", {S(soft.c_str()), S("|"), S("_")}).str(), "a_b|c");
    // A byte b becomes 256 - b: "A" is 65 and gives 191, \xbf, and 1 gives 255, \xff. Larger bytes
    // thus turn into smaller ones and an ascending sort runs backwards.
    EXPECT_EQ(call("DESCEND", {S("A\x01")}).str(), "\xbf\xff");
    EXPECT_EQ(call("DESCEND", {S("")}).str(), "");
    EXPECT_EQ(call("DESCEND", {N(5)}).asInt64(), -5);
    EXPECT_FALSE(call("DESCEND", {L(true)}).asLogical());
    // Only the order matters for dates: the later day must give the smaller number.
    EXPECT_GT(call("DESCEND", {Date(2024, 1, 1)}).asInt64(), call("DESCEND", {Date(2024, 1, 2)}).asInt64());
    expectArgError("HARDCR", {N(1)}, 1099);
}

TEST_F(StringsTest, WrongTypesRaiseArgumentErrors) {
    // The subcode belongs to the function and not to the argument: SUBSTR gives 1110 whether the
    // text or the position is wrong. The helper also checks that the substitute comes back as the
    // result.
    expectArgError("SUBSTR", {N(1), N(1)}, 1110);
    expectArgError("SUBSTR", {S("a"), S("1")}, 1110);
    expectArgError("LEFT", {S("a"), S("1")}, 1124);
    expectArgError("RIGHT", {N(1), N(1)}, 1099);
    expectArgError("AT", {N(1), S("a")}, 1108);
    expectArgError("RAT", {S("a"), N(1)}, 1099);
    expectArgError("STUFF", {S("a"), S("1"), N(0), S("")}, 1099);
    expectArgError("STRTRAN", {S("a"), N(1)}, 1126);
    // PADR accepts numbers and dates as well as text, but not an array.
    expectArgError("PADR", {Value::array(1), N(3)}, 1099);
    expectArgError("PADL", {S("a"), S("3")}, 1099);
    expectArgError("ALLTRIM", {N(1)}, 2022);
    expectArgError("LTRIM", {N(1)}, 1101);
    expectArgError("RTRIM", {N(1)}, 1100);
    expectArgError("UPPER", {N(1)}, 1102);
    expectArgError("LOWER", {Value()}, 1103);
    expectArgError("REPLICATE", {S("a"), S("2")}, 1106);
    expectArgError("SPACE", {S("2")}, 1105);
    expectArgError("LEN", {N(12)}, 1111);
    expectArgError("CHR", {S("A")}, 1104);
    expectArgError("ASC", {N(65)}, 1107);
}

TEST_F(StringsTest, TokensAndCharacters) {
    // Without a separator a run of blanks parts two tokens once, and leading blanks are skipped.
    // With an explicit comma each one counts, so "a,,b" has an empty second token and "b" is its
    // third. A token past the last one is empty.
    expectTexts({
        {"STRTOKEN", {S("a  b"), N(2)}, "b"},
        {"STRTOKEN", {S("  a  b"), N(1)}, "a"},
        {"STRTOKEN", {S("a  b"), N(3)}, ""},
        {"STRTOKEN", {S("a,,b"), N(2), S(",")}, ""},
        {"STRTOKEN", {S("a,,b"), N(3), S(",")}, "b"},
        {"STRTOKEN", {S("a,,b"), N(4), S(",")}, ""},
        {"STRCHAR", {S("abc"), N(2)}, "b"},
        {"STRCHAR", {S("abc"), N(4)}, ""},
        {"STRCAPFIRST", {S("hELLO World")}, "Hello world"},
    });
    expectArgError("STRTOKEN", {N(1), N(1)}, 1099);
    expectArgError("STRCHAR", {S("abc"), S("1")}, 1099);
}

TEST_F(StringsTest, CStrWordAdvancesItsPosition) {
    // The position lives in a cell passed by reference, so CSTRWORD can write it back. pos owns
    // the cell and has to outlive ref, which is made from a bare pointer.
    Ref<Cell> pos = make<Cell>(N(0));
    Value ref = Value::byRef(pos.get());
    const char* text = "ab  c,d";
    struct Step { const char* word; int64_t next; };
    // The position is an offset from 0 that ends just after the word returned. A run of blanks is
    // one word, taking 2 to 4, and the separator is a word of its own, taking 5 to 6. At the end
    // the word is empty and the position stays at 7.
    const Step steps[] = {{"ab", 2}, {"  ", 4}, {"c", 5}, {",", 6}, {"d", 7}, {"", 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.word);
        // The steps share one position, so they hold only in this order.
        EXPECT_EQ(call("CSTRWORD", {S(text), ref, S(",")}).str(), s.word);
        EXPECT_EQ(pos->value.asInt64(), s.next);
    }
}

TEST_F(StringsTest, MemoLinesWrapAtWordsTabsAndReturns) {
    // At width 10 this gives seven lines: two from the first sentence, two from the line with the
    // tab, one empty, and two from the long word, which has no blank to break at and is cut after
    // ten characters.
    const Value memo = S("The quick brown fox\r\njumps\tover\r\n\r\nxyzzyxyzzyxyzzy");
    expectNumbers({
        {"MLCOUNT", {memo, N(10)}, 7},
        {"MLCOUNT", {S(""), N(10)}, 0},
        {"MLCOUNT", {S("abc\r\n"), N(10)}, 1},
        {"MLCOUNT", {S("abcd efgh"), N(4)}, 2},
        {"MLPOS", {memo, N(10), N(2)}, 11},
        {"MLPOS", {memo, N(10), N(3)}, 22},
        {"MLPOS", {memo, N(10), N(4)}, 30},
        {"MLPOS", {memo, N(10), N(99)}, 51},
        {"MLCTOPOS", {memo, N(10), N(2), N(3)}, 14},
    });
    expectTexts({
        {"MEMOLINE", {memo, N(10), N(1)}, "The quick "},
        {"MEMOLINE", {memo, N(10), N(2)}, "brown fox "},
        {"MEMOLINE", {memo, N(10), N(3)}, "jumps   ov"},
        {"MEMOLINE", {memo, N(10), N(4)}, "er        "},
        {"MEMOLINE", {memo, N(10), N(5)}, "          "},
        {"MEMOLINE", {memo, N(10), N(6)}, "xyzzyxyzzy"},
        {"MEMOLINE", {memo, N(10), N(7)}, "xyzzy     "},
        {"MEMOLINE", {memo, N(10), N(8)}, "          "},
        {"MEMOLINE", {memo, N(10), N(3), N(2)}, "jumps over"},
        {"MEMOLINE", {S("abc def")}, std::string("abc def").append(72, ' ').c_str()},
    });
    Value lc = call("MPOSTOLC", {memo, N(10), N(14)});
    EXPECT_EQ(lc.arr()->items[0].asInt64(), 2);
    EXPECT_EQ(lc.arr()->items[1].asInt64(), 3);
    expectArgError("MEMOLINE", {N(1)}, 1099);
    expectArgError("MLCOUNT", {S("a"), S("10")}, 1099);
}

}  // namespace

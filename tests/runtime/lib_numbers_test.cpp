// Numeric functions and numbers as text: ROUND on decimal halves, MOD signs, STR, STRZERO,
// VAL and the SET DECIMALS / SET FIXED display rules.
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "runtime/lib/numtext.h"
#include "runtime/ops.h"

#include "tests/runtime/lib_text_fixture.h"

using namespace rt;
using namespace rttext;

namespace {

using NumbersTest = LibTextTest;

// The number is made from its written form, so it carries the decimals written: "123.456" has
// three. The display functions depend on them.
Value lit(const char* text) { return Value::fromLiteral(text); }

TEST_F(NumbersTest, RoundHalvesAwayFromZeroOnTheDecimalValue) {
    struct Case { const char* value; int dec; double expected; int decimals; };
    // The double for 2.675 lies just below the written value, so rounding its exact binary value
    // would give 2.67; the decimal digits give 2.68. Negative dec rounds left of the point, so
    // 1234.5678 at -2 becomes 1200, and the result then has 0 decimals, never a negative count.
    const Case cases[] = {
        {"2.675", 2, 2.68, 2},
        {"1.005", 2, 1.01, 2},
        {"-2.5", 0, -3, 0},
        {"2.5", 0, 3, 0},
        {"0.125", 2, 0.13, 2},
        {"-0.125", 2, -0.13, 2},
        {"1.4999", 0, 1, 0},
        {"1234.5678", -2, 1200, 0},
        {"15", -1, 20, 0},
        {"-15", -1, -20, 0},
        {"5", 2, 5, 2},
        {"0.285", 2, 0.29, 2},
        {"1.955", 2, 1.96, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " at " + std::to_string(c.dec));
        Value r = call("ROUND", {lit(c.value), N(c.dec)});
        // Compared exactly: the result must be the very double that the literal in the table
        // stands for.
        EXPECT_EQ(r.asDouble(), c.expected);
        EXPECT_EQ(r.decimals(), c.decimals);
    }
    // ROUND passes its two decimals on to STR even for a whole number. The width is 13: ten for
    // the whole part, one for the point and two for the decimals.
    EXPECT_EQ(call("STR", {call("ROUND", {N(5), N(2)})}).str(), "         5.00");
}

// ROUND decides away from the half on the double and at the half on the written digits: both
// must give what the written digits give, for every size of number, near every half, and for
// values whose 15 digits round across the half.
TEST_F(NumbersTest, RoundingAwayFromTheHalfAgreesWithTheWrittenDigits) {
    // The reference answer: the number is written out with dec decimals and the text is read back
    // as a double. roundDecimal must give the same double by its own route.
    auto byDigits = [](double x, int dec) { return std::strtod(numberDigits(Value::number(x, 0), dec).c_str(), nullptr); };
    // A fixed start makes each run test the same values, so a failure can be repeated. It must not
    // be 0, since shifts and exclusive-ors would then give 0 forever.
    uint64_t seed = 88172645463325252ull;
    auto next = [&seed] { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
    std::vector<double> values = {12345678.90499997, -12345678.90499997, 1234567.8904999, 0.0049999999, -0.004, 999999999999.995};
    for (int i = 0; i < 50000; ++i) {
        // next() % 16 - 3 runs from -3 to 12, so the sizes go from thousandths to 1e12.
        const double magnitude = std::pow(10.0, static_cast<double>(next() % 16) - 3);
        const double x = static_cast<double>(next() % 1000000007) / 1000000007.0 * magnitude;
        values.push_back((next() & 1) ? -x : x);
        // Just beside a half of the last kept decimal, where the two ways could part.
        const double half = (std::floor(x * 100) + 0.5) / 100 + static_cast<double>(static_cast<int>(next() % 21) - 10) * 1e-12 * magnitude;
        values.push_back(half);
    }
    for (double x : values)
        for (int dec : {0, 1, 2, 3, 6}) {
            const double want = byDigits(x, dec), got = lib::roundDecimal(x, dec);
            // An ASSERT stops at the first mismatch instead of reporting thousands; 17 digits are
            // enough to identify the double exactly.
            ASSERT_EQ(got, want) << std::setprecision(17) << x << " at " << dec;
            // 0.0 and -0.0 compare equal, so the sign of a zero result, as -0.004 at two decimals
            // may give, needs its own check.
            ASSERT_EQ(std::signbit(got), std::signbit(want)) << std::setprecision(17) << x << " at " << dec;
        }
}

// At the half itself the written digits decide: exact halves of either sign, decimals whose
// double lies just below or above them, ties of the 16th digit, values by 1e15, for every
// number of decimals; infinities and NaN come back as they are.
TEST_F(NumbersTest, RoundingAtTheHalfAgreesWithTheWrittenDigits) {
    auto byDigits = [](double x, int dec) { return std::strtod(numberDigits(Value::number(x, 0), dec).c_str(), nullptr); };
    std::vector<double> values = {0.5, -0.5, 1.5, -2.5, 0.005, -0.005, 1.005, -1.005, 2.675, -2.675, 0.285, 1.955,
                                  0.045, 1.0000000000000005, 123456789012345.5, -123456789012345.5, 99999999999999.95,
                                  999999999999999.5, 999999999999999.4, 1e15 - 0.5, 4.35, 4.345, 0.0000000000005,
                                  5e-16, 0.49999999999999994, 8.5e-15, 12345.675, 1e-300, 0.0};
    // For whole = 7 and dec = 2 the text is "7.005", the half of the second decimal; for dec = 0
    // it is "7.5". Going through the text gives the double nearest to the decimal, with no error
    // from adding the parts.
    for (int dec = 0; dec <= 15; ++dec)
        for (long long whole : {0LL, 1LL, 7LL, 12LL, 99LL, 1234LL, 99999LL, 314159265LL, 4503599627370LL}) {
            // whole plus half a unit of the last decimal, as written, and the doubles beside it
            const std::string text = std::to_string(whole) + "." + std::string(static_cast<size_t>(dec), '0') + "5";
            const double h = std::strtod(text.c_str(), nullptr);
            values.push_back(h);
            values.push_back(-h);
            // The neighbouring doubles towards zero and away from it are the closest values that
            // can be told from h. The 1e300 only gives the direction.
            values.push_back(std::nextafter(h, 0.0));
            values.push_back(std::nextafter(h, 1e300));
            values.push_back(-std::nextafter(h, 0.0));
        }
    // Every value is tried at every number of decimals, not only at the one it was built for, so a
    // half of the second decimal also meets the other fifteen settings.
    for (double x : values)
        for (int dec = 0; dec <= 15; ++dec) {
            const double want = byDigits(x, dec), got = lib::roundDecimal(x, dec);
            ASSERT_EQ(got, want) << std::setprecision(17) << x << " at " << dec;
            ASSERT_EQ(std::signbit(got), std::signbit(want)) << std::setprecision(17) << x << " at " << dec;
        }
    const double inf = std::numeric_limits<double>::infinity();
    // These are checked directly because the digits of an infinity or NaN could not serve as a
    // reference.
    EXPECT_EQ(lib::roundDecimal(inf, 2), inf);
    EXPECT_EQ(lib::roundDecimal(-inf, 0), -inf);
    // NaN is unequal even to itself, so only isnan can confirm it.
    EXPECT_TRUE(std::isnan(lib::roundDecimal(std::nan(""), 2)));
}

TEST_F(NumbersTest, IntAbsModMaxMin) {
    struct Case { const char* fn; std::vector<Value> args; double expected; };
    // INT cuts towards zero, so -3.7 gives -3. MOD takes the sign of the divisor: -7 and 3 give -7
    // + 9 = 2, and 7 and -3 give 7 - 9 = -2, where C++ remainders would be -1 and 1. SQRT of a
    // negative number gives 0.
    const std::vector<Case> cases = {
        {"INT", {lit("3.7")}, 3},
        {"INT", {lit("-3.7")}, -3},
        {"INT", {N(42)}, 42},
        {"ABS", {lit("-3.25")}, 3.25},
        {"ABS", {N(-7)}, 7},
        {"MOD", {N(7), N(3)}, 1},
        {"MOD", {N(-7), N(3)}, 2},
        {"MOD", {N(7), N(-3)}, -2},
        {"MOD", {N(-7), N(-3)}, -1},
        {"MOD", {N(6), N(3)}, 0},
        {"MOD", {lit("7.5"), N(2)}, 1.5},
        {"MOD", {lit("-7.5"), N(2)}, 0.5},
        {"MAX", {N(3), lit("4.5")}, 4.5},
        {"MIN", {N(3), lit("4.5")}, 3},
        {"SQRT", {N(16)}, 4},
        {"SQRT", {N(-4)}, 0},
        {"EXP", {N(0)}, 1},
        {"LOG", {N(1)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        Value r = runtime().call(c.fn, std::span<const Value>(c.args));
        ASSERT_TRUE(r.isNumber());
        EXPECT_DOUBLE_EQ(r.asDouble(), c.expected);
    }
    // The table compares values only; this checks that the result is also held as an integer.
    EXPECT_TRUE(call("INT", {lit("3.7")}).isInteger());
    EXPECT_EQ(call("MAX", {Date(2024, 1, 2), Date(2023, 5, 5)}).julian(), julianFromYMD(2024, 1, 2));
    EXPECT_EQ(call("MIN", {Date(2024, 1, 2), Date(2023, 5, 5)}).julian(), julianFromYMD(2023, 5, 5));
    // Logicals can be compared as well, with true above false.
    EXPECT_TRUE(call("MAX", {L(false), L(true)}).asLogical());
    // The logarithm of zero has no finite value, and STR shows it as asterisks; npos means that no
    // other character was found.
    EXPECT_EQ(call("STR", {call("LOG", {N(0)})}).str().find_first_not_of('*'), std::string::npos);
}

TEST_F(NumbersTest, ModByZeroRaisesZeroDivisor) {
    rt::testing::ErrorCapture capture(N(0));
    Value r = call("MOD", {N(5), N(0)});
    // Exactly one error is expected; the 0 checked at the end is the substitute handed to the
    // capture.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::GenCode).asInt64(), eg::ZeroDiv);
    EXPECT_EQ(r.asInt64(), 0);
}

TEST_F(NumbersTest, StrStrzeroAndVal) {
    struct Case { const char* fn; std::vector<Value> args; const char* expected; };
    // Without a width an integer is padded to ten places, and a width of 0 counts as not given. A
    // width without decimals rounds to a whole number, so 3.7 in 5 places is "    4". A number
    // that does not fit becomes asterisks over the full width. STRZERO counts the sign in the
    // width and puts it before the zeros: -5 in 4 places is "-005".
    const std::vector<Case> cases = {
        {"STR", {N(123)}, "       123"},
        {"STR", {lit("123.456")}, "123.456"},
        {"STR", {lit("3.7"), N(5)}, "    4"},
        {"STR", {lit("3.14159"), N(6), N(2)}, "  3.14"},
        {"STR", {lit("-2.5"), N(4)}, "  -3"},
        {"STR", {N(12345), N(3)}, "***"},
        {"STR", {lit("1.005"), N(5), N(2)}, " 1.01"},
        {"STR", {lit("2.675"), N(10), N(2)}, "      2.68"},
        {"STR", {N(5), N(0)}, "         5"},
        {"STR", {N(5), Value(), N(2)}, "         5.00"},
        {"STRZERO", {N(5), N(3)}, "005"},
        {"STRZERO", {N(-5), N(4)}, "-005"},
        {"STRZERO", {lit("1.5"), N(6), N(2)}, "001.50"},
        {"STRZERO", {lit("-1.5"), N(6), N(2)}, "-01.50"},
        {"STRZERO", {N(12345), N(3)}, "***"},
        {"STRZERO", {N(7)}, "0000000007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " -> " + c.expected);
        EXPECT_EQ(runtime().call(c.fn, std::span<const Value>(c.args)).str(), c.expected);
    }

    struct ValCase { const char* text; double value; int decimals; };
    // VAL reads up to the first character that cannot continue a plain decimal number, so "1e3"
    // and "1,5" both give 1. The decimals are those written: "-12.50" keeps two, while "3." has
    // none.
    const ValCase vals[] = {
        {"123", 123, 0}, {"  -12.50", -12.5, 2}, {"1e3", 1, 0}, {"abc", 0, 0}, {"", 0, 0},
        {"-.5", -0.5, 1}, {"12abc", 12, 0}, {"1,5", 1, 0}, {"+7", 7, 0}, {"3.", 3, 0},
    };
    for (const ValCase& c : vals) {
        SCOPED_TRACE(c.text);
        Value r = call("VAL", {S(c.text)});
        EXPECT_DOUBLE_EQ(r.asDouble(), c.value);
        EXPECT_EQ(r.decimals(), c.decimals);
    }
    EXPECT_TRUE(call("VAL", {S("123")}).isInteger());
}

TEST_F(NumbersTest, SetDecimalsAndFixedRuleTheDisplay) {
    // SQRT takes its decimals from the setting at the time of the call, so the setting must come
    // first.
    settings().decimals = 4;
    Value root = call("SQRT", {N(2)});
    EXPECT_EQ(root.decimals(), 4);
    EXPECT_EQ(call("ALLTRIM", {call("STR", {root})}).str(), "1.4142");
    settings().fixed = true;
    // With fixed on, the setting overrides the decimals a number carries, in both directions of
    // use: 2.5 shows three, and so does the integer 7, whose width grows to 10 + 1 + 3 = 14.
    settings().decimals = 3;
    EXPECT_EQ(call("STR", {lit("2.5")}).str(), "2.500");
    EXPECT_EQ(call("STR", {N(7)}).str(), "         7.000");
    EXPECT_EQ(call("STR", {lit("2.5"), N(6), N(1)}).str(), "   2.5");   // explicit decimals win
}

// The last argument is the expected sub code. It belongs to the function and not to the argument
// at fault: STR gives 1099 for a bad value and for a bad width, and STRZERO shares that code. MAX
// and MIN refuse mixed types, though numbers and dates are each accepted among themselves.
TEST_F(NumbersTest, WrongTypesRaiseArgumentErrors) {
    expectArgError("ROUND", {S("1"), N(2)}, 1094);
    expectArgError("INT", {S("1")}, 1090);
    expectArgError("ABS", {Value()}, 1089);
    expectArgError("MOD", {S("7"), N(2)}, 1085);
    expectArgError("MAX", {N(1), S("2")}, 1093);
    expectArgError("MIN", {Date(2024, 1, 1), N(2)}, 1092);
    expectArgError("SQRT", {S("4")}, 1097);
    expectArgError("LOG", {S("4")}, 1095);
    expectArgError("EXP", {S("4")}, 1096);
    expectArgError("STR", {S("4")}, 1099);
    expectArgError("STR", {N(4), S("4")}, 1099);
    expectArgError("STRZERO", {S("4"), N(2)}, 1099);
    expectArgError("VAL", {N(4)}, 1098);
}

}  // namespace

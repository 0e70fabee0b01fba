// Text forms: numbers in a field (rounding, overflow, SET FIXED), QOUT text of every type,
// Julian day numbers and dates by SET DATE / SET CENTURY.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/ops.h"
#include "runtime/runtime.h"

using namespace rt;

namespace {

// Restores the SET state a test changes.
class OpsTextTest : public ::testing::Test {
protected:
    // Also runs when an assertion ends a test early, so SET FIXED or a date format does not carry
    // over into later tests.
    void TearDown() override { runtime().settings = saved_; }
    Settings& settings() { return runtime().settings; }

private:
    Settings saved_ = runtime().settings;
};

// Rounding goes by the decimal number as written, not by its binary form: 2.675 is stored slightly
// below that value and still gives 2.68. The field is judged after rounding, so 99.5 fills 3
// columns as "100", while 12.345 becomes "12.35", needs 5 columns and turns 4 into asterisks.
TEST_F(OpsTextTest, NumberTextRoundsHalfAwayFromZeroAsWritten) {
    struct Case { double value; int width; int dec; const char* text; };
    const Case cases[] = {
        {2.675, 6, 2, "  2.68"},
        {1.005, 6, 2, "  1.01"},
        {-2.5, 4, 0, "  -3"},
        {2.5, 4, 0, "   3"},
        {0.5, 1, 0, "1"},
        {0.125, 4, 2, "0.13"},
        {1234567.885, 10, 2, "1234567.89"},
        {9.995, 6, 2, " 10.00"},
        {99.5, 3, 0, "100"},
        {0.00123, 7, 4, " 0.0012"},
        {0.00125, 6, 4, "0.0013"},
        {-0.004, 5, 2, " 0.00"},   // rounds to zero: no sign
        {0.1 + 0.2, 5, 2, " 0.30"},
        {-12.5, 5, 1, "-12.5"},
        {123456, 5, 0, "*****"},
        {-12.5, 4, 1, "****"},
        {12.345, 4, 2, "****"},
        {1e20, 21, 0, "100000000000000000000"},
        {1e20, 20, 0, "********************"},
        {0.0, 4, 2, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The value's own 3 decimals must give way to the decimals passed in the call.
        EXPECT_EQ(numberText(Value::number(c.value, 3), c.width, c.dec), c.text);
    }
}

// Without arguments the value's own field is used. A width of 0 means the default of 10 columns,
// and a large number gets 20, which INT64_MIN fills completely. NaN and infinity fill their field
// with asterisks, and a value that is not a number gives an empty text.
TEST_F(OpsTextTest, NumberTextOwnFormat) {
    struct Case { const char* name; Value n; const char* text; };
    const Case cases[] = {
        {"int_default", Value::integer(42), "        42"},
        {"int_width_zero", Value::integer(5, 0), "         5"},
        {"int_negative", Value::integer(-42), "       -42"},
        {"int_wide", Value::integer(INT64_MIN), "-9223372036854775808"},
        {"int_with_decimals", Value::integer(42).withFormat(6, 2), " 42.00"},
        {"double_default", Value::number(3.14159, 2), "         3.14"},
        {"double_own_width", Value::number(1.5, 2, 4), "1.50"},
        {"double_big", Value::number(1e12, 0), "       1000000000000"},
        {"nan", Value::number(std::nan(""), 2, 6), "******"},
        {"infinite", Value::number(std::numeric_limits<double>::infinity(), 0, 3), "***"},
        {"not_a_number", Value::string("12"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numberText(c.n), c.text);
    }
    // With only a width given, it replaces the value's own: six digits do not fit in 4 columns.
    EXPECT_EQ(numberText(Value::integer(123456), 4), "****");
    EXPECT_EQ(numberText(Value::number(2.25, 2), 8, 1), "     2.3");
}

// The field grows by what the extra decimals need, so the whole part keeps its room: an integer
// goes from 10 to 10 + 1 + 3 = 14 columns, and a number of width 4 with 2 decimals goes to 5.
TEST_F(OpsTextTest, SetFixedShowsSetDecimals) {
    settings().fixed = true;
    settings().decimals = 3;
    EXPECT_EQ(numberText(Value::integer(5)), "         5.000");
    EXPECT_EQ(numberText(Value::number(1.5, 1)), "         1.500");
    EXPECT_EQ(numberText(Value::number(1.5, 2, 4)), "1.500");
    EXPECT_EQ(numberText(Value::integer(5), 5, 0), "    5");   // explicit decimals win
    EXPECT_EQ(valueText(Value::number(2.25, 2)), "         2.250");
}

TEST_F(OpsTextTest, ValueTextOfEachType) {
    // Set explicitly so that the expected date texts do not depend on the initial settings.
    settings().dateFormat = "mm/dd/yy";
    settings().century = false;
    struct Case { const char* name; Value v; std::string text; };
    // In the datetime row the last 7089 milliseconds are 7 seconds and 89 thousandths, shown as
    // 07.089. A reference shows the text of the value it refers to.
    const Case cases[] = {
        {"nil", Value(), "NIL"},
        {"true", Value::logical(true), ".T."},
        {"false", Value::logical(false), ".F."},
        {"number", Value::integer(42), "        42"},
        {"string", Value::string("  as is "), "  as is "},
        {"memo", Value::memo("memo"), "memo"},
        {"date", Value::date(2451545), "01/01/00"},
        {"empty_date", Value::date(0), "  /  /  "},
        {"datetime", Value::dateTime(2451545LL * 86400000 + 13 * 3600000 + 5 * 60000 + 7089), "01/01/00 13:05:07.089"},
        {"array", Value::array(3), "{ Array }"},
        {"hash", Value::hash(), "{ Hash }"},
        {"block", nativeBlock([](Frame&) { return Value(); }), "{||...}"},
        {"pointer", Value::pointer(reinterpret_cast<void*>(static_cast<uintptr_t>(0xABC0))), "0xabc0"},
        {"byref", Value::fromHeap(Type::ByRef, new Cell(Value::logical(true)), true), ".T."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueText(c.v), c.text);
    }
}

// Includes both ends of the accepted years, 1 and 9999, and 1 March 1900, which follows 28
// February because 1900 is not a leap year.
TEST_F(OpsTextTest, JulianDayNumbers) {
    struct Case { int y, m, d; int64_t jd; };
    const Case cases[] = {
        {2000, 1, 1, 2451545}, {1970, 1, 1, 2440588}, {1, 1, 1, 1721426},
        {9999, 12, 31, 5373484}, {2000, 2, 29, 2451604}, {2024, 2, 29, 2460370},
        {1900, 3, 1, 2415080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jd);
        EXPECT_EQ(julianFromYMD(c.y, c.m, c.d), c.jd);
        int y, m, d;
        ymdFromJulian(c.jd, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST_F(OpsTextTest, JulianRoundTripsEveryDayOfFourCenturies) {
    // 146097 days are 400 * 365 + 97 leap days, one full cycle of the Gregorian calendar, so the
    // loop runs from 1 January 1800 to 31 December 2199.
    int64_t start = julianFromYMD(1800, 1, 1);
    // The day before the start, so the first pass is checked like the others, as a step from
    // December into January.
    int py = 1799, pm = 12, pd = 31;
    for (int64_t jd = start; jd < start + 146097; ++jd) {
        int y, m, d;
        ymdFromJulian(jd, y, m, d);
        // Fatal, so a broken conversion stops at the first bad day instead of reporting thousands.
        ASSERT_EQ(julianFromYMD(y, m, d), jd);
        // The next day of the previous date.
        bool sameMonth = (y == py && m == pm && d == pd + 1);
        bool nextMonth = (d == 1 && ((m == pm + 1 && y == py) || (m == 1 && pm == 12 && y == py + 1)));
        ASSERT_TRUE(sameMonth || nextMonth) << y << "-" << m << "-" << d;
        py = y;
        pm = m;
        pd = d;
    }
}

// Zero is the number of the empty date, so an impossible date becomes an empty one. 1900 has no 29
// February because a century year is a leap year only when 400 divides it.
TEST_F(OpsTextTest, InvalidDatesAreEmpty) {
    struct Case { int y, m, d; };
    const Case cases[] = {
        {1900, 2, 29}, {2023, 2, 29}, {2000, 13, 1}, {2000, 0, 1},
        {2000, 4, 31}, {2000, 1, 0}, {0, 1, 1}, {10000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(julianFromYMD(c.y, c.m, c.d), 0);
    }
    // Start at 1 so that the sum shows the function really wrote the zeros.
    int y = 1, m = 1, d = 1;
    ymdFromJulian(0, y, m, d);
    EXPECT_EQ(y + m + d, 0);
}

// SET CENTURY widens a two-digit year to four digits, while yyyy shows four either way. The
// letters of the format may be in either case. An empty date keeps the separators and puts a blank
// for each digit, so it is as wide as a filled one.
TEST_F(OpsTextTest, DateTextFollowsSetDateAndCentury) {
    int64_t jd = julianFromYMD(2024, 3, 5);
    struct Case { const char* format; bool century; const char* text; const char* empty; };
    const Case cases[] = {
        {"mm/dd/yy", false, "03/05/24", "  /  /  "},
        {"mm/dd/yy", true, "03/05/2024", "  /  /    "},
        {"dd-mm-yyyy", false, "05-03-2024", "  -  -    "},
        {"dd-mm-yyyy", true, "05-03-2024", "  -  -    "},
        {"yyyy.mm.dd", false, "2024.03.05", "    .  .  "},
        {"yy.mm.dd", true, "2024.03.05", "    .  .  "},
        {"DD/MM/YY", false, "05/03/24", "  /  /  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.century ? " century" : ""));
        settings().dateFormat = c.format;
        settings().century = c.century;
        EXPECT_EQ(dateText(jd), c.text);
        EXPECT_EQ(dateText(0), c.empty);
    }
    settings().dateFormat = "dd.mm.yy";
    settings().century = false;
    // The two-digit year keeps its leading zero: 1905 gives "05".
    EXPECT_EQ(dateText(julianFromYMD(1905, 12, 31)), "31.12.05");
}

}  // namespace

// Commercial day counts, month steps, working days, time differences and durations in words.
#include "app/payroll/daycounts.h"

#include "runtime/lib/uitext.h"
#include "tests/payroll/payroll_fixture.h"

namespace {

using paytest::day;
using paytest::jd;
using paytest::PayrollTest;
using paytest::text;

// Dates are held as rt::Value so that a case can pass a real date, an empty one or a "dd-mm-yyyy"
// text.
struct CountCase {
    rt::Value from;
    rt::Value to;
    int64_t days;
};

// Months count 30 days and both ends are included: 360 per year + 30 per month + the difference of
// days + 1. From 20-11-2023 to 10-03-2024 that is 4 * 30 + (10 - 20) + 1 = 111. An end on the 31st
// or on February's last day is taken as 30; a start on the 31st stays 31, so 31 January to itself
// gives 30 - 31 + 1 = 0. An empty date gives 0.
TEST_F(PayrollTest, DiasComercCountsA360DayYear) {
    const CountCase cases[] = {
        {day(2024, 1, 1), day(2024, 1, 31), 30},
        {day(2023, 2, 1), day(2023, 2, 28), 30},    // common year: February's last day ends at 30
        {day(2024, 2, 1), day(2024, 2, 28), 28},    // leap year: the 28th is not the last day
        {day(2024, 2, 1), day(2024, 2, 29), 30},
        {day(2023, 1, 31), day(2023, 2, 28), 30},
        {day(2023, 3, 15), day(2024, 3, 14), 360},
        {day(2024, 1, 31), day(2024, 1, 31), 0},    // the start day is not lowered to 30
        {day(2024, 1, 15), day(2024, 1, 15), 1},
        {day(2023, 11, 20), day(2024, 3, 10), 111},
        {day(2020, 1, 1), day(2024, 12, 31), 1800},
        {day(2024, 3, 10), day(2024, 3, 9), 0},     // end before start
        {rt::Value::date(0), day(2024, 3, 9), 0},
        {rt::Value::string("01-07-2024"), rt::Value::string("15-10-2024"), 105},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(call("DIASCOMERC", {c.from, c.to}).asInt64(), c.days) << text(c.from) << " .. " << text(c.to);
}

// Differs from DIASCOMERC in some spans. 20 January to 10 March 2024 is 10 + 29 + 10 = 49, where
// the 30-day reckoning with both ends would give 51. The two agree on 1 July to 15 October, 105
// days.
TEST_F(PayrollTest, DiasPrimaCountsFebruaryEndsAsThirty) {
    const CountCase cases[] = {
        {day(2024, 1, 1), day(2024, 6, 30), 180},
        {day(2024, 7, 1), day(2024, 12, 31), 180},
        {day(2024, 7, 1), day(2024, 10, 15), 105},
        {day(2023, 2, 28), day(2023, 3, 28), 29},   // a start on February's last day counts as 30
        {day(2024, 1, 1), day(2024, 2, 29), 60},
        {day(2024, 1, 31), day(2024, 2, 29), 30},
        {day(2024, 1, 20), day(2024, 3, 10), 49},   // across months: real length of February, no extra day
        {day(2024, 3, 10), day(2024, 3, 9), 0},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(call("DIASPRIMA", {c.from, c.to}).asInt64(), c.days) << text(c.from) << " .. " << text(c.to);
}

// The last three arguments are variable names, not values; the results come back in those
// variables as two-digit texts. NY is declared beforehand, NM and ND are not, and all three must
// be readable afterwards.
TEST_F(PayrollTest, TiempoFillsTheCallersVariables) {
    rt::runtime().memvars.declarePrivate("NY", rt::Value::string(""));
    EXPECT_EQ(call("TIEMPO", {day(2021, 3, 10), day(2024, 5, 25), rt::Value::string("NY"), rt::Value::string("NM"),
                              rt::Value::string("ND")}).asInt64(), 0);
    EXPECT_EQ(varText("NY"), "03");
    EXPECT_EQ(varText("NM"), "02");
    EXPECT_EQ(varText("ND"), "15");
    // November to March is four months, but day 10 comes before day 20, so one month is given back
    // as 30 days: 3 months and 10 + 30 - 20 = 20 days.
    app::payroll::Span s = app::payroll::timeBetween(jd(2023, 11, 20), jd(2024, 3, 10));
    EXPECT_EQ(s.years, 0);
    EXPECT_EQ(s.months, 3);
    EXPECT_EQ(s.days, 20);
}

// Years of 360 days and months of 30: 781 = 2 * 360 + 2 * 30 + 1. Parts equal to zero are left
// out, so 0 gives an empty text, and numbers are padded to two places.
TEST_F(PayrollTest, NTotTimeInWords) {
    EXPECT_EQ(callText("NTOTTIME", {rt::Value::integer(400)}), rt::uiText<u8" 1 año,  1 mes, 10 días">);
    EXPECT_EQ(callText("NTOTTIME", {rt::Value::integer(360)}), rt::uiText<u8" 1 año">);
    EXPECT_EQ(callText("NTOTTIME", {rt::Value::integer(781)}), rt::uiText<u8" 2 años,  2 meses,  1 día">);
    EXPECT_EQ(callText("NTOTTIME", {rt::Value::integer(0)}), "");
}

// A date on the last day of its month lands on the last day of the target month, even a longer
// one: 30 April goes to 31 May. Other days are kept unless the target month is too short. With k =
// 2, 28-02-2023 plus one month gives 29 March instead of the 31st. Negative months go back, and an
// empty date stays empty.
TEST_F(PayrollTest, SumaMesesKeepsMonthEnds) {
    struct Case {
        rt::Value date;
        int64_t months;
        int64_t k;
        const char* expected;
    } cases[] = {
        {day(2023, 1, 31), 1, 0, "28-02-2023"}, {day(2024, 1, 31), 1, 0, "29-02-2024"},
        {day(2024, 4, 30), 1, 0, "31-05-2024"}, {day(2024, 3, 15), 11, 0, "15-02-2025"},
        {day(2024, 1, 29), 1, 0, "29-02-2024"}, {day(2023, 2, 28), 1, 0, "31-03-2023"},
        {day(2023, 2, 28), 1, 2, "29-03-2023"}, {day(2023, 2, 28), 12, 2, "29-02-2024"},
        {day(2024, 3, 15), -3, 0, "15-12-2023"}, {rt::Value::date(0), 1, 0, "  -  -    "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(callText("SUMAMESES", {c.date, rt::Value::integer(c.months), rt::Value(), rt::Value::integer(c.k)}),
                  c.expected)
            << text(c.date) << " + " << c.months;
}

// The date moves back eleven months, so that its own month is the twelfth: 15-03-2024 gives
// 15-04-2023. Days the target month lacks drop to its last one, as 31 January does to 28-02-2023.
TEST_F(PayrollTest, Resta12MesesStartsTwelveMonthsBack) {
    const std::pair<rt::Value, const char*> cases[] = {
        {day(2024, 3, 15), "15-04-2023"}, {day(2024, 1, 31), "28-02-2023"}, {day(2025, 1, 30), "29-02-2024"},
        {day(2024, 3, 31), "30-04-2023"}, {day(2024, 12, 15), "15-01-2024"},
    };
    for (const auto& [date, expected] : cases) EXPECT_EQ(callText("RESTA12MESES", {date}), expected) << text(date);
}

// The start day is not counted, and a start on a rest day first moves to the next working day.
// Saturday 9 March with n = 5 moves 2 days to Monday 11, and five working days later is Monday 18,
// 7 more: 9 in all.
TEST_F(PayrollTest, CalcWkDyCountsCalendarDaysOverWorkingDays) {
    struct Case {
        rt::Value date;
        int64_t n;
        bool six;
        int64_t days;
    } cases[] = {
        {day(2024, 3, 9), 5, false, 9},    // Saturday, five-day week
        {day(2024, 3, 11), 5, false, 7},   // Monday
        {day(2024, 3, 10), 5, false, 8},   // Sunday
        {day(2024, 3, 13), 1, false, 1},   // Wednesday: Thursday
        {day(2024, 3, 15), 1, false, 3},   // Friday: Monday
        {day(2024, 3, 11), 6, true, 7},    // Monday, six-day week
        {day(2024, 3, 9), 5, true, 6},     // Saturday works in a six-day week
    };
    for (const auto& c : cases)
        EXPECT_EQ(call("CALCWKDY", {c.date, rt::Value::integer(c.n), rt::Value::logical(c.six)}).asInt64(), c.days)
            << text(c.date) << " n=" << c.n << " six=" << c.six;
    // With the third argument left out, LWKSABADO decides whether Saturday is worked; the result
    // matches the six-day case above.
    app::setPublic("LWKSABADO", rt::Value::logical(true));
    EXPECT_EQ(call("CALCWKDY", {day(2024, 3, 9), rt::Value::integer(5)}).asInt64(), 6);
}

// The second moment minus the first, as a sign column (space or "-") followed by hh:mm.
TEST_F(PayrollTest, DifTiempoIsASignedHoursAndMinutesText) {
    rt::Value d = day(2024, 3, 9);
    EXPECT_EQ(callText("DIFTIEMPO", {d, rt::Value::string("08:15"), d, rt::Value::string("08:00")}), "-00:15");
    EXPECT_EQ(callText("DIFTIEMPO", {d, rt::Value::string("08:00"), d, rt::Value::string("09:30")}), " 01:30");
    EXPECT_EQ(callText("DIFTIEMPO", {d, rt::Value::string("22:00"), day(2024, 3, 10), rt::Value::string("06:00")}),
              " 08:00");
    // Days are turned into hours: one full day plus 01:30 back gives -25:30.
    EXPECT_EQ(callText("DIFTIEMPO", {day(2024, 3, 10), rt::Value::string("06:00"), d, rt::Value::string("04:30")}),
              "-25:30");
    // A time passed as nil counts as 00:00.
    EXPECT_EQ(callText("DIFTIEMPO", {d, rt::Value(), d, rt::Value::string("00:45")}), " 00:45");
    // Arguments of the wrong kind give the number 0, not a text: a date passed as text, an empty
    // date, a time passed as a number.
    EXPECT_EQ(call("DIFTIEMPO", {rt::Value::string("09-03-2024"), rt::Value::string("08:00")}).asInt64(), 0);
    EXPECT_EQ(call("DIFTIEMPO", {rt::Value::date(0)}).asInt64(), 0);
    EXPECT_EQ(call("DIFTIEMPO", {d, rt::Value::integer(8)}).asInt64(), 0);
    // With one argument the test checks just the width: sign, two digits, colon, two digits.
    EXPECT_EQ(callText("DIFTIEMPO", {d}).size(), 6u);
}

// Days earned are commercial days * 15 / 360, shown with three decimals. The count runs to 29
// February and not to the 5 March set in G_FECHA_INI.
TEST_F(PayrollTest, VacationDaysBeforeTheFirstPeriod) {
    company("Q", "15-03-2024");
    app::setPublic("G_FECHA_INI", day(2024, 3, 5));
    employee["FECHA_ING"] = day(2023, 3, 1);
    EXPECT_EQ(text(call("TDAYTRBANT")), "15.000");      // 360 days to 29 February
    employee["FECHA_ING"] = day(2023, 3, 16);
    EXPECT_EQ(text(call("TDAYTRBANT")), "14.375");      // 345 days × 15 / 360
    // From this hiring date alone the count would be 1440 days, or 60.000; the previous vacation
    // date replaces it as the start.
    employee["FECHA_ING"] = day(2020, 3, 1);
    employee["FVAC_ANT"] = day(2023, 9, 1);
    EXPECT_EQ(text(call("TDAYTRBANT")), "7.500");       // from the previous vacation: 180 days
    // Nothing else changes, so the drop from 7.500 to zero comes from this date alone.
    app::setPublic("G_FECHA_INI", day(2024, 1, 5));
    EXPECT_EQ(text(call("TDAYTRBANT")), "0.000");       // the company started before this period
}

}  // namespace

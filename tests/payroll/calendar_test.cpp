// Calendar functions: month bounds, names, date texts, month and year differences, Mondays,
// month-end weeks, steps of a month or a year, and the conversion of the caller's range.
#include "app/shell/calendar.h"
#include "runtime/ops.h"
#include "tests/payroll/payroll_fixture.h"
#include "runtime/lib/fieldaccess.h"

namespace {

using paytest::day;
using paytest::PayrollTest;
using paytest::text;

// Calls the calendar functions by name and compares the texts, numbers and logical values they
// return. Dates may be given as date values or, in many of the functions, as dd-mm-yyyy text.
// Functions called without a date, such as MES or ULTDIA, work from the pay date that company()
// sets, so it must run first. Month ends follow two rules: ULT_DAY uses the real calendar, where
// February 2100 has 28 days, and ULTDIA gives it 29. The last test swaps the process-wide field
// hooks and has to put them back.
TEST_F(PayrollTest, MonthBoundsUseTheRealCalendar) {
    EXPECT_EQ(callText("PRI_DAY", {day(2024, 2, 17)}), "01-02-2024");
    EXPECT_EQ(callText("ULT_DAY", {day(2024, 2, 17)}), "29-02-2024");
    EXPECT_EQ(callText("ULT_DAY", {day(2100, 2, 1)}), "28-02-2100");
    EXPECT_EQ(callText("ULT_DAY", {rt::Value::string("05-04-2024")}), "30-04-2024");
    EXPECT_EQ(callText("ULT_DAY", {rt::Value::date(0)}), "  -  -    ");
}

TEST_F(PayrollTest, KeyDateTextsAreEightDigitsOrEightBlanks) {
    // Years below 1000 are filled with zeros, so 987 gives 0987, and the empty date 0 gives eight
    // blanks. The text keeps its width either way.
    const std::pair<int64_t, const char*> cases[] = {
        {rt::julianFromYMD(2024, 1, 15), "20240115"}, {rt::julianFromYMD(1999, 12, 31), "19991231"},
        {rt::julianFromYMD(2100, 2, 28), "21000228"}, {rt::julianFromYMD(987, 3, 4), "09870304"},
        {0, "        "}};
    for (const auto& [julian, expected] : cases) EXPECT_EQ(app::dtosText(julian), expected) << julian;
}

TEST_F(PayrollTest, UltDiaUsesTheDivisibleByFourRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"15-02-2024", "29"}, {"15-02-2023", "28"}, {"15-02-2100", "29"}, {"31-03-2023", "31"}, {"30-04-2023", "30"}};
    for (const auto& [payDate, days] : cases) {
        company("Q", payDate);
        EXPECT_EQ(callText("ULTDIA"), days) << payDate;
        // ULTDIA also leaves its result in the variable MULTDIA, which is therefore read after the
        // call.
        EXPECT_EQ(varText("MULTDIA"), days) << payDate;
    }
    EXPECT_TRUE(call("ESBISIES", {rt::Value::integer(2100)}).asLogical());
    EXPECT_FALSE(call("ESBISIES", {rt::Value::integer(2023)}).asLogical());
    // Text and fractions are not taken as years: "2024" and 2024.5 give false although 2024 itself
    // is a leap year.
    EXPECT_FALSE(call("ESBISIES", {rt::Value::string("2024")}).asLogical());
    EXPECT_FALSE(call("ESBISIES", {rt::Value::number(2024.5, 1)}).asLogical());
}

TEST_F(PayrollTest, DateTextParts) {
    company("Q", "15-03-2024");
    EXPECT_EQ(callText("MES"), "03");
    EXPECT_EQ(callText("ANO"), "2024");
    EXPECT_EQ(callText("MES", {day(2023, 11, 2)}), "11");
    EXPECT_EQ(callText("ANO", {rt::Value::string("02-11-1999")}), "1999");
    // A two-character text has no month part, and the result is empty.
    EXPECT_EQ(callText("MES", {rt::Value::string("02")}), "");
    // Names are padded to the longest one: ten places for months, as in Septiembre, and nine for
    // weekdays, as in Miercoles.
    EXPECT_EQ(callText("MESSTR"), "Marzo     ");
    EXPECT_EQ(callText("MESSTR", {day(2024, 9, 1)}), "Septiembre");
    EXPECT_EQ(callText("DIASTR"), "Viernes  ");
    EXPECT_EQ(callText("DIASTR", {day(2024, 3, 13)}), "Miercoles");
    EXPECT_EQ(callText("DIASTR", {day(2024, 3, 17)}), "Domingo  ");
}

TEST_F(PayrollTest, WrittenDatesUseTheMonthNamesOfGMeses) {
    // The day is filled to two places with a blank, while the month name loses its padding.
    EXPECT_EQ(callText("FECHAESC", {day(2024, 3, 5)}), " 5-Marzo-2024");
    std::vector<rt::Value> names;
    for (const char* n : {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"})
        names.push_back(rt::Value::string(n));
    // From here the names come from this array, taken by month number: December is the twelfth,
    // DIC.
    app::setPublic("G_MESES", rt::Value::array(names));
    EXPECT_EQ(callText("FEC_HOY", {day(2024, 12, 25)}), "25-DIC-2024");
    EXPECT_EQ(callText("FECHAESC", {rt::Value::string("01-01-2025")}), " 1-ENE-2025");
    EXPECT_EQ(callText("FECHAESC", {rt::Value::date(0)}), "");
}

TEST_F(PayrollTest, MonthAndYearDifferences) {
    // Days do not count: November 2023 to February 2024 is three months even from the 30th to the
    // 1st. The result has three places, and a minus sign takes one of them.
    EXPECT_EQ(callText("MESES", {day(2023, 11, 30), day(2024, 2, 1)}), "003");
    EXPECT_EQ(callText("MESES", {rt::Value::string("15-01-2014"), day(2024, 1, 1)}), "120");
    EXPECT_EQ(callText("MESES", {day(2024, 2, 1), day(2024, 1, 1)}), "-01");
    company("Q", "31-03-2024");
    employee["FECHA_ING"] = day(2022, 3, 16);
    EXPECT_EQ(callText("MESTRA"), "024");
    const struct {
        // A year counts once its anniversary is reached: 15 March 2020 to 14 March 2024 is 3, one
        // day later 4. A reversed range gives 0, not a negative number.
        rt::Value from, to;
        int64_t years;
    } cases[] = {
        {day(2020, 3, 15), day(2024, 3, 15), 4}, {day(2020, 3, 15), day(2024, 3, 14), 3},
        {day(2020, 3, 15), day(2020, 12, 31), 0}, {day(2024, 3, 15), day(2020, 3, 15), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(call("ANOS", {c.from, c.to}).asInt64(), c.years) << text(c.from) << text(c.to);
}

TEST_F(PayrollTest, MondaysInARangeAndInAMonth) {
    // Both ends of the range count. March 2024 has Mondays on 4, 11, 18 and 25; a reversed range
    // has none.
    EXPECT_EQ(call("NLUNES", {day(2024, 3, 1), day(2024, 3, 31)}).asInt64(), 4);
    EXPECT_EQ(call("NLUNES", {day(2024, 3, 4), day(2024, 3, 4)}).asInt64(), 1);
    EXPECT_EQ(call("NLUNES", {day(2024, 3, 5), day(2024, 3, 10)}).asInt64(), 0);
    EXPECT_EQ(call("NLUNES", {day(2024, 3, 31), day(2024, 3, 1)}).asInt64(), 0);
    // When NLUNESM gets no year it takes the one of the pay date, here 2024.
    company("M", "31-01-2024");
    EXPECT_EQ(call("NLUNESM", {rt::Value::integer(1)}).asInt64(), 5);   // January 2024 starts on a Monday
    EXPECT_EQ(call("NLUNESM", {rt::Value::integer(2), rt::Value::integer(2023)}).asInt64(), 4);
    EXPECT_EQ(call("NLUNESM", {rt::Value::string("7"), rt::Value::string("2024")}).asInt64(), 5);
}

TEST_F(PayrollTest, FinMesFindsAMonthEndInTheWeek) {
    // The week is the seven days from the named weekday that hold the pay date, and the answer is
    // true when a month's last day falls in it. Small letters are accepted; LUNA names no weekday
    // and gives false.
    const struct {
        const char* payDate;
        const char* start;
        bool expected;
    } cases[] = {
        {"29-03-2024", "LUNES", true},    // week 25-31 March
        {"22-03-2024", "LUNES", false},   // week 18-24 March
        {"01-04-2024", "LUNES", false},   // week 1-7 April
        {"01-04-2024", "MARTES", true},   // week 26 March - 1 April
        {"31-03-2024", "domingo", true},  // week 31 March - 6 April holds 31 March
        {"29-03-2024", "LUNA", false},
    };
    for (const auto& c : cases) {
        company("S", c.payDate);
        EXPECT_EQ(call("FINMES", {rt::Value::string(c.start)}).asLogical(), c.expected) << c.payDate << " " << c.start;
    }
}

TEST_F(PayrollTest, MovMesAndMovYearStepBackToAnExistingDay) {
    // 31 February does not exist, so the step falls back to 29 February, the last day there is.
    EXPECT_EQ(callText("MOV_MES", {day(2024, 3, 31), rt::Value::string("-")}), "29-02-2024");
    EXPECT_EQ(callText("MOV_MES", {day(2024, 1, 31), rt::Value::string("+")}), "29-02-2024");
    // Without a sign the step goes forward, and December runs over into January of the next year.
    EXPECT_EQ(callText("MOV_MES", {day(2024, 12, 15), rt::Value()}), "15-01-2025");
    EXPECT_EQ(callText("MOV_YEAR", {day(2024, 2, 29), rt::Value::string("+")}), "28-02-2025");
    EXPECT_EQ(callText("MOV_YEAR", {rt::Value::string("10-05-2024"), rt::Value::string("-")}), "10-05-2023");
    // Outside 1980-2235 the date comes back unchanged.
    EXPECT_EQ(callText("MOV_YEAR", {day(1980, 6, 1), rt::Value::string("-")}), "01-06-1980");
    // The limit applies to the date reached: December 2235 is inside it, but the step would land
    // in January 2236.
    EXPECT_EQ(callText("MOV_MES", {day(2235, 12, 1), rt::Value::string("+")}), "01-12-2235");
}

TEST_F(PayrollTest, ConviFecTurnsTheCallersRangeIntoDates) {
    // CONVIFEC takes no arguments: it reads these two variables of its caller, as text or as a
    // date, and leaves the results in FDESDE_EL and FHASTA_EL.
    rt::runtime().memvars.declarePrivate("DESDE_EL", rt::Value::string("01-03-2024"));
    rt::runtime().memvars.declarePrivate("HASTA_EL", day(2024, 3, 31));
    call("CONVIFEC");
    EXPECT_TRUE(app::var("FDESDE_EL").isDate());
    EXPECT_EQ(varText("FDESDE_EL"), "01-03-2024");
    EXPECT_EQ(varText("FHASTA_EL"), "31-03-2024");
}

}  // namespace

namespace {

// Without an employee source installed, the fields come from the current work area.
TEST_F(PayrollTest, EmployeeFieldsDefaultToTheCurrentWorkArea) {
    app::payroll::periodSources().employee.reset();
    company("Q", "31-03-2024");
    // The asterisks fill the same three places as a month count.
    EXPECT_EQ(callText("MESTRA"), "***");   // no work area: an empty hire date
    // saved is a copy, while fields refers to the live hooks. Without putting the copy back at the
    // end, later tests in the process would read this fake field.
    rt::FieldAccess saved = rt::fieldAccess();
    rt::FieldAccess& fields = rt::fieldAccess();
    // Area 0 is the current work area. A position of 0 says there is no such field, so other names
    // stay unknown.
    fields.positionFn = [](void*, int area, std::string_view name) { return area == 0 && name == "FECHA_ING" ? 3 : 0; };
    fields.readFn = [](void*, int area, std::string_view name, uint64_t&, int&, rt::Value& out) {
        if (area != 0 || name != "FECHA_ING") return 0;
        out = paytest::day(2023, 12, 16);
        return 1;
    };
    fields.putFn = [](void*, int, int, const rt::Value&) {};
    // From December 2023 to the pay month, March 2024, is three months.
    EXPECT_EQ(callText("MESTRA"), "003");
    rt::fieldAccess() = saved;
}

}  // namespace

// Day counts of a settlement: salary, elapsed, transport, severance, bonus and vacation
// days, and the hire-month adjustment.
#include "tests/payroll/payroll_fixture.h"

namespace {

using app::setPublic;
using paytest::day;
using paytest::PayrollTest;
using paytest::text;

// Sets up one termination at a time. The counts take both the first and the last day, and they
// mostly treat a month as 30 days, so expected values often differ from the calendar.
class SettlementDays : public PayrollTest {
protected:
    // The date handed to company() is the same for each call; the payroll type, the termination
    // date (ret) and the hire date vary. May be called again within a test to replace all three.
    void terminate(const char* type, rt::Value ret, rt::Value hire) {
        company(type, "31-03-2024");
        setPublic("DFECHRET", std::move(ret));
        employee["FECHA_ING"] = std::move(hire);
    }
};

TEST_F(SettlementDays, SalaryDaysOfTheTerminationPeriod) {
    terminate("Q", day(2024, 3, 31), day(2020, 1, 1));
    // 16 to 31 March is 16 calendar days, but the fortnight pays 15.
    EXPECT_EQ(call("DIASSUELDOPER").asInt64(), 15);
    terminate("M", day(2024, 2, 28), day(2020, 1, 1));
    EXPECT_EQ(call("DIASSUELDOPER").asInt64(), 30);
    terminate("Q", day(2024, 3, 20), day(2020, 1, 1));
    // A private variable hides a public one of the same name, so the count now starts at 16 March:
    // 16 to 20 is 5 days.
    rt::runtime().memvars.declarePrivate("XDESDE", day(2024, 3, 16));
    EXPECT_EQ(call("DIASSUELDOPER").asInt64(), 5);
    setPublic("DFECINIPER", day(2024, 3, 16));
    // Hired after the period began, so the count starts at the hire: 18, 19 and 20 March.
    employee["FECHA_ING"] = day(2024, 3, 18);
    EXPECT_EQ(call("DIASSUELDOPER").asInt64(), 3);
}

TEST_F(SettlementDays, DaysFromHireToTermination) {
    // In the last row January and February count 30 each, plus 20 days of March: 80. In the third,
    // 5 to 15 January gives 11, then 15 + 30 + 20 = 65.
    const struct {
        rt::Value ret, hire;
        int64_t days;
    } cases[] = {
        {day(2024, 3, 20), day(2024, 3, 18), 3},    // hired within the termination period
        {day(2023, 3, 20), day(2023, 2, 20), 29},   // February rule: 9 real days, then 20
        {day(2024, 3, 20), day(2024, 1, 5), 76},    // 11 real days of its own fortnight, then 65
        {day(2024, 3, 20), day(2024, 1, 1), 80},
    };
    for (const auto& c : cases) {
        terminate("Q", c.ret, c.hire);
        EXPECT_EQ(call("DIASTRANSCURR").asInt64(), c.days) << text(c.hire) << " .. " << text(c.ret);
    }
}

TEST_F(SettlementDays, TransportDaysAndAllowance) {
    terminate("Q", day(2024, 3, 20), day(2020, 1, 1));
    setPublic("S_MINIMO", rt::Value::integer(1300000));
    setPublic("SUB_TRANS", rt::Value::integer(162000));
    setPublic("NDIASNTR2", rt::Value::integer(2));
    employee["SUELDO"] = rt::Value::integer(1000000);
    employee["SITVIVE"] = rt::Value::string("N");
    // 20 days of March less the 2 in NDIASNTR2. The allowance is 162000 / 30 = 5400 a day, and 18
    // x 5400 = 97200.
    EXPECT_EQ(call("TOTDIASSUBTR4SLDO").asInt64(), 18);
    EXPECT_EQ(app::var("NTRANSPS").asInt64(), 97200);

    // The count now begins on 16 March instead of the 1st: 5 days, less 2.
    setPublic("LDESCQUINC", rt::Value::logical(true));
    EXPECT_EQ(call("TOTDIASSUBTR4SLDO").asInt64(), 3);     // from the fortnight's start, less 2

    // SITVIVE "S" takes the allowance away, so only NTRANSPS is checked here.
    employee["SITVIVE"] = rt::Value::string("S");
    call("TOTDIASSUBTR4SLDO");
    EXPECT_EQ(app::var("NTRANSPS").asInt64(), 0);

    employee["FECHA_ING"] = day(2024, 3, 18);               // hired in the termination month
    setPublic("NDIASNTR2", rt::Value::integer(0));
    EXPECT_EQ(call("TOTDIASSUBTR4SLDO").asInt64(), 3);
    // 3 days less 9 would be -6.
    setPublic("NDIASNTR2", rt::Value::integer(9));
    EXPECT_EQ(call("TOTDIASSUBTR4SLDO").asInt64(), 0);      // never below zero
}

TEST_F(SettlementDays, SeveranceBonusAndVacationDays) {
    terminate("Q", day(2024, 3, 20), day(2020, 1, 1));
    setPublic("DFECCESINI", day(2024, 1, 1));
    // January 30, February 30 and March 20. The count comes back as the result and is also left in
    // a public variable, here NDIASCES.
    EXPECT_EQ(call("TOTDIAS4CESAN").asInt64(), 80);
    EXPECT_EQ(app::var("NDIASCES").asInt64(), 80);

    // DINIPRIMA is text as dd-mm-yyyy, while the severance and vacation dates are date values.
    setPublic("DINIPRIMA", rt::Value::string("01-01-2024"));
    EXPECT_EQ(call("TOTDIAS4PRIMA").asInt64(), 80);
    setPublic("DINIPRIMA", rt::Value::string("05-01-2024"));
    EXPECT_EQ(call("TOTDIAS4PRIMA").asInt64(), 76);          // by the bonus count
    // From January 2023 the 30-day count would be 440; the bonus stops at 180.
    setPublic("DINIPRIMA", rt::Value::string("01-01-2023"));
    EXPECT_EQ(call("TOTDIAS4PRIMA").asInt64(), 180);
    EXPECT_EQ(app::var("NDIASPRIMA").asInt64(), 180);

    setPublic("DFECULTVC", day(2023, 7, 5));
    setPublic("DFECPRXVC", day(2024, 7, 5));
    // Eight months from 5 July to 5 March make 240, and 5 to 20 March adds 16.
    EXPECT_EQ(call("TOTDIAS4VACAC").asInt64(), 256);
    setPublic("DFECULTVC", day(2024, 3, 18));
    setPublic("DFECPRXVC", day(2024, 3, 20));
    EXPECT_EQ(call("TOTDIAS4VACAC").asInt64(), 3);
    EXPECT_EQ(app::var("NDIASTRBVC").asInt64(), 3);
}

TEST_F(SettlementDays, HireMonthAdjustment) {
    // For a hire inside the period, the adjustment is the nominal length less the real one: 30 -
    // 29 = 1 in February 2024, 30 - 31 = -1 in March, 15 - 16 = -1 in March's second fortnight.
    // The weekly row gets none.
    const struct {
        const char* type;
        rt::Value from, to, hire;
        int64_t adjustment;
    } cases[] = {
        {"M", day(2024, 2, 1), day(2024, 2, 29), day(2024, 2, 10), 1},
        {"M", day(2023, 2, 1), day(2023, 2, 28), day(2023, 2, 10), 2},
        {"M", day(2024, 3, 1), day(2024, 3, 31), day(2024, 3, 10), -1},
        {"M", day(2024, 4, 1), day(2024, 4, 30), day(2024, 4, 10), 0},
        {"M", day(2024, 3, 1), day(2024, 3, 31), day(2024, 3, 1), 0},    // hired on the period's first day
        {"Q", day(2024, 3, 16), day(2024, 3, 31), day(2024, 3, 20), -1},
        {"Q", day(2024, 3, 1), day(2024, 3, 15), day(2024, 3, 10), 0},
        {"S", day(2024, 3, 4), day(2024, 3, 10), day(2024, 3, 6), 0},
    };
    for (const auto& c : cases) {
        company(c.type, "31-03-2024");
        setPublic("DFECINIPER", c.from);
        setPublic("DFECFINPER", c.to);
        employee["FECHA_ING"] = c.hire;
        EXPECT_EQ(call("AJUSTAMESM10").asInt64(), c.adjustment) << c.type << " " << text(c.hire);
    }
}

}  // namespace

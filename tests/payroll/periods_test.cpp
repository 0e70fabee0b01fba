// Pay periods: cut dates, period bounds, the next period to post, first periods, the payroll
// date after posting and reversal, and the days of the current period for a hire.
#include "app/payroll/periods.h"

#include "tests/payroll/payroll_fixture.h"

namespace {

using app::payroll::Period;
using paytest::day;
using paytest::jd;
using paytest::PayrollTest;
using paytest::text;

// Checks pay period arithmetic mostly through tables of cases, each giving a payroll type, a date
// and the expected dates as text. A fixture test sets the type and payroll date with company(),
// calls a function by name, and reads its result or the variables it leaves behind. The two
// PayPeriods tests call the C++ functions directly with Julian days and need no variables. Types
// S, D and C count 7, 10 and 14 days, Q and M follow the calendar, and O has no fixed end.
struct DateCase {
    const char* type;
    rt::Value date;
    const char* expected;
};

// Fortnights move forward to the 15th or to the end of the month, months to their last day, while
// S and D keep the date given. A date may also arrive as text, and an empty one stays empty.
TEST_F(PayrollTest, CutDateByPayrollType) {
    const DateCase cases[] = {
        {"S", day(2024, 2, 16), "16-02-2024"}, {"Q", day(2024, 2, 16), "29-02-2024"},
        {"Q", day(2023, 2, 16), "28-02-2023"}, {"Q", day(2024, 3, 3), "15-03-2024"},
        {"Q", day(2024, 3, 15), "15-03-2024"}, {"M", day(2024, 4, 2), "30-04-2024"},
        {"D", day(2024, 4, 2), "02-04-2024"},  {"Q", rt::Value::string("20-03-2024"), "31-03-2024"},
        {"Q", rt::Value::date(0), "  -  -    "},
    };
    for (const DateCase& c : cases) {
        // The payroll date is the same in each case, so the differences come from the type and the
        // argument alone.
        company(c.type, "31-01-2024");
        EXPECT_EQ(callText("FECHCORTE", {c.date}), c.expected) << c.type << " " << text(c.date);
    }
}

// For S, D and C the date given is the end and the start is counted back: 14 January less 6 days
// is the 8th for a week, and less 13 the 1st for fourteen days. Q and M take the half or the month
// around the date, so 20 February 2024 gives the 16th to the 29th. O gives two empty dates.
TEST_F(PayrollTest, PeriodBoundsOfADate) {
    struct Case {
        const char* type;
        rt::Value date;
        const char* start;
        const char* end;
    } cases[] = {
        {"S", day(2024, 1, 14), "08-01-2024", "14-01-2024"},
        {"Q", day(2024, 2, 20), "16-02-2024", "29-02-2024"},
        {"Q", day(2024, 2, 15), "01-02-2024", "15-02-2024"},
        {"M", day(2023, 2, 10), "01-02-2023", "28-02-2023"},
        {"D", day(2024, 1, 10), "01-01-2024", "10-01-2024"},
        {"C", day(2024, 1, 14), "01-01-2024", "14-01-2024"},
        {"O", day(2024, 1, 14), "  -  -    ", "  -  -    "},
    };
    for (const Case& c : cases) {
        company(c.type, "31-01-2024");
        EXPECT_EQ(callText("INIPERFECH", {c.date}), c.start) << c.type;
        EXPECT_EQ(callText("FINPERFECH", {c.date}), c.end) << c.type;
    }
}

TEST_F(PayrollTest, PutIniFinSetsThePeriodEndingOnThePayrollDate) {
    company("Q", "31-03-2024");
    // Without an argument the period comes from G_FECHA; the next call shows that a date passed in
    // takes its place.
    call("PUTINIFIN");
    EXPECT_EQ(varText("DFECINIPER"), "16-03-2024");
    EXPECT_EQ(varText("DFECFINPER"), "31-03-2024");
    call("PUTINIFIN", {day(2024, 2, 15)});
    EXPECT_EQ(varText("DFECINIPER"), "01-02-2024");
    EXPECT_EQ(varText("DFECFINPER"), "15-02-2024");
    // Open periods move the start only.
    company("O", "20-05-2024");
    call("PUTINIFIN");
    EXPECT_EQ(varText("DFECINIPER"), "01-05-2024");
    // Still the end set by the call for 15 February, so these calls have to stay in this order.
    EXPECT_EQ(varText("DFECFINPER"), "15-02-2024");
}

TEST_F(PayrollTest, PeriodVirtSetsTheCallersVariables) {
    company("M", "28-02-2023");
    call("PERIODVIRT");
    // The variables are created as privates in the frame the fixture opened, not as publics.
    EXPECT_EQ(rt::runtime().memvars.scope("XDESDE"), rt::MemvarScope::Private);
    EXPECT_EQ(varText("XDESDE"), "01-02-2023");
    EXPECT_EQ(varText("XHASTA"), "28-02-2023");
    company("S", "14-01-2024");
    // The second call overwrites the variables left by the first.
    call("PERIODVIRT");
    EXPECT_EQ(varText("XDESDE"), "08-01-2024");
    EXPECT_EQ(varText("XHASTA"), "14-01-2024");
}

struct NextCase {
    const char* type;
    const char* payDate;
    // The period already posted, as Julian days; the texts below it are the one expected next.
    Period last;
    const char* start;
    const char* end;
};

// The next period after the last posted one, read from ULTDESDE/ULTHASTA.
TEST_F(PayrollTest, NextPeriodFollowsTheLastPostedPeriod) {
    // The new period starts the day after the last end: a week ending on the 7th is followed by
    // the 8th to the 14th. For M the payroll date has no say: after January 2023 comes February,
    // even with G_FECHA on 31 March. O starts on the last end itself, 20 January, and its end
    // stays empty.
    const NextCase cases[] = {
        // fortnights after a leap and a common February
        {"Q", "29-02-2024", {jd(2024, 2, 1), jd(2024, 2, 15)}, "16-02-2024", "29-02-2024"},
        {"Q", "28-02-2023", {jd(2023, 2, 1), jd(2023, 2, 15)}, "16-02-2023", "28-02-2023"},
        {"Q", "15-03-2024", {jd(2024, 2, 16), jd(2024, 2, 29)}, "01-03-2024", "15-03-2024"},
        {"Q", "31-03-2024", {jd(2024, 3, 1), jd(2024, 3, 15)}, "16-03-2024", "31-03-2024"},
        {"Q", "15-04-2024", {jd(2024, 3, 16), jd(2024, 3, 31)}, "01-04-2024", "15-04-2024"},
        {"Q", "30-04-2024", {jd(2024, 4, 1), jd(2024, 4, 15)}, "16-04-2024", "30-04-2024"},
        // monthly: the month after the last period, wherever G_FECHA was moved
        {"M", "28-02-2023", {jd(2023, 1, 1), jd(2023, 1, 31)}, "01-02-2023", "28-02-2023"},
        {"M", "31-03-2023", {jd(2023, 1, 1), jd(2023, 1, 31)}, "01-02-2023", "28-02-2023"},
        {"M", "31-12-2023", {jd(2024, 1, 1), jd(2024, 1, 31)}, "01-02-2024", "29-02-2024"},
        {"M", "31-03-2024", {jd(2024, 2, 1), jd(2024, 2, 29)}, "01-03-2024", "31-03-2024"},
        {"M", "30-04-2024", {jd(2024, 3, 1), jd(2024, 3, 31)}, "01-04-2024", "30-04-2024"},
        {"M", "31-07-2024", {jd(2024, 6, 1), jd(2024, 6, 30)}, "01-07-2024", "31-07-2024"},
        {"M", "31-08-2024", {jd(2024, 7, 1), jd(2024, 7, 31)}, "01-08-2024", "31-08-2024"},
        {"M", "31-01-2025", {jd(2024, 12, 1), jd(2024, 12, 31)}, "01-01-2025", "31-01-2025"},
        // weekly, ten and fourteen days
        {"S", "14-01-2024", {jd(2024, 1, 1), jd(2024, 1, 7)}, "08-01-2024", "14-01-2024"},
        {"D", "20-01-2024", {jd(2024, 1, 1), jd(2024, 1, 10)}, "11-01-2024", "20-01-2024"},
        {"C", "28-01-2024", {jd(2024, 1, 1), jd(2024, 1, 14)}, "15-01-2024", "28-01-2024"},
        // open periods start at the last end and have none
        {"O", "31-01-2024", {jd(2024, 1, 1), jd(2024, 1, 20)}, "20-01-2024", "  -  -    "},
    };
    for (const NextCase& c : cases) {
        company(c.type, c.payDate);
        // Both variables are set again for each case before the call, which reads the last period
        // from them.
        app::setPublic("ULTDESDE", rt::Value::date(c.last.start));
        app::setPublic("ULTHASTA", rt::Value::date(c.last.end));
        call("FULLFECNOM");
        EXPECT_EQ(varText("XDESDE"), c.start) << c.type << " after " << text(rt::Value::date(c.last.end));
        EXPECT_EQ(varText("XHASTA"), c.end) << c.type << " after " << text(rt::Value::date(c.last.end));
        // The posting derives the same period.
        Period next = app::payroll::nextPostingPeriod(c.type[0], c.last, app::payroll::payDate(), 0);
        // Compared as text so that the zero end of an open period matches the same blanks as the
        // empty variable.
        EXPECT_EQ(text(rt::Value::date(next.start)), c.start) << c.type;
        EXPECT_EQ(text(rt::Value::date(next.end)), c.end) << c.type;
    }
}

TEST_F(PayrollTest, NextPeriodWithNothingPostedIsThePeriodOfThePayrollDate) {
    company("M", "29-02-2024");
    // An empty last end means that nothing has been posted, so the period is taken from G_FECHA:
    // 29 February gives the whole month, and for O the 1st of May with no end.
    app::setPublic("ULTHASTA", rt::Value::date(0));
    call("FULLFECNOM");
    EXPECT_EQ(varText("XDESDE"), "01-02-2024");
    EXPECT_EQ(varText("XHASTA"), "29-02-2024");
    company("O", "20-05-2024");
    call("FULLFECNOM");
    EXPECT_EQ(varText("XDESDE"), "01-05-2024");
    EXPECT_EQ(varText("XHASTA"), "  -  -    ");
}

TEST_F(PayrollTest, NextPeriodIsOfferedOnlyWhenAsked) {
    usePostedPeriods();
    company("Q", "31-03-2024");
    // Here the last period comes from the fake source, as ULTDESDE and ULTHASTA are left unset.
    lastPosted = Period{jd(2024, 3, 1), jd(2024, 3, 15)};
    call("FULLFECNOM");
    // The plain call works out the period without offering it; the logical argument is what
    // triggers the offer.
    EXPECT_FALSE(offered.has_value());
    call("FULLFECNOM", {rt::Value::logical(true)});
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(*offered, (Period{jd(2024, 3, 16), jd(2024, 3, 31)}));
}

// For S, D and C the third date is the end of the first period, so 10 January gives the 1st to the
// 10th whatever the payroll date. For Q it only chooses the half of the payroll date's month: day
// 10 the first, day 20 the second. M ignores it. Without that date, S gives an empty period.
TEST(PayPeriods, FirstPostingPeriods) {
    using app::payroll::firstPostingPeriod;
    const int64_t payDate = jd(2024, 1, 31);
    EXPECT_EQ(firstPostingPeriod('S', jd(2024, 1, 7), jd(2024, 1, 7)), (Period{jd(2024, 1, 1), jd(2024, 1, 7)}));
    EXPECT_EQ(firstPostingPeriod('D', payDate, jd(2024, 1, 10)), (Period{jd(2024, 1, 1), jd(2024, 1, 10)}));
    EXPECT_EQ(firstPostingPeriod('C', payDate, jd(2024, 1, 14)), (Period{jd(2024, 1, 1), jd(2024, 1, 14)}));
    EXPECT_EQ(firstPostingPeriod('Q', payDate, jd(2023, 6, 10)), (Period{jd(2024, 1, 1), jd(2024, 1, 15)}));
    EXPECT_EQ(firstPostingPeriod('Q', payDate, jd(2023, 6, 20)), (Period{jd(2024, 1, 16), jd(2024, 1, 31)}));
    EXPECT_EQ(firstPostingPeriod('M', jd(2023, 2, 28), jd(2022, 5, 3)), (Period{jd(2023, 2, 1), jd(2023, 2, 28)}));
    EXPECT_EQ(firstPostingPeriod('O', payDate, jd(2024, 1, 7)).end, 0);
    EXPECT_EQ(firstPostingPeriod('S', payDate, 0), Period{});
}

TEST(PayPeriods, PayrollDateAfterPostingAndReversal) {
    using app::payroll::payDateAfterPosting;
    using app::payroll::payDateAfterReversal;
    // weekly company started 7 January: posts 1-7, moves to 14, the reversal brings back 7
    EXPECT_EQ(payDateAfterPosting('S', jd(2024, 1, 7), jd(2024, 1, 7)), jd(2024, 1, 14));
    EXPECT_EQ(payDateAfterReversal('S', jd(2024, 1, 7), jd(2024, 1, 7)), jd(2024, 1, 7));
    // Fortnights step to the next cut, so 15 February 2024 moves to the 29th and from there to 15
    // March.
    EXPECT_EQ(payDateAfterPosting('Q', jd(2024, 2, 15), 0), jd(2024, 2, 29));
    EXPECT_EQ(payDateAfterPosting('Q', jd(2024, 2, 29), 0), jd(2024, 3, 15));
    // The step goes to the end of the next month, so 31 January becomes 28 February rather than a
    // date that does not exist.
    EXPECT_EQ(payDateAfterPosting('M', jd(2023, 1, 31), 0), jd(2023, 2, 28));
    EXPECT_EQ(payDateAfterPosting('D', jd(2024, 1, 10), 0), jd(2024, 1, 20));
    EXPECT_EQ(payDateAfterPosting('C', jd(2024, 1, 14), 0), jd(2024, 1, 28));
    // An open type has no length to add, so the date passed last is returned.
    EXPECT_EQ(payDateAfterPosting('O', 0, jd(2024, 5, 5)), jd(2024, 5, 5));
    // reversal: the reversed period's end, never before the company's start
    EXPECT_EQ(payDateAfterReversal('Q', jd(2024, 3, 31), jd(2020, 1, 1)), jd(2024, 3, 31));
    // The later of the two dates wins: 31 March gives way to a start on 15 April. With 0 as the
    // start, the period's end stands.
    EXPECT_EQ(payDateAfterReversal('Q', jd(2024, 3, 31), jd(2024, 4, 15)), jd(2024, 4, 15));
    EXPECT_EQ(payDateAfterReversal('Q', jd(2024, 3, 15), 0), jd(2024, 3, 15));
    EXPECT_EQ(payDateAfterReversal('M', jd(2023, 2, 28), 0), jd(2023, 2, 28));
    EXPECT_EQ(payDateAfterReversal('D', jd(2024, 1, 20), 0), jd(2024, 1, 20));
    EXPECT_EQ(payDateAfterReversal('C', jd(2024, 1, 28), 0), jd(2024, 1, 28));
}

TEST_F(PayrollTest, NominalDaysAndFirstHalfOfTheMonth) {
    // The open type and the unknown X both count as 30 days.
    const std::pair<const char*, int> cases[] = {{"S", 7}, {"D", 10}, {"C", 14}, {"Q", 15}, {"M", 30}, {"O", 30}, {"X", 30}};
    for (const auto& [type, days] : cases) {
        company(type, "15-03-2024");
        EXPECT_EQ(call("TOTDIASPERIODO").asInt64(), days) << type;
    }
    company("Q", "15-03-2024");
    // The 15th still belongs to the first half; the 16th is the first day outside it.
    EXPECT_TRUE(call("QUINCE").asLogical());
    company("Q", "16-03-2024");
    EXPECT_FALSE(call("QUINCE").asLogical());
}

// Days run from the later of hire and period start to the end, both included, and are capped at
// the nominal length. From 16 to 31 March is 16 days, paid as 15; from the 20th it is 12. Short
// periods are not filled up for a hire on their first day: 16 to 29 February pays 14. An empty
// hire date counts as the whole period.
TEST_F(PayrollTest, PutDysPerPaysNoMoreThanTheNominalDays) {
    struct Case {
        const char* type;
        const char* payDate;
        rt::Value hire;
        int64_t days;
    } cases[] = {
        {"Q", "31-03-2024", day(2024, 3, 16), 15},   // a 31-day month's second half
        {"Q", "31-03-2024", day(2020, 5, 4), 15},    // a whole fortnight
        {"Q", "31-03-2024", day(2024, 3, 20), 12},
        {"Q", "31-03-2024", day(2024, 4, 1), 0},     // hired after the period
        {"Q", "29-02-2024", day(2024, 2, 16), 14},
        {"M", "31-03-2024", day(2024, 3, 1), 30},
        {"M", "29-02-2024", day(2024, 2, 10), 20},
        {"S", "14-01-2024", day(2024, 1, 12), 3},
        {"Q", "31-03-2024", rt::Value::date(0), 15},
    };
    for (const Case& c : cases) {
        company(c.type, c.payDate);
        // Has to come before PUTDYSPER, which takes no arguments and counts within the period set
        // here.
        call("PUTINIFIN");
        employee["FECHA_ING"] = c.hire;
        EXPECT_EQ(call("PUTDYSPER").asInt64(), c.days) << c.type << " hired " << text(c.hire);
    }
}

// The date is first moved to the end of its own fortnight and then stepped. With 3 steps, 3
// January goes to the 15th, then 31 January, 15 February and 29 February. An open type has no
// period ends, so the result is empty.
TEST_F(PayrollTest, SumaQuincenasStepsPeriodEnds) {
    company("Q", "31-01-2024");
    EXPECT_EQ(callText("SUMAQUINCENAS", {day(2024, 1, 20), rt::Value::integer(0)}), "31-01-2024");
    EXPECT_EQ(callText("SUMAQUINCENAS", {day(2024, 1, 20), rt::Value::integer(2)}), "29-02-2024");
    EXPECT_EQ(callText("SUMAQUINCENAS", {day(2024, 1, 3), rt::Value::integer(3)}), "29-02-2024");
    company("O", "31-01-2024");
    EXPECT_EQ(callText("SUMAQUINCENAS", {day(2024, 1, 3), rt::Value::integer(3)}), "  -  -    ");
}

// The open type O has no word of its own and shows the same one as Q.
TEST_F(PayrollTest, ActFechBarNamesThePayrollType) {
    const std::pair<const char*, const char*> cases[] = {
        {"S", "Semanal"}, {"Q", "Quincenal"}, {"M", "Mensual"}, {"D", "Decanal"}, {"C", "Catorcenal"}, {"O", "Quincenal"}};
    for (const auto& [type, word] : cases) {
        company(type, "31-01-2024");
        call("ACTFECHBAR");
        EXPECT_EQ(varText("CELTIPNOM"), word) << type;
    }
}

}  // namespace

// The novelty codes and texts, the split of a novelty into period rows (the 30-day count at a
// 31st and at the end of February, the employer days of a general sick leave spread), and the
// vacation days by service length, each a table of cases worked by hand.
#include <gtest/gtest.h>

#include "app/novelties/noveltycodes.h"
#include "app/novelties/noveltyrows.h"
#include "app/novelties/vacationdays.h"
#include "app/shell/calendar.h"
#include "runtime/lib/uitext.h"

namespace {

namespace nov = app::novelties;

int64_t d(int y, int m, int day) { return app::dayOf(y, m, day); }

TEST(NoveltyCodes, TextsOfEveryCodeAndBack) {
    EXPECT_EQ(nov::typeText("1"), "Incapacidad");
    EXPECT_EQ(nov::typeText("3"), rt::uiText<u8"Suspensión">);
    EXPECT_EQ(nov::classText("12"), rt::uiText<u8"IGE:Prórroga Incap.Enferm.General">);
    EXPECT_EQ(nov::classText("54"), "Licencia No Remunarada");
    // An unknown code reads as 22 blanks.
    for (const char* unknown : {"6", "", "15", "55", "1 "}) {
        EXPECT_EQ(nov::typeText(unknown), std::string(22, ' ')) << unknown;
        EXPECT_EQ(nov::classText(unknown), std::string(22, ' ')) << unknown;
    }
    int classes = 0;
    for (const nov::NoveltyType& t : nov::noveltyTypes())
        for (const nov::NoveltyClass& c : t.classes) {
            ++classes;
            EXPECT_EQ(nov::classCodeOfText(c.text), c.code);
            EXPECT_EQ(std::string(c.code, 1), t.code);
        }
    EXPECT_EQ(classes, 16);
    EXPECT_EQ(nov::classCodeOfText("  Voluntario "), "21");
    EXPECT_EQ(nov::classCodeOfText("Otra cosa"), "");
}

struct SplitCase {
    const char* name;
    nov::SplitRequest request;
    std::vector<nov::PeriodRow> rows;
};

TEST(NoveltySplit, OneRowPerPeriodTouched) {
    const SplitCase cases[] = {
        {"20-day sick leave from the 10th of a 31-day month, fortnightly",
         {"1", "11", d(2024, 1, 10), 20, 3, 'Q', d(2024, 1, 15)},
         {{d(2024, 1, 10), d(2024, 1, 15), 6, 3, d(2024, 1, 15)}, {d(2024, 1, 16), d(2024, 1, 29), 14, 0, d(2024, 1, 31)}}},
        {"across 28 February of a common year: that fortnight counts 15",
         {"1", "12", d(2023, 2, 20), 15, 0, 'Q', d(2023, 2, 28)},
         {{d(2023, 2, 20), d(2023, 2, 28), 11, 0, d(2023, 2, 28)}, {d(2023, 3, 1), d(2023, 3, 4), 4, 0, d(2023, 3, 15)}}},
        {"across 29 February of a leap year",
         {"1", "13", d(2024, 2, 20), 15, 0, 'Q', d(2024, 2, 29)},
         {{d(2024, 2, 20), d(2024, 2, 29), 11, 0, d(2024, 2, 29)}, {d(2024, 3, 1), d(2024, 3, 4), 4, 0, d(2024, 3, 15)}}},
        {"a short February never gives more days than are left",
         {"1", "12", d(2023, 2, 16), 14, 0, 'Q', d(2023, 2, 28)},
         {{d(2023, 2, 16), d(2023, 2, 28), 14, 0, d(2023, 2, 28)}}},
        {"a 31st adds no day in a monthly payroll",
         {"3", "32", d(2024, 1, 25), 10, 0, 'M', d(2024, 1, 31)},
         {{d(2024, 1, 25), d(2024, 1, 31), 6, 0, d(2024, 1, 31)}, {d(2024, 2, 1), d(2024, 2, 4), 4, 0, d(2024, 2, 29)}}},
        {"enjoyed vacations count real days",
         {"5", "51", d(2024, 1, 25), 10, 0, 'M', d(2024, 1, 31)},
         {{d(2024, 1, 25), d(2024, 1, 31), 7, 0, d(2024, 1, 31)}, {d(2024, 2, 1), d(2024, 2, 3), 3, 0, d(2024, 2, 29)}}},
        {"employer days spread over the rows, the earliest first",
         {"1", "11", d(2024, 1, 14), 10, 3, 'Q', d(2024, 1, 15)},
         {{d(2024, 1, 14), d(2024, 1, 15), 2, 2, d(2024, 1, 15)}, {d(2024, 1, 16), d(2024, 1, 23), 8, 1, d(2024, 1, 31)}}},
        {"money vacations keep their first row only",
         {"5", "52", d(2024, 1, 10), 20, 0, 'Q', d(2024, 1, 15)},
         {{d(2024, 1, 10), d(2024, 1, 15), 6, 0, d(2024, 1, 15)}}},
        {"a termination is one row on its date",
         {"2", "21", d(2024, 1, 12), 30, 0, 'Q', d(2024, 1, 15)},
         {{d(2024, 1, 12), d(2024, 1, 12), 0, 0, d(2024, 1, 15)}}},
        {"a novelty within the period is one row",
         {"1", "14", d(2024, 1, 2), 5, 0, 'Q', d(2024, 1, 15)},
         {{d(2024, 1, 2), d(2024, 1, 6), 5, 0, d(2024, 1, 15)}}},
        {"weekly periods",
         {"3", "31", d(2024, 1, 5), 5, 0, 'S', d(2024, 1, 7)},
         {{d(2024, 1, 5), d(2024, 1, 7), 3, 0, d(2024, 1, 7)}, {d(2024, 1, 8), d(2024, 1, 9), 2, 0, d(2024, 1, 14)}}},
        {"an open period has no end: one row",
         {"1", "11", d(2024, 1, 10), 40, 3, 'O', 0},
         {{d(2024, 1, 10), d(2024, 2, 18), 40, 3, 0}}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(nov::splitIntoPeriods(c.request), c.rows) << c.name;
}

TEST(NoveltySplit, WholePeriodChoiceOnlyFromTheFirstDayToTheEnd) {
    EXPECT_TRUE(nov::coversWholePeriod(d(2024, 1, 1), 14, d(2024, 1, 1), d(2024, 1, 15)));
    EXPECT_TRUE(nov::coversWholePeriod(d(2024, 1, 1), 21, d(2024, 1, 1), d(2024, 1, 15)));
    EXPECT_FALSE(nov::coversWholePeriod(d(2024, 1, 1), 13, d(2024, 1, 1), d(2024, 1, 15)));
    EXPECT_FALSE(nov::coversWholePeriod(d(2024, 1, 2), 20, d(2024, 1, 1), d(2024, 1, 15)));
}

TEST(VacationDays, ServicePeriodEndsByServiceLength) {
    const struct {
        int64_t previous, start, end;
    } cases[] = {
        {d(2023, 3, 1), d(2023, 9, 10), d(2023, 9, 10)},    // 190 days: the start itself
        {d(2022, 1, 10), d(2023, 6, 1), d(2023, 1, 9)},     // 502 days: one year on, less a day
        {d(2021, 6, 2), d(2023, 6, 1), d(2023, 6, 1)},      // 720 days: two years on is after the start
        {d(2021, 1, 10), d(2023, 6, 1), d(2023, 1, 9)},     // 862 days: two years on
        {d(2020, 1, 10), d(2023, 6, 1), d(2023, 1, 9)},     // 1,222 days: three years on
        {d(2019, 1, 10), d(2023, 6, 1), d(2023, 1, 9)},     // 1,582 days: four years on
        {d(2017, 1, 10), d(2023, 6, 1), d(2022, 1, 9)},     // more than 1,800 days: five years on
        {d(2022, 2, 28), d(2023, 3, 6), d(2023, 2, 27)},
        {d(2022, 3, 1), d(2023, 3, 6), d(2023, 2, 28)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nov::serviceEndDate(c.previous, c.start), c.end) << app::payDateText(c.previous);
    // FVAC_ANT counts once the service passes 360 days and it is not empty.
    EXPECT_EQ(nov::previousVacationDate(d(2020, 3, 1), d(2023, 3, 1), d(2024, 3, 4)), d(2023, 3, 1));
    EXPECT_EQ(nov::previousVacationDate(d(2020, 3, 1), 0, d(2024, 3, 4)), d(2020, 3, 1));
    EXPECT_EQ(nov::previousVacationDate(d(2023, 6, 1), d(2023, 9, 1), d(2024, 3, 4)), d(2023, 6, 1));
}

struct VacationCase {
    const char* name;
    nov::VacationFacts facts;
    int64_t previous, serviceEnd;
    nov::VacationDays days;
};

TEST(VacationDays, WorkingAndCalendarDays) {
    nov::VacationFacts base;
    base.cls = "51";
    base.start = d(2023, 3, 6);   // a Monday
    base.hire = d(2020, 3, 1);
    base.accrued = 9.45;
    base.periodStart = d(2023, 3, 1);
    auto with = [&](auto change) {
        nov::VacationFacts f = base;
        change(f);
        return f;
    };
    const VacationCase cases[] = {
        // Service 1 March 2022 .. 28 February 2023: 360 days, 15 earned; the period adds
        // (28 Feb - 1 Mar + 3) x 15 / 360 = 0.08: 9.53 rounds to 10 working days, 14 calendar.
        {"late February adds three days", base, d(2022, 3, 1), d(2023, 2, 28), {d(2022, 3, 1), d(2023, 2, 28), 15, 10, 14}},
        // Ending on 27 February the period adds (-2 + 1) x 15 / 360: 9.41 rounds to 9.
        {"earlier in February one day", base, d(2022, 2, 28), d(2023, 2, 27), {d(2022, 2, 28), d(2023, 2, 27), 15, 9, 11}},
        // 24 days not worked: 15 - 1 earned, and one day less due.
        {"days not worked", with([](auto& f) { f.daysNotWorked = 24; }), d(2022, 3, 1), d(2023, 2, 28),
         {d(2022, 3, 1), d(2023, 2, 28), 14, 9, 11}},
        // A service period under 180 days (156; 6.5 days earned) gives no working days.
        {"short service", base, d(2022, 10, 1), d(2023, 3, 6), {d(2022, 10, 1), d(2023, 3, 6), 7, 0, 0}},
        // ... except for a fixed-term contract of under a year.
        {"short fixed-term contract", with([](auto& f) { f.fixedTerm = true; f.hire = d(2022, 10, 1); }),
         d(2022, 10, 1), d(2023, 3, 6), {d(2022, 10, 1), d(2023, 3, 6), 7, 10, 14}},
        // In money the calendar days are the working days.
        {"vacations in money", with([](auto& f) { f.cls = "52"; }), d(2022, 3, 1), d(2023, 2, 28),
         {d(2022, 3, 1), d(2023, 2, 28), 15, 10, 10}},
        // Six working days a week: 10 working days from a Monday, back on the next Friday.
        {"six-day week", with([](auto& f) { f.sixDayWeek = true; }), d(2022, 3, 1), d(2023, 2, 28),
         {d(2022, 3, 1), d(2023, 2, 28), 15, 10, 11}},
    };
    for (const VacationCase& c : cases) EXPECT_EQ(nov::vacationDays(c.facts, c.previous, c.serviceEnd), c.days) << c.name;
}

}  // namespace

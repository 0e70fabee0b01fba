// Days in a month, the calendar's caption, and the viewer's answer and date format.
#include <gtest/gtest.h>

#include "app/reports/calendarviewer.h"
#include "tests/reports/reports_fixture.h"

namespace reportstest {
namespace {

using rt::Value;

// STOD reads yyyymmdd whatever the current date format is, so these dates stay right after the
// viewer changes that format.
Value date(const char* yyyymmdd) { return call("STOD", {text(yyyymmdd)}); }

TEST_F(ReportsTest, DaysInAMonthFollowLeapYears) {
    // 2000 is divisible by 400 and has a 29 February; 1900 is a century year that is not, so it
    // gives 28.
    struct Case {
        const char* date;
        int64_t days;
    } cases[] = {{"20000210", 29}, {"19000228", 28}, {"20240201", 29}, {"20230215", 28}, {"20230430", 30}, {"20231231", 31}};
    for (const Case& c : cases) EXPECT_EQ(call("NDIASMES", {date(c.date)}).asInt64(), c.days) << c.date;
    // Day number zero is the empty date, which answers 0 days.
    EXPECT_EQ(call("NDIASMES", {Value::date(0)}).asInt64(), 0);
}

TEST_F(ReportsTest, TheViewerWithoutAClickAnswersTodayAndLeavesTheLongDateFormat) {
    EXPECT_EQ(app::reports::calendarCaption(date("20140305").julian()), "Marzo 05 de 2014");
    Value chosen = call("MICALENDAR");
    EXPECT_EQ(chosen.julian(), call("DATE").julian());
    // This must follow the MICALENDAR call, whose lasting effect on the format is what is checked.
    EXPECT_EQ(call("DTOC", {date("20140305")}).str(), "05-03-2014");
}

}  // namespace
}  // namespace reportstest

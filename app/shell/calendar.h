// Calendar arithmetic on Julian day numbers (0 is the empty date) for the application: month
// bounds, weekdays, the payroll's date text and the Spanish names of months and weekdays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

struct Ymd {
    int y = 0, m = 0, d = 0;
};

Ymd ymdOf(int64_t jd);                       // all zero for the empty date
int64_t dayOf(int y, int m, int d);          // 0 when the date does not exist
int realMonthDays(int y, int m);             // the real calendar
bool divisibleLeap(int y);                   // the payroll's leap rule: divisible by 4
int64_t firstOfMonth(int64_t jd);            // 0 for the empty date
int64_t firstOfMonth(int64_t year, int64_t month);   // 0 when there is no such month
int64_t lastOfMonth(int64_t jd);
bool isLastOfFebruary(int64_t jd, bool realCalendar);
// 1 Sunday .. 7 Saturday; 0 for the empty date.
int weekdayOf(int64_t jd);
// Months counted from year 0 (year × 12 + month), for whole-month differences.
int64_t monthIndex(int64_t jd);

// "dd-mm-yyyy", or "  -  -    " for the empty date: the form of G_FECHA whatever SET DATE is.
std::string payDateText(int64_t jd);
// A "dd-mm-yyyy" text (two-digit years by SET EPOCH); 0 when it is not a date.
int64_t payDateFromText(std::string_view text);

// Spanish names: month 1-12, weekday 1 (Sunday) .. 7; "" outside.
const char* spanishMonth(int month);
const char* spanishWeekday(int weekday);

// DTOS: "yyyymmdd", eight blanks for the empty date (the form of date index keys).
std::string dtosText(int64_t jd);

// Text padded with blanks (or cut) to `width` characters.
std::string padRight(std::string_view text, size_t width);
// n in `width` places with leading zeros; asterisks when it does not fit, as a numeric field shows it.
std::string zeroPadded(int64_t n, int width);
// n right-aligned in `width` places; asterisks when it does not fit.
std::string blankPadded(int64_t n, int width);

}  // namespace app

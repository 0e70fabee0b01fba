// Day counts of the commercial 360-day year (severance, bonuses, vacations), month steps,
// working days and time differences. Dates are Julian day numbers (0 empty).
#pragma once

#include <cstdint>
#include <string>

namespace app::payroll {

// Full years from d1 to d2: 0 unless d2's year is later; one less when d2's month and day
// come before d1's.
int fullYears(int64_t d1, int64_t d2);
// Commercial days from d1 to d2, both counted: months of 30 days, a 31st and February's last
// day (by the divisible-by-4 rule) end a month at 30. 0 when a date is empty or d2 < d1.
int commercialDays(int64_t d1, int64_t d2);
// The bonus variant: February's last day (real calendar) counts as 30 at either end; an end
// day above 30 counts as 30 only when it is not below the start day; across a month boundary
// the days follow the real length of the month before d2's month.
int bonusDays(int64_t d1, int64_t d2);

// Years, months and days between two dates by the commercial month rules, the days not
// counted inclusively.
struct Span {
    int years = 0, months = 0, days = 0;
};
Span timeBetween(int64_t d1, int64_t d2);

// Commercial days in words: " 1 año,  1 mes, 10 días"; each part omitted when 0.
std::string durationWords(int64_t days);

// d moved n months (month-end dates stay at the month's end; February after the 27th goes to
// the target's end, less k days when the target is not February).
int64_t addMonths(int64_t d, int64_t n, int64_t k);
// Start of the twelve months that end on d: the same day of the next month one year earlier
// (lowered to that month's length); for December, the same day of January of d's year.
int64_t twelveMonthsBefore(int64_t d);
// Calendar days from d to the first working day after n working days, in a week of five
// (Monday to Friday) or six working days.
int64_t workingDaySpan(int64_t d, int64_t n, bool sixDayWeek);

// Minutes since midnight of an "hh:mm" text (digits before and after the colon).
int minutesOfText(const std::string& text);
// Signed difference of two moments as "shh:mm": a minus when negative, else a blank.
std::string timeDifferenceText(int64_t d1, int minutes1, int64_t d2, int minutes2);

}  // namespace app::payroll

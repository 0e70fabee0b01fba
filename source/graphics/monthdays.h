// The calendar's day arithmetic callable by name (canvasfuncs.cpp): NDAYSMONTH and NS2DATE.
#pragma once

#include <cstdint>

namespace win {

// NDAYSMONTH's work: the days of the month of a date (a julian day number); 0 for the empty date.
int daysInMonthOf(int64_t julian);
// NS2DATE's work: the julian day number of that day, 0 (the empty date) when it does not exist.
int64_t julianOfDay(int64_t day, int64_t month, int64_t year);

}  // namespace win

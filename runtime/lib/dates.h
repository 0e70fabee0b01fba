// The date functions for C++ callers: today, dates read from text by SET DATE, the
// "yyyymmdd" key, the parts of a date and the clock. dates.cpp registers the same bodies by
// name (DATE, CTOD, DTOS, STOD, YEAR, MONTH, DAY, DOW, SECONDS, TIME). Dates are Julian day
// numbers, 0 the empty date; DTOC's text is rt::dateText (ops.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt::lib {

// The day of a date or a date-time, as the functions by name read their argument; 0 for
// anything else.
int64_t dayOfValue(const Value& v);

// DATE: the local day.
int64_t today();
// CTOD: a text read by SET DATE and SET EPOCH; 0 when it is no date.
int64_t dateFromText(std::string_view text);
// DTOS: "yyyymmdd", eight blanks for the empty date.
std::string dateKey(int64_t julian);
// STOD: a "yyyymmdd" text; 0 for anything else.
int64_t dateFromKey(std::string_view key);

// YEAR, MONTH, DAY: parts of a date, 0 for the empty date.
int yearOf(int64_t julian);
int monthOf(int64_t julian);
int dayOfMonth(int64_t julian);
// DOW: 1 for Sunday to 7 for Saturday; 0 for the empty date.
int dayOfWeek(int64_t julian);

// SECONDS: seconds since midnight, to the hundredth.
double secondsToday();
// TIME: "hh:mm:ss" of the local clock.
std::string timeNow();

}  // namespace rt::lib

// Dates and times read from text and written as text, and the clock, for CTOD, pictures,
// value conversion and the date-time functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt::lib {

constexpr int64_t kMsPerDay = 86400000;

// Julian day of a date text read in the order of the date format's d, m and y fields
// (SET DATE when `format` is empty); a year below 100 is placed by SET EPOCH. Runs of
// non-digits separate the fields. 0 (the empty date) when a field is missing or the date
// does not exist.
int64_t julianFromText(std::string_view text, std::string_view format = {});

// "hh:mm:ss", or "hh:mm:ss.fff" with milliseconds, of milliseconds since midnight.
std::string timeText(int64_t msOfDay, bool withMillis);

// Milliseconds since midnight of a text "hh[:mm[:ss[.fff]]]"; -1 when it is not a time.
int64_t timeFromText(std::string_view text);

// The day and the milliseconds since midnight of a date-time value's milliseconds.
void splitDateTime(int64_t ms, int64_t& julian, int64_t& msOfDay);

// The local clock.
struct LocalNow {
    int64_t julian = 0;
    int64_t msOfDay = 0;
};
LocalNow localNow();

// Puts another date format (and century) in force for a scope, as SET DATE would.
class DateFormatScope {
public:
    DateFormatScope(std::string_view format, bool century);
    ~DateFormatScope();
    DateFormatScope(const DateFormatScope&) = delete;
    DateFormatScope& operator=(const DateFormatScope&) = delete;
private:
    std::string format_;
    bool century_;
};

// English names: month 1-12 and day of week 1 (Sunday) to 7; "" outside.
const char* monthName(int month);
const char* dayName(int dow);

// The "dd/mm/yy" format of British dates (@E pictures), "dd/mm/yyyy" under SET CENTURY.
std::string britishDateFormat();

}  // namespace rt::lib

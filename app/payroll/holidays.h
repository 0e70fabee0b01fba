// The company's holiday file CALENDAR.DAT (read only; no part of the system writes it).
//
// Format: 2 bytes that are skipped, then one 3-byte entry per holiday: (year - 1980), month,
// day, each a byte; a backslash may precede an entry. A date is a holiday when its 3 bytes
// occur anywhere after the first 2. A missing or unreadable file means no holidays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::payroll {

// Bytes read from the file at most: every date the format can name (years 1980-2235), each
// with a backslash, fits several times over.
constexpr size_t kMaxHolidayFileBytes = size_t{1} << 20;

class HolidayCalendar {
public:
    // The holidays named by the file's contents (any length, a cut entry is ignored).
    static HolidayCalendar fromBytes(std::string_view contents);
    // The holidays of the file at an application path; none when it cannot be read.
    static HolidayCalendar load(const std::string& appPath);
    // The file of the company folder G_CAMINO.
    static HolidayCalendar ofCompany();

    bool isHoliday(int64_t day) const;
    // Holidays from `from` to `to`, both included.
    int64_t countBetween(int64_t from, int64_t to) const;

private:
    std::vector<int64_t> days_;   // sorted, each once
};

}  // namespace app::payroll

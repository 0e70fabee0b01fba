// The holiday file CALENDAR.DAT.
#include "app/payroll/holidays.h"

#include <algorithm>

#include "app/shell/calendar.h"
#include "app/payroll/payvars.h"
#include "app/shell/globals.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"

namespace app::payroll {

namespace {

// Turns the holiday file into a sorted list of day numbers and answers date queries by binary
// search. The bytes pass from readBounded through load to fromBytes, which alone fills the list,
// so queries never go back to the file.
constexpr size_t kSkippedBytes = 2;
constexpr int kFirstYear = 1980;

std::string readBounded(const std::string& appPath) {
    namespace fio = rt::fileio;
    fio::File file;
    if (fio::openFile(rt::paths::resolve(appPath), fio::Access::Read, fio::Share::DenyNone, file) != 0)
        return {};
    std::string out(kMaxHolidayFileBytes, '\0');
    size_t filled = 0;
    // A read may return less than asked, so it repeats until the buffer is full, the file ends or
    // a read fails; bytes already received are kept.
    while (filled < out.size()) {
        size_t got = 0;
        if (fio::readFile(file.handle(), out.data() + filled, out.size() - filled, got) != 0 || got == 0) break;
        filled += got;
    }
    out.resize(filled);
    return out;
}

}  // namespace

HolidayCalendar HolidayCalendar::fromBytes(std::string_view contents) {
    HolidayCalendar cal;
    if (contents.size() < kSkippedBytes + 3) return cal;
    std::string_view rest = contents.substr(kSkippedBytes);
    // Steps one byte, not three, so a backslash cannot misalign entries: 44, 12, 25 gives
    // 2024-12-25 at any offset. Windows for which dayOf returns 0 are dropped.
    for (size_t i = 0; i + 3 <= rest.size(); ++i) {
        int y = kFirstYear + static_cast<unsigned char>(rest[i]);
        int m = static_cast<unsigned char>(rest[i + 1]);
        int d = static_cast<unsigned char>(rest[i + 2]);
        if (int64_t day = dayOf(y, m, d)) cal.days_.push_back(day);
    }
    // unique removes only adjacent repeats, so sorting comes first; a repeated day would be
    // counted twice by countBetween.
    std::sort(cal.days_.begin(), cal.days_.end());
    cal.days_.erase(std::unique(cal.days_.begin(), cal.days_.end()), cal.days_.end());
    return cal;
}

HolidayCalendar HolidayCalendar::load(const std::string& appPath) { return fromBytes(readBounded(appPath)); }

HolidayCalendar HolidayCalendar::ofCompany() { return load(pub::G_CAMINO.text() + "CALENDAR.DAT"); }

bool HolidayCalendar::isHoliday(int64_t day) const {
    return day > 0 && std::binary_search(days_.begin(), days_.end(), day);
}

int64_t HolidayCalendar::countBetween(int64_t from, int64_t to) const {
    if (from <= 0 || to < from) return 0;
    auto lo = std::lower_bound(days_.begin(), days_.end(), from);
    // Points past the last day not after `to`: with days 10, 12, 15, the range 10 to 12 gives 2.
    auto hi = std::upper_bound(days_.begin(), days_.end(), to);
    return hi - lo;
}

}  // namespace app::payroll

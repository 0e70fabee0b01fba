// Calendar dates as Julian day numbers and their text by SET DATE and SET CENTURY.
#include "runtime/ops.h"

#include <cstdint>
#include <cstdio>

#include "runtime/runtime.h"

namespace rt {

namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && leapYear(y)) ? 29 : days[m - 1];
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Days from March 1st to the first of each month (January and February ending the year before):
// the (153 * month + 2) / 5 of the day-number formula, one entry per calendar month.
constexpr int kMonthStart[12] = {
    (153 * 10 + 2) / 5, (153 * 11 + 2) / 5, (153 * 0 + 2) / 5, (153 * 1 + 2) / 5, (153 * 2 + 2) / 5, (153 * 3 + 2) / 5,
    (153 * 4 + 2) / 5,  (153 * 5 + 2) / 5,  (153 * 6 + 2) / 5, (153 * 7 + 2) / 5, (153 * 8 + 2) / 5, (153 * 9 + 2) / 5,
};

int64_t julianFromYMD(int y, int m, int d) {
    // Every month has 28 days: only a later day asks for the month's length.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || (d > 28 && d > daysInMonth(y, m))) return 0;
    // Proleptic Gregorian calendar to Julian Day Number, years counted from March 4801 BC:
    // everything is positive, so the divisions are unsigned.
    const uint32_t yy = static_cast<uint32_t>(y) + 4800u - (m < 3 ? 1u : 0u);
    return static_cast<int64_t>(static_cast<uint32_t>(d) + static_cast<uint32_t>(kMonthStart[m - 1]) + 365u * yy +
                                yy / 4 - yy / 100 + yy / 400) - 32045;
}

void ymdFromJulian(int64_t jd, int& y, int& m, int& d) {
    if (jd <= 0) {
        y = m = d = 0;
        return;
    }
    // Every intermediate is positive: unsigned divisions.
    const uint64_t a = static_cast<uint64_t>(jd) + 32044;
    const uint64_t b = (4 * a + 3) / 146097;
    const uint64_t c = a - 146097 * b / 4;
    const uint64_t e = (4 * c + 3) / 1461;
    const uint64_t f = c - 1461 * e / 4;
    const uint64_t g = (5 * f + 2) / 153;
    d = static_cast<int>(f - (153 * g + 2) / 5 + 1);
    m = static_cast<int>(g + 3 - 12 * (g / 10));
    y = static_cast<int>(static_cast<int64_t>(100 * b + e + g / 10) - 4800);
}

std::string dateText(int64_t jd) {
    const Settings& set = runtime().settings;
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    bool empty = jd <= 0;
    const std::string& fmt = set.dateFormat;
    std::string out;
    for (size_t i = 0; i < fmt.size();) {
        char c = lower(fmt[i]);
        if (c != 'd' && c != 'm' && c != 'y') {
            out += fmt[i++];
            continue;
        }
        size_t run = 1;
        while (i + run < fmt.size() && lower(fmt[i + run]) == c) ++run;
        i += run;
        int digits = 2;
        int field = c == 'd' ? d : m;
        if (c == 'y') {
            digits = (set.century || run >= 4) ? 4 : 2;
            field = digits == 4 ? y : y % 100;
        }
        if (empty) {
            out.append(static_cast<size_t>(digits), ' ');
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%0*d", digits, field);
            out += buf;
        }
    }
    return out;
}

}  // namespace rt

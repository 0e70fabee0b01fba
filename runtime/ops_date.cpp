// Calendar dates as Julian day numbers and their text by SET DATE and SET CENTURY.
#include "runtime/ops.h"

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

int64_t julianFromYMD(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return 0;
    // Proleptic Gregorian calendar to Julian Day Number (integer arithmetic).
    int64_t a = (14 - m) / 12;
    int64_t yy = y + 4800 - a;
    int64_t mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void ymdFromJulian(int64_t jd, int& y, int& m, int& d) {
    if (jd <= 0) {
        y = m = d = 0;
        return;
    }
    int64_t a = jd + 32044;
    int64_t b = (4 * a + 3) / 146097;
    int64_t c = a - 146097 * b / 4;
    int64_t e = (4 * c + 3) / 1461;
    int64_t f = c - 1461 * e / 4;
    int64_t g = (5 * f + 2) / 153;
    d = static_cast<int>(f - (153 * g + 2) / 5 + 1);
    m = static_cast<int>(g + 3 - 12 * (g / 10));
    y = static_cast<int>(100 * b + e - 4800 + g / 10);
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

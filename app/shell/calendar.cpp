// Calendar arithmetic for the application and its payroll.
#include "app/shell/calendar.h"

#include <cstdio>

#include "runtime/lib/dates.h"
#include "runtime/lib/datetext.h"
#include "runtime/ops.h"

namespace app {

Ymd ymdOf(int64_t jd) {
    Ymd r;
    // Zero or a negative day stands for an empty date and leaves the Ymd as it is default-made.
    if (jd > 0) rt::ymdFromJulian(jd, r.y, r.m, r.d);
    return r;
}

int64_t dayOf(int y, int m, int d) { return rt::julianFromYMD(y, m, d); }

int realMonthDays(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    // The Gregorian rule: 2000 and 2024 have a 29 February, 1900 and 2100 do not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return (m == 2 && leap) ? 29 : days[m - 1];
}

// Looks at the division by 4 alone, so 2100 counts as leap here though not in realMonthDays().
// isLastOfFebruary() uses it when the real calendar is not asked for.
bool divisibleLeap(int y) { return y % 4 == 0; }

int64_t firstOfMonth(int64_t jd) {
    if (jd <= 0) return 0;
    Ymd t = ymdOf(jd);
    return dayOf(t.y, t.m, 1);
}

int64_t firstOfMonth(int64_t year, int64_t month) {
    // The ranges are checked on the 64-bit values, before the casts to int could cut a large
    // number down to a plausible one.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return dayOf(static_cast<int>(year), static_cast<int>(month), 1);
}

int64_t lastOfMonth(int64_t jd) {
    if (jd <= 0) return 0;
    Ymd t = ymdOf(jd);
    return dayOf(t.y, t.m, realMonthDays(t.y, t.m));
}

bool isLastOfFebruary(int64_t jd, bool realCalendar) {
    if (jd <= 0) return false;
    Ymd t = ymdOf(jd);
    if (t.m != 2) return false;
    // 28 February 2100 is the last day by the real calendar, but not by the other rule, which
    // expects a 29th.
    int last = realCalendar ? realMonthDays(t.y, 2) : (divisibleLeap(t.y) ? 29 : 28);
    return t.d == last;
}

// Sunday is 1 and Saturday 7, as spanishWeekday() expects; 0 means no date. Day 2451545, 1 January
// 2000, gives 2451546 % 7 = 6, plus 1 = 7, a Saturday.
int weekdayOf(int64_t jd) { return jd <= 0 ? 0 : static_cast<int>((jd + 1) % 7) + 1; }

int64_t monthIndex(int64_t jd) {
    Ymd t = ymdOf(jd);
    // Numbers months without a gap at the year's end, so a difference is a count of months:
    // December 2023 is 24288 and January 2024 is 24289.
    return int64_t{t.y} * 12 + t.m;
}

std::string payDateText(int64_t jd) {
    // An empty date keeps the ten characters of a full one, so columns stay aligned.
    if (jd <= 0) return "  -  -    ";
    Ymd t = ymdOf(jd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.d, t.m, t.y);
    return buf;
}

int64_t payDateFromText(std::string_view text) { return rt::lib::julianFromText(text, "dd-mm-yyyy"); }

const char* spanishMonth(int month) {
    static const char* const names[12] = {
        "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
        "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* spanishWeekday(int weekday) {
    static const char* const names[7] = {"Domingo", "Lunes",   "Martes", "Miercoles",
                                         "Jueves",  "Viernes", "Sabado"};
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "";
}

std::string padRight(std::string_view text, size_t width) {
    // Longer text is cut to the width first, so the result has exactly `width` bytes.
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// The sign takes one place of the width: -5 in 4 gives "-005". A number that does not fit gives
// asterisks instead of losing digits, as 12345 in 4 gives "****". The width must be at least 1.
std::string zeroPadded(int64_t n, int width) {
    std::string digits = std::to_string(n);
    if (n < 0) digits.erase(0, 1);
    size_t room = static_cast<size_t>(width) - (n < 0 ? 1 : 0);
    if (digits.size() > room) return std::string(static_cast<size_t>(width), '*');
    return (n < 0 ? "-" : "") + std::string(room - digits.size(), '0') + digits;
}

std::string blankPadded(int64_t n, int width) {
    std::string digits = std::to_string(n);
    // The minus sign is part of `digits` here, so it counts toward the width and stands next to
    // the number: -12 in 5 gives two blanks and "-12".
    if (digits.size() > static_cast<size_t>(width)) return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

std::string dtosText(int64_t jd) { return rt::lib::dateKey(jd); }

}  // namespace app

// Date functions: today, text conversions by SET DATE / EPOCH / CENTURY, date parts, names
// of days and months, the clock, and month length.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

// Supplies the date built-ins that programs call by name and the plain C++ functions behind them.
// A built-in such as DTOS checks its argument's type, raises an argument error on a mismatch,
// reduces a date or date-time to its Julian day and hands that day to the matching C++ function.
// Day 0, the empty date, travels the same path without an error, so DTOS turns it into eight
// blanks. The clock functions take a fresh localNow() reading on each call, and
// registerDateFunctions must run before programs can find the built-ins by name.
int64_t dayOfValue(const Value& v) {
    if (v.isDate()) return v.julian();
    if (!v.isDateTime()) return 0;
    int64_t jd, ms;
    splitDateTime(v.millis(), jd, ms);
    return jd;
}

int64_t today() { return localNow().julian; }

int64_t dateFromText(std::string_view text) { return julianFromText(text); }

std::string dateKey(int64_t jd) {
    if (jd <= 0) return std::string(8, ' ');
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    char buf[16];
    // The digit loop below writes two characters for each pair, so a year outside 0..9999 would
    // give characters that are not digits; such years go through printf.
    if (y < 0 || y > 9999) {
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
        return buf;
    }
    // Index keys call this once per record: digits by hand rather than through printf.
    const int parts[] = {y / 100, y % 100, m, d};
    for (int i = 0; i < 4; ++i) {
        buf[2 * i] = static_cast<char>('0' + parts[i] / 10);
        buf[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
    }
    return std::string(buf, 8);
}

int64_t dateFromKey(std::string_view t) {
    // Only the first eight characters are read; the size check keeps the index p inside the text.
    if (t.size() < 8) return 0;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    size_t p = 0;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < widths[k]; ++i, ++p) {
            // The eight blanks that dateKey writes for the empty date stop here at the first
            // character, so they read back as day 0.
            if (t[p] < '0' || t[p] > '9') return 0;
            parts[k] = parts[k] * 10 + (t[p] - '0');
        }
    return julianFromYMD(parts[0], parts[1], parts[2]);
}

int yearOf(int64_t jd) {
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    return y;
}

int monthOf(int64_t jd) {
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    return m;
}

int dayOfMonth(int64_t jd) {
    int y, m, d;
    ymdFromJulian(jd, y, m, d);
    return d;
}

// The remainder counts from Sunday = 0, and the added 1 leaves 0 free for the empty date. Day
// 2451545, 1 January 2000, gives 2451546 % 7 = 6 and so 7, a Saturday.
int dayOfWeek(int64_t jd) { return jd <= 0 ? 0 : static_cast<int>((jd + 1) % 7) + 1; }

double secondsToday() {
    // Integer division cuts to hundredths instead of rounding, so the last millisecond of a day
    // gives 86399.99 and not 86400.
    int64_t hundredths = localNow().msOfDay / 10;
    return static_cast<double>(hundredths) / 100.0;
}

std::string timeNow() { return timeText(localNow().msOfDay, false); }

namespace {

bool isDateLike(const Value& v) { return v.isDate() || v.isDateTime(); }

int64_t dayOf(const Value& v) { return dayOfValue(v); }

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(int month, bool leap) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which is indexed by month - 1; LASTDAYOM relies on the 0
    // for months that do not exist.
    if (month < 1 || month > 12) return 0;
    return (month == 2 && leap) ? 29 : days[month - 1];
}

Value fnDate(Frame&) { return Value::date(today()); }

Value fnCtod(Frame& f) {
    // Only an argument of the wrong type is an error; text that holds no date gives the empty
    // date.
    if (!f.arg(1).isString()) return raiseArgError(f, 1119);
    return Value::date(dateFromText(f.arg(1).str()));
}

Value fnDtoc(Frame& f) {
    if (!isDateLike(f.arg(1))) return raiseArgError(f, 1118);
    return Value::string(dateText(dayOf(f.arg(1))));
}

Value fnDtos(Frame& f) {
    if (!isDateLike(f.arg(1))) return raiseArgError(f, 1120);
    return Value::string(dateKey(dayOf(f.arg(1))));
}

// STOD("yyyymmdd"): anything else gives the empty date.
Value fnStod(Frame& f) {
    const Value& s = f.arg(1);
    // Nil is accepted here and gives the empty date, whereas CTOD raises an argument error for it.
    if (s.isNil()) return Value::date(0);
    if (!s.isString()) return raiseArgError(f, kNoClassicSubCode);
    return Value::date(dateFromKey(s.str()));
}

enum class Part { Year, Month, Day };

Value datePart(Frame& f, Part part, int subCode) {
    if (!isDateLike(f.arg(1))) return raiseArgError(f, subCode);
    const int64_t jd = dayOf(f.arg(1));
    int v = part == Part::Year ? yearOf(jd) : part == Part::Month ? monthOf(jd) : dayOfMonth(jd);
    return Value::integer(v, part == Part::Year ? 5 : 3);
}

Value fnYear(Frame& f) { return datePart(f, Part::Year, 1112); }
Value fnMonth(Frame& f) { return datePart(f, Part::Month, 1113); }
Value fnDay(Frame& f) { return datePart(f, Part::Day, 1114); }

Value fnDow(Frame& f) {
    if (!isDateLike(f.arg(1))) return raiseArgError(f, 1115);
    return Value::integer(dayOfWeek(dayOf(f.arg(1))), 3);
}

Value fnCdow(Frame& f) {
    if (!isDateLike(f.arg(1))) return raiseArgError(f, 1117);
    int dow = dayOfWeek(dayOf(f.arg(1)));
    // The empty date has day of week 0, for which dayName returns an empty text.
    return Value::string(dayName(dow));
}

Value fnCmonth(Frame& f) {
    if (!isDateLike(f.arg(1))) return raiseArgError(f, 1116);
    int y, m, d;
    ymdFromJulian(dayOf(f.arg(1)), y, m, d);
    return Value::string(monthName(m));
}

Value fnSeconds(Frame&) { return Value::number(secondsToday(), 2); }

Value fnTime(Frame&) { return Value::string(timeNow()); }

// LASTDAYOM(dDate or nMonth): days of the date's month (an empty date: this month), or of
// month n in a year that is not leap; 0 otherwise.
Value fnLastDayOm(Frame& f) {
    const Value& v = f.arg(1);
    // An argument that is neither a date nor a number leaves the month at 0, so the result is 0
    // and no error is raised.
    int month = 0;
    bool leap = false;
    if (isDateLike(v)) {
        int64_t jd = dayOf(v);
        if (jd <= 0) jd = localNow().julian;
        int y, d;
        ymdFromJulian(jd, y, month, d);
        // Only a date carries a year, so 10 February 2024 gives 29 while the plain number 2 gives
        // 28.
        leap = leapYear(y);
    } else if (v.isNumber()) {
        month = static_cast<int>(v.asInt64());
    }
    return Value::integer(monthLength(month, leap));
}

}  // namespace

void registerDateFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DATE", fnDate}, {"CTOD", fnCtod}, {"DTOC", fnDtoc}, {"DTOS", fnDtos}, {"STOD", fnStod}, {"YEAR", fnYear},
        {"MONTH", fnMonth}, {"DAY", fnDay}, {"DOW", fnDow}, {"CDOW", fnCdow}, {"CMONTH", fnCmonth},
        {"SECONDS", fnSeconds}, {"TIME", fnTime}, {"LASTDAYOM", fnLastDayOm},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib

// Date-time functions: a date-time from the clock, from parts, or from a date and a time;
// its date, its text, and its hours and minutes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

Value dateTimeOf(int64_t julian, int64_t msOfDay) { return Value::dateTime(julian * kMsPerDay + msOfDay); }

// DATETIME(): now; DATETIME(nYear, nMonth, nDay, [nHour], [nMinute], [nSecond]): that moment,
// the empty date-time when it does not exist.
Value fnDateTime(Frame& f) {
    if (f.count() == 0) {
        LocalNow now = localNow();
        return dateTimeOf(now.julian, now.msOfDay);
    }
    for (int i = 1; i <= 6; ++i)
        if (!optNumber(f, i) || (i <= 3 && f.arg(i).isNil())) return raiseArgError(f, kNoClassicSubCode);
    int64_t jd = julianFromYMD(static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()),
                               static_cast<int>(f.arg(3).asInt64()));
    int64_t h = intOr(f, 4, 0), m = intOr(f, 5, 0);
    double s = f.arg(6).asDouble();
    if (jd == 0 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s >= 60) return Value::dateTime(0);
    return dateTimeOf(jd, (h * 60 + m) * 60000 + static_cast<int64_t>(s * 1000 + 0.5));
}

// DTOT(dDate, [cTime or nSecondsSinceMidnight]): the date-time of that day at that time
// (midnight by default).
Value fnDtot(Frame& f) {
    const Value& d = f.arg(1);
    const Value& t = f.arg(2);
    if (!(d.isDate() || d.isDateTime()) || !(t.isNil() || t.isString() || t.isNumber()))
        return raiseArgError(f, kNoClassicSubCode);
    int64_t jd = d.julian(), ms = 0;
    if (d.isDateTime()) splitDateTime(d.millis(), jd, ms);
    if (t.isString()) {
        ms = timeFromText(t.str());
        if (ms < 0) return raiseArgError(f, kNoClassicSubCode);
    } else if (t.isNumber()) {
        ms = static_cast<int64_t>(t.asDouble() * 1000 + 0.5) % kMsPerDay;
    } else if (d.isDate()) {
        ms = 0;
    }
    return dateTimeOf(jd, ms);
}

Value fnTtod(Frame& f) {
    const Value& t = f.arg(1);
    if (t.isDate()) return t;
    if (!t.isDateTime()) return raiseArgError(f, kNoClassicSubCode);
    int64_t jd, ms;
    splitDateTime(t.millis(), jd, ms);
    return Value::date(jd);
}

// TTOC(t, [nForm]): "date hh:mm:ss" by SET DATE; form 1 "yyyymmddhhmmss", form 2 the time only.
Value fnTtoc(Frame& f) {
    const Value& t = f.arg(1);
    if (!(t.isDateTime() || t.isDate()) || !optNumber(f, 2)) return raiseArgError(f, kNoClassicSubCode);
    int64_t jd = t.julian(), ms = 0;
    if (t.isDateTime()) splitDateTime(t.millis(), jd, ms);
    int64_t form = intOr(f, 2, 0);
    if (form == 2) return Value::string(timeText(ms, false));
    if (form == 1) {
        if (jd <= 0) return Value::string(std::string(14, ' '));
        int y, m, d;
        ymdFromJulian(jd, y, m, d);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", y, m, d, static_cast<int>(ms / 3600000),
                      static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60));
        return Value::string(buf);
    }
    return Value::string(dateText(jd) + " " + timeText(ms, false));
}

// CTOT("date [time]"): the date by SET DATE, then an optional "hh:mm[:ss[.fff]]"; a time
// alone gives a date-time on day 0. Unreadable text gives the empty date-time.
Value fnCtot(Frame& f) {
    if (!f.arg(1).isString()) return raiseArgError(f, kNoClassicSubCode);
    std::string text = f.arg(1).str();
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return Value::dateTime(0);
    text.erase(0, b);
    size_t space = text.find(' ');
    std::string datePart = text.substr(0, space);
    std::string timePart = space == std::string::npos ? std::string() : text.substr(space + 1);
    if (datePart.find(':') != std::string::npos) {   // a time alone
        int64_t ms = timeFromText(datePart);
        return Value::dateTime(ms < 0 ? 0 : ms);
    }
    int64_t jd = julianFromText(datePart);
    int64_t ms = timePart.find_first_not_of(' ') == std::string::npos ? 0 : timeFromText(timePart);
    if (jd == 0 || ms < 0) return Value::dateTime(0);
    return dateTimeOf(jd, ms);
}

enum class Unit { Hour, Minute };

Value timePart(Frame& f, Unit unit) {
    const Value& t = f.arg(1);
    if (!t.isDateTime()) return raiseArgError(f, kNoClassicSubCode);
    int64_t jd, ms;
    splitDateTime(t.millis(), jd, ms);
    return Value::integer(unit == Unit::Hour ? ms / 3600000 : ms / 60000 % 60, 3);
}

Value fnHour(Frame& f) { return timePart(f, Unit::Hour); }
Value fnMinute(Frame& f) { return timePart(f, Unit::Minute); }

}  // namespace

void registerDateTimeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DATETIME", fnDateTime}, {"DTOT", fnDtot}, {"TTOD", fnTtod}, {"TTOC", fnTtoc}, {"CTOT", fnCtot},
        {"HOUR", fnHour}, {"MINUTE", fnMinute},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib

// Times of day as text "hh:mm:ss" and counts of seconds: SECS, TSTRING, DAYS, ELAPTIME, AMPM.
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The leading number of a text as VAL reads it, without its decimals: "13:05" gives 13.
int64_t leadingNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = i < t.size() && t[i] == '-';
    if (negative || (i < t.size() && t[i] == '+')) ++i;
    int64_t n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && n < kSecondsPerDay * 1000; ++i) n = n * 10 + (t[i] - '0');
    return negative ? -n : n;
}

std::string_view part(std::string_view t, size_t from) { return from < t.size() ? t.substr(from) : std::string_view(); }

// Seconds of "hh:mm:ss": hours from the start, minutes from the fourth character, seconds
// from the seventh, each read as VAL reads it.
int64_t secondsOf(std::string_view t) {
    return leadingNumber(t) * 3600 + leadingNumber(part(t, 3)) * 60 + leadingNumber(part(t, 6));
}

// Seconds as "hh:mm:ss" within one day: whole days drop off, negative counts wrap back.
std::string clockText(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    int64_t s = static_cast<int64_t>(std::floor(std::fmod(std::fmod(seconds, kSecondsPerDay) + kSecondsPerDay, kSecondsPerDay)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return buf;
}

// SECS(cTime) -> seconds since midnight.
Value fnSecs(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    return Value::integer(secondsOf(f.arg(1).str()));
}

// TSTRING(nSeconds) -> "hh:mm:ss".
Value fnTString(Frame& f) {
    if (!f.arg(1).isNumber()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    return Value::string(clockText(f.arg(1).asDouble()));
}

// DAYS(nSeconds) -> whole days.
Value fnDays(Frame& f) {
    if (!f.arg(1).isNumber()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    return Value::integer(static_cast<int64_t>(f.arg(1).asDouble() / kSecondsPerDay));
}

// ELAPTIME(cStart, cEnd) -> "hh:mm:ss" from start to end; an end before the start is on the
// next day.
Value fnElapTime(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    int64_t from = secondsOf(f.arg(1).str()), to = secondsOf(f.arg(2).str());
    if (to < from) to += kSecondsPerDay;
    return Value::string(clockText(static_cast<double>(to - from)));
}

// AMPM(cTime) -> the time on a twelve-hour clock with " am" or " pm": "00:15:00" gives
// "12:15:00 am", "13:05:00" gives " 1:05:00 pm".
Value fnAmPm(Frame& f) {
    if (!f.arg(1).isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    const std::string& t = f.arg(1).str();
    int64_t hour = leadingNumber(t);
    std::string rest(part(t, 2));
    if (hour == 0) return Value::string("12" + rest + " am");
    if (hour < 12) return Value::string(t + " am");
    if (hour == 12) return Value::string(t + " pm");
    char buf[24];
    std::snprintf(buf, sizeof buf, "%2lld", static_cast<long long>(hour - 12));
    return Value::string(buf + rest + " pm");
}

}  // namespace

void registerTimeTextFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SECS", fnSecs}, {"TSTRING", fnTString}, {"DAYS", fnDays}, {"ELAPTIME", fnElapTime}, {"AMPM", fnAmPm},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt

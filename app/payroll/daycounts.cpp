// Commercial day counts, month steps, working days and time differences.
#include "app/payroll/daycounts.h"

#include <algorithm>
#include <cstdlib>

#include "app/shell/calendar.h"
#include "runtime/lib/uitext.h"

namespace app::payroll {

namespace {

// Compares month and day and ignores the year: true when b's day of the year falls before a's,
// meaning the last year is not complete.
bool endsBefore(const Ymd& a, const Ymd& b) { return b.m < a.m || (b.m == a.m && b.d < a.d); }

// Whole months by the commercial rule (before the correction of the days step).
int commercialMonths(const Ymd& a, const Ymd& b) {
    // Same month but an earlier day in a later year: 20 March 2020 to 10 March 2021 is 11 months
    // plus days. Within one year the callers' range check has already ruled this case out.
    if (b.m == a.m && a.d > b.d && b.y > a.y) return 11;
    if (b.m >= a.m) {
        int months = b.m - a.m;
        if (b.d < a.d && months > 0) --months;
        return months;
    }
    // The end month lies in the next year's cycle. This count is not lowered for an earlier end
    // day; commercialDays and timeBetween take that month off themselves when they borrow it for
    // the days.
    return b.m + 12 - a.m;
}

// Length of the month before d's month, as the commercial count takes it: 30 for a month of
// 31 days and for February.
int commercialPreviousMonth(const Ymd& t) {
    int m = t.m == 1 ? 12 : t.m - 1;
    int len = realMonthDays(t.m == 1 ? t.y - 1 : t.y, m);
    return (len == 31 || m == 2) ? 30 : len;
}

int realPreviousMonth(const Ymd& t) {
    return t.m == 1 ? realMonthDays(t.y - 1, 12) : realMonthDays(t.y, t.m - 1);
}

// The commercial end day: 30 for a 31st and for February's last day (divisible-by-4 rule).
int commercialEndDay(int64_t d2, const Ymd& b) {
    if (b.d > 30 || isLastOfFebruary(d2, false)) return 30;
    return b.d;
}

// Day numbers of 0 or less count as no date. Equal dates are a valid range.
bool validRange(int64_t d1, int64_t d2) { return d1 > 0 && d2 > 0 && d2 >= d1; }

}  // namespace

int fullYears(int64_t d1, int64_t d2) {
    if (d1 <= 0 || d2 <= 0) return 0;
    Ymd a = ymdOf(d1), b = ymdOf(d2);
    if (b.y <= a.y) return 0;
    // 15 March 2020 to 14 March 2022 gives 2 - 1 = 1; one day later it gives 2.
    return b.y - a.y - (endsBefore(a, b) ? 1 : 0);
}

// Both end days are counted, so 1 to 31 January is 30 - 1 + 1 = 30. A missing or reversed range
// gives 0.
int commercialDays(int64_t d1, int64_t d2) {
    if (!validRange(d1, d2)) return 0;
    Ymd a = ymdOf(d1), b = ymdOf(d2);
    int months = commercialMonths(a, b);
    int end = commercialEndDay(d2, b);
    int days;
    if (b.d >= a.d) {
        days = end - a.d + 1;
    } else {
        // The end day comes before the start day, so a month is borrowed. From 20 November 2022 to
        // 10 February 2023: 30 - 20 + 10 + 1 = 21 days, months 3 - 1 = 2, total 81.
        days = commercialPreviousMonth(b) - a.d + end + 1;
        if (b.m < a.m) --months;
    }
    return fullYears(d1, d2) * 360 + months * 30 + days;
}

int bonusDays(int64_t d1, int64_t d2) {
    if (!validRange(d1, d2)) return 0;
    Ymd a = ymdOf(d1), b = ymdOf(d2);
    int months = commercialMonths(a, b);
    // Unlike commercialDays, a start on February's last day is also taken as day 30.
    int start = isLastOfFebruary(d1, true) ? 30 : a.d;
    int end = isLastOfFebruary(d2, true) ? 30 : b.d;
    int days;
    if (b.d >= a.d) {
        if (b.d > 30) end = 30;
        days = end - start + 1;
    } else {
        days = realPreviousMonth(b) - start + end;
    }
    return fullYears(d1, d2) * 360 + months * 30 + days;
}

// Follows the steps of commercialDays but leaves one end day out: 20 November 2022 to 10 February
// 2023 is 2 months and 20 days. An invalid range returns the Span as constructed.
Span timeBetween(int64_t d1, int64_t d2) {
    Span s;
    if (!validRange(d1, d2)) return s;
    Ymd a = ymdOf(d1), b = ymdOf(d2);
    s.years = fullYears(d1, d2);
    s.months = commercialMonths(a, b);
    int end = commercialEndDay(d2, b);
    if (b.d >= a.d) {
        s.days = end - a.d;
    } else {
        s.days = commercialPreviousMonth(b) - a.d + end;
        if (b.m < a.m) --s.months;
    }
    return s;
}

std::string durationWords(int64_t days) {
    if (days <= 0) return "";
    // Years are 360 days and months 30: 400 days split into 1 year, 1 month and 10 days. Parts
    // that are zero are left out of the text.
    int64_t years = days / 30 / 12;
    int64_t months = (days - years * 360) / 30;
    int64_t rest = days - years * 360 - months * 30;
    std::string out;
    auto part = [&out](int64_t n, const char* one, const char* many) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += blankPadded(n, 2) + (n == 1 ? one : many);
    };
    part(years, rt::uiText<u8" año">, rt::uiText<u8" años">);
    part(months, " mes", " meses");
    part(rest, rt::uiText<u8" día">, rt::uiText<u8" días">);
    return out;
}

int64_t addMonths(int64_t d, int64_t n, int64_t k) {
    if (d <= 0) return 0;
    Ymd t = ymdOf(d);
    // Months are counted from year 0, so one division gives the target: November 2023 plus 3 is
    // 24289, which is year 2024, remainder 1, February. Results outside years 1 to 9999 give 0.
    int64_t index = int64_t{t.y} * 12 + (t.m - 1) + n;
    if (index < 12 || index >= 10000 * 12) return 0;
    int ty = static_cast<int>(index / 12), tm = static_cast<int>(index % 12) + 1;
    int last = realMonthDays(ty, tm);
    int64_t lastDay = dayOf(ty, tm, last);
    // From 28 or 29 February the result is the target month's end less k days; k is ignored when
    // the target is February too.
    if (t.m == 2 && t.d > 27) {
        int64_t back = (tm != 2) ? k : 0;
        return std::max<int64_t>(lastDay - back, 0);
    }
    // A month's end stays a month's end: 30 April plus 1 is 31 May. Other days are kept or cut to
    // the target's length.
    if (t.d == realMonthDays(t.y, t.m) && t.d >= 30) return lastDay;
    return dayOf(ty, tm, std::min(t.d, last));
}

// Goes to the month after d's, one year back, so that the two months bound a span of twelve: June
// 2023 gives July 2022. December gives January of the same year, where no day needs cutting.
int64_t twelveMonthsBefore(int64_t d) {
    if (d <= 0) return 0;
    Ymd t = ymdOf(d);
    if (t.m == 12) return dayOf(t.y, 1, t.d);
    int ty = t.y - 1, tm = t.m + 1;
    return dayOf(ty, tm, std::min(t.d, realMonthDays(ty, tm)));
}

// Returns the calendar days to add to d to advance n working days; holidays are not considered.
// With five days a week, Wednesday (4) plus 3 gives 9 - 4 = 5, the next Monday. Starts on a rest
// day are counted from Monday (2), with the offset adjusted.
int64_t workingDaySpan(int64_t d, int64_t n, bool sixDayWeek) {
    if (d <= 0) return 0;
    const int64_t b = 2, k = sixDayWeek ? 6 : 5;
    int64_t w = weekdayOf(d);
    auto formula = [&](int64_t w2) { return (n + w2 - b) % k + 7 * ((n + w2 - b) / k) + b; };
    if (w == 7 && !sixDayWeek) return formula(2);
    if (w == 1) return formula(2) - 1;
    return formula(w) - w;
}

// "08:30" gives 510. The colon must follow the hour digits directly, otherwise minutes stay 0;
// text without leading digits counts 0 hours. Four digits per number keep the result small, and
// minutes above 59 are accepted.
int minutesOfText(const std::string& text) {
    size_t i = 0;
    auto number = [&](size_t maxDigits) {
        while (i < text.size() && text[i] == ' ') ++i;
        int v = 0;
        for (size_t n = 0; n < maxDigits && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++n, ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    int hours = number(4);
    int minutes = 0;
    if (i < text.size() && text[i] == ':') {
        ++i;
        minutes = number(4);
    }
    return hours * 60 + minutes;
}

std::string timeDifferenceText(int64_t d1, int minutes1, int64_t d2, int minutes2) {
    int64_t minutes = (d2 - d1) * 1440 + (minutes2 - minutes1);
    int64_t hours = minutes / 60, rest = minutes % 60;
    // Division truncates toward zero, so -30 minutes has hours 0 and rest -30; testing both keeps
    // the sign, "-00:30".
    std::string out = (hours < 0 || rest < 0) ? "-" : " ";
    return out + zeroPadded(std::llabs(hours), 2) + ":" + zeroPadded(std::llabs(rest), 2);
}

}  // namespace app::payroll

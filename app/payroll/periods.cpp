// Pay periods by payroll type.
#include "app/payroll/periods.h"

#include <algorithm>

#include "app/shell/calendar.h"

namespace app::payroll {

namespace {

// A blank payroll type reaches this as ' ' and so counts as monthly.
char knownType(char type) {
    switch (type) {
        case 'S': case 'Q': case 'M': case 'D': case 'C': case 'O': return type;
        default: return 'M';
    }
}

int64_t fortnightStart(int64_t d) {
    Ymd t = ymdOf(d);
    return dayOf(t.y, t.m, t.d <= 15 ? 1 : 16);
}

// The second half ends with the month, so it runs from 13 days (16 to 28 February) to 16 (16 to 31
// March).
int64_t fortnightEnd(int64_t d) {
    Ymd t = ymdOf(d);
    return t.d <= 15 ? dayOf(t.y, t.m, 15) : lastOfMonth(d);
}

// Days from the end of a posted period to the end of the next one.
int64_t daysToNextEnd(char type, int64_t lastEnd) {
    Ymd t = ymdOf(lastEnd);
    switch (type) {
        case 'S': return 7;
        case 'D': return 10;
        case 'C': return 14;
        case 'Q':
            // The last end is taken to be the 15th or a month's end. From a month's end the next
            // 15th is 15 days on; from the 15th it is the rest of the month: 28 - 15 = 13 in
            // February, 31 - 15 = 16 in March.
            if (t.d != 15) return 15;
            if (t.m == 2) return divisibleLeap(t.y) ? 14 : 13;
            return realMonthDays(t.y, t.m) == 31 ? 16 : 15;
        default:  // 'M': the whole month after the last period's month
            // The step is the length of the following month, not of t.m: 31 January plus 28 is 28
            // February, and plus 31 is 31 March. It lands on a month's end only when it starts
            // from one.
            switch (t.m) {
                case 1: return divisibleLeap(t.y) ? 29 : 28;
                case 2: case 4: case 6: case 7: case 9: case 11: case 12: return 31;
                default: return 30;
            }
    }
}

}  // namespace

// Only blanks are skipped and only a to z are raised, so " q" gives 'Q' and other characters come
// back as they are.
char payTypeLetter(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return ' ';
    char c = text[i];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int64_t cutDate(char type, int64_t d) {
    if (d <= 0) return 0;
    if (type == 'Q') return fortnightEnd(d);
    if (type == 'M') return lastOfMonth(d);
    return d;
}

// Weekly, ten- and fourteen-day periods have no place in the calendar to start from: d is taken as
// the last day, which is also what periodEndOf returns for them.
int64_t periodStartOf(char type, int64_t d) {
    if (d <= 0) return 0;
    switch (knownType(type)) {
        case 'S': return d - 6;
        case 'Q': return fortnightStart(d);
        case 'D': return d - 9;
        case 'C': return d - 13;
        case 'O': return 0;
        default: return firstOfMonth(d);
    }
}

int64_t periodEndOf(char type, int64_t d) {
    if (d <= 0) return 0;
    switch (knownType(type)) {
        case 'Q': return fortnightEnd(d);
        case 'M': return lastOfMonth(d);
        case 'O': return 0;
        default: return d;
    }
}

// A fortnight keeps the end it is given while a month is completed: for 10 March, 'Q' gives 1 to
// 10 March and 'M' gives 1 to 31 March.
Period periodEndingOn(char type, int64_t end) {
    if (end <= 0) return {};
    switch (knownType(type)) {
        case 'S': return {end - 6, end};
        case 'Q': return {fortnightStart(end), end};
        case 'D': return {end - 9, end};
        case 'C': return {end - 13, end};
        case 'O': return {firstOfMonth(end), 0};
        default: return {firstOfMonth(end), lastOfMonth(end)};
    }
}

Period periodAfter(char type, int64_t lastEnd, int64_t lastPostedEnd) {
    type = knownType(type);
    // Tested before the empty end below, because an open period has no end and would otherwise
    // give an empty period.
    if (type == 'O') return {lastPostedEnd, 0};
    if (lastEnd <= 0) return {};
    return {lastEnd + 1, lastEnd + daysToNextEnd(type, lastEnd)};
}

Period firstPostingPeriod(char type, int64_t payDate, int64_t companyStart) {
    switch (knownType(type)) {
        case 'S': return companyStart > 0 ? Period{companyStart - 6, companyStart} : Period{};
        case 'D': return companyStart > 0 ? Period{companyStart - 9, companyStart} : Period{};
        case 'C': return companyStart > 0 ? Period{companyStart - 13, companyStart} : Period{};
        case 'O': return {};
        case 'Q': {
            if (payDate <= 0 || companyStart <= 0) return {};
            Ymd t = ymdOf(payDate);
            // The company's start date only chooses the half; the payroll date gives the month. A
            // start on 10 January with a payroll date of 31 March gives 1 to 15 March.
            if (ymdOf(companyStart).d <= 15) return {dayOf(t.y, t.m, 1), dayOf(t.y, t.m, 15)};
            return {dayOf(t.y, t.m, 16), lastOfMonth(payDate)};
        }
        default:
            return payDate > 0 ? Period{firstOfMonth(payDate), lastOfMonth(payDate)} : Period{};
    }
}

Period nextPostingPeriod(char type, const std::optional<Period>& lastPosted, int64_t payDate,
                         int64_t companyStart) {
    if (!lastPosted) return firstPostingPeriod(type, payDate, companyStart);
    // The last end serves for both arguments, so an open period starts on that same day, not the
    // day after.
    return periodAfter(type, lastPosted->end, lastPosted->end);
}

int64_t payDateAfterPosting(char type, int64_t end, int64_t payDate) {
    type = knownType(type);
    if (type == 'O' || end <= 0) return payDate;
    // For 'Q' and 'M' one day is enough to enter the next period, and cutDate finds its end: 15
    // March, then 16, then 31 March. The other types need the full length, as cutDate returns
    // their date unchanged.
    int64_t step = type == 'S' ? 7 : type == 'D' ? 10 : type == 'C' ? 14 : 1;
    return cutDate(type, end + step);
}

int64_t payDateAfterReversal(char type, int64_t end, int64_t companyStart) {
    type = knownType(type);
    int64_t d = end;
    // The day before the end is still in the same period, so cutDate returns to its end: 31 March,
    // then 30, then 31 March.
    if ((type == 'Q' || type == 'M') && end > 0) d = end - 1;
    d = cutDate(type, d);
    return std::max(d, companyStart);
}

int nominalDays(char type) {
    switch (type) {
        case 'S': return 7;
        case 'D': return 10;
        case 'C': return 14;
        case 'Q': return 15;
        default: return 30;
    }
}

int periodDaysForHire(char type, const Period& current, int64_t payDate, int64_t hire) {
    int nominal = nominalDays(type);
    // An open period has no end, so the payroll date closes it.
    int64_t end = current.end > 0 ? current.end : payDate;
    if (hire > end) return 0;
    // An empty hire date (0) is kept out of this branch and earns the nominal days.
    if (hire >= current.start && hire > 0) {
        // Both days count: hired on the 20th and paid on the 31st gives 31 - 20 + 1 = 12. A
        // payroll date before the hire would go negative, and the clamp makes it 0.
        int64_t days = payDate - hire + 1;
        return static_cast<int>(std::clamp<int64_t>(days, 0, nominal));
    }
    return nominal;
}

// The word of the payroll type shown on the main bar.
const char* payTypeWord(char type) {
    switch (type) {
        case 'S': return "Semanal";
        case 'M': return "Mensual";
        case 'D': return "Decanal";
        case 'C': return "Catorcenal";
        default: return "Quincenal";
    }
}

}  // namespace app::payroll

// ACTUA_NOV1's split of a novelty into period rows.
#include "app/novelties/noveltyrows.h"

#include <algorithm>

#include "app/novelties/noveltycodes.h"
#include "app/payroll/periods.h"
#include "app/shell/calendar.h"

namespace app::novelties {

int daysToPeriodEnd(const std::string& cls, int64_t from, int64_t end) {
    int64_t real = end - from + 1;
    if (cls == "51") return static_cast<int>(real);
    Ymd e = ymdOf(end);
    if (e.d == 31) return static_cast<int>(real - 1);
    if (e.m == 2 && e.d == realMonthDays(e.y, 2)) return static_cast<int>(real + 30 - e.d);
    return static_cast<int>(real);
}

std::vector<PeriodRow> splitIntoPeriods(const SplitRequest& r) {
    std::vector<PeriodRow> rows;
    bool oneDate = r.type == "2" || r.type == "4";
    if (oneDate) {
        rows.push_back({r.start, r.start, 0, 0, r.periodEnd});
        return rows;
    }
    bool spreadsEmployerDays = r.cls == "11";
    int employerLeft = r.employerDays;
    auto employerShare = [&](int days) {
        if (!spreadsEmployerDays) return rows.empty() ? r.employerDays : 0;
        int share = std::clamp(days, 0, std::max(employerLeft, 0));
        employerLeft -= share;
        return share;
    };
    int64_t s = r.start, e = r.periodEnd;
    int d = r.days;
    bool firstOnly = r.cls == "52" || r.cls == "53";
    // A period with no end (or an end before the start) leaves the novelty in one row.
    while (e >= s && s + d - 1 > e) {
        // Never more than the days left: a short February would otherwise add days.
        int days = std::min(daysToPeriodEnd(r.cls, s, e), d);
        rows.push_back({s, e, days, employerShare(days), e});
        if (firstOnly) return rows;
        int64_t next = payroll::periodAfter(r.payType, e, e).end;
        if (next <= e) break;
        d -= days;
        s = e + 1;
        e = next;
    }
    if (d > 0 || rows.empty()) {
        int64_t cut = e >= s ? e : r.periodEnd;
        rows.push_back({s, s + std::max(d, 1) - 1, d, employerShare(d), cut});
    }
    return rows;
}

bool coversWholePeriod(int64_t start, int calendarDays, int64_t periodStart, int64_t periodEnd) {
    return start > 0 && start == periodStart && periodEnd > 0 && start + calendarDays >= periodEnd;
}

}  // namespace app::novelties

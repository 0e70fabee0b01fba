// A novelty split into one row per payroll period it touches, and the day rules of the split
// and of the vacation's whole-period choice. Dates are Julian day numbers (0 empty).
//
// Day rule: a row that runs to its period's end counts that period as a commercial one (30-day
// months: a 31st adds nothing, February's last day makes the month 30), except enjoyed
// vacations (class "51"), which count the real days.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::novelties {

struct PeriodRow {
    int64_t from = 0, to = 0;   // DESDE, HASTA
    int days = 0;               // DIAS_ACU
    int employerDays = 0;       // DIAS_PAT of a general sick leave (class "11")
    int64_t cut = 0;            // the end of the row's period (FECHCORTE, MES, ANIO)
    bool operator==(const PeriodRow&) const = default;
};

struct SplitRequest {
    std::string type, cls;
    int64_t start = 0;          // the novelty's start
    int days = 0;               // its calendar days
    int employerDays = 0;       // class "11": spread over the rows, the earliest first
    char payType = 'Q';
    int64_t periodEnd = 0;      // the end of the current period (XHASTA)
};

// ACTUA_NOV1's rows: while the novelty runs past the period's end, a row to that end and the
// next period; the last row holds the days left. Terminations and transfers are one row on
// their date; classes "52" and "53" keep only their first row; open periods ('O') one row.
std::vector<PeriodRow> splitIntoPeriods(const SplitRequest& r);

// Days of a row from `from` to its period's end `end`.
int daysToPeriodEnd(const std::string& cls, int64_t from, int64_t end);

// CALCFULLPERINVAC: the vacation starts on the period's first day and start + calendar days
// reaches the period's end.
bool coversWholePeriod(int64_t start, int calendarDays, int64_t periodStart, int64_t periodEnd);

}  // namespace app::novelties

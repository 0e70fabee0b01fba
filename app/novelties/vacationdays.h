// CALCUVACAC: the days of a vacation novelty: the service period it belongs to, the days
// earned in it, the working days due and the calendar days they take. Dates are Julian day
// numbers (0 empty).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app::novelties {

// What the computation reads, gathered from the employee, the history and the period.
struct VacationFacts {
    std::string cls;                 // "51" enjoyed, "52" paid in money
    int64_t start = 0;               // the vacation's start
    int64_t hire = 0;                // FECHA_ING
    int64_t lastVacationField = 0;   // FVAC_ANT
    double accrued = 0;              // DIASACVC, or TDAYTRBANT() in the company's first period
    bool fixedTerm = false;          // CLSCONT "F"
    int64_t periodStart = 0;         // DFECINIPER
    double daysNotWorked = 0;        // in the service period (history H10 and the D10 variation)
    bool sixDayWeek = false;         // LWKSABADO
};

struct VacationDays {
    int64_t previousVacation = 0;    // DFECULTVC
    int64_t serviceEnd = 0;          // DFECPRXVC
    int earned = 0;                  // NDIASVACAC
    int working = 0;
    int calendar = 0;
    bool operator==(const VacationDays&) const = default;
};

// The previous vacation: FVAC_ANT once the service from hire to start passes 360 commercial
// days (the hire date while FVAC_ANT is empty), else the hire date.
int64_t previousVacationDate(int64_t hire, int64_t lastVacationField, int64_t start);
// The service period's end: the earlier of the start and the day before the previous
// vacation's anniversary 1 .. 5 years on, by the commercial days between them.
int64_t serviceEndDate(int64_t previousVacation, int64_t start);
// The service end and the days not worked come in; the rest of the counts follow.
VacationDays vacationDays(const VacationFacts& facts, int64_t previousVacation, int64_t serviceEnd);

// The whole computation for the employee current in NMCTATRA: the history and variations
// tables are opened for it (nothing when either cannot be, with the operator told), the
// results published as DFECULTVC, DFECPRXVC and NDIASVACAC.
std::optional<VacationDays> computeVacation(const std::string& cls, int64_t start);

void registerVacationDayFunctions();   // CALCUVACAC, CALCFULLPERINVAC

}  // namespace app::novelties

// Storing, changing and deleting a novelty (ACTUA_NOV1, ACTUA_NOV2, ACC_NOVED "B") over the
// tables the novelty screen holds open: NOVEDAD (nmvNoved.tbl), VACAC (nmvVacac.tbl),
// LIQUIDAC (NMLIQUID.DBF), HISTLIQ (NMHISLIQ.DBF), NMCTATRA and NMFECNOM.
//
// All or nothing: every table a change touches is locked (the novelty, vacation, settlement
// and settlement-history tables as files, the employee's row) before the first row is written;
// a lock refused within its bound lets every lock go, tells which table is busy and writes
// nothing. A termination's settlement is computed (by name, below) before any novelty row is
// written, with those locks held, so a settlement refused leaves the novelty unwritten too.
//
// Only the current period (the next to post, XDESDE .. XHASTA) is changed: the cut date on
// show (DFECHNOV) must be its end and a novelty's start must lie in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/table.h"

namespace app::novelties {

// The settlement of a termination, called by name: (action "I" or "M", termination date,
// the termination date before a change or the empty date) -> .T. when it was stored. It runs
// with NMCTATRA current on the employee, DFECANTLIQ and NVECESLIQ set.
inline constexpr const char* kSettlementFunction = "LIQUIDARETIRO";

// A novelty as its class dialog gives it.
struct Novelty {
    std::string employee, type, cls;
    int64_t start = 0;
    int days = 0;              // calendar days (DIAS_TOT)
    int workingDays = 0;       // vacations: working days
    int employerDays = 0;      // sick leave: days the employer pays
    double base = 0;           // sick leave: contribution base (VALOR)
    std::string diagnosis, series, filing;   // COD_NOV, SERIE, RADICA
    bool wholePeriod = false;  // LINCPARFVC of an enjoyed vacation
};

// What ties the rows of one stored novelty together.
struct NoveltyKey {
    std::string employee, type, cls;
    int64_t start = 0;                  // FEC_FIN
    std::string stampDate, stampTime;   // DIAREG, HORAREG
    bool operator==(const NoveltyKey&) const = default;
};

// The key and the novelty of a table's current novelty row.
NoveltyKey keyOfRow(const Table& novelties);
Novelty noveltyOfRow(const Table& novelties);

// Whether a row belongs to `key` (values compared; no filter text is built).
bool belongsTo(const Table& novelties, const NoveltyKey& key);
// The row's code in `field` is `want`, ignoring case and trailing blanks.
bool sameCode(const Table& t, const char* field, const std::string& want);

// The current period is on show (DFECHNOV is XHASTA) and `start` (when given) lies in it;
// otherwise the operator is told and false.
bool currentPeriodOnly(int64_t start = 0);

// ACTUA_NOV1 and ACTUA_NOV2: stores `n`, in place of the novelty `changing` when given. False
// when nothing was written (the operator was told why).
bool storeNovelty(const Novelty& n, const NoveltyKey* changing = nullptr);
// ACC_NOVED("B") once confirmed: the novelty's rows, its vacation row and, for a termination,
// its settlement (COND_EMP put back from COND_ANT) and its settlement-history row.
bool deleteNovelty(const NoveltyKey& key);

// HISTLIQ's row of the employee's settlement of `date`: sought by CODTRA (its index kept as it
// is), then the employee's rows walked to the one whose FECH_LIQ is `date`. True with it current.
bool findSettlementHistory(const Table& histliq, const std::string& employee, int64_t date);

// SUMDIASPAT: the employer days of the employee's general sick-leave rows whose novelty
// starts on `start`.
int employerDaysOf(const std::string& employee, int64_t start);

}  // namespace app::novelties

// The settlement of a terminated employee, computed when a termination novelty is stored:
// the period's salary and transport allowance, the month's contribution base, severance and
// its interest net of the year's advances, the averages of the bonus and vacation payments,
// contributions, withholding and outstanding loans; recorded in the settlements table
// (LIQUIDAC) and its detail (HISTLIQ), the employee marked settled (COND_EMP "L").
//
// Called by name by the termination novelty as LIQUIDARETIRO(action, termination date, date
// before a change), action "I" (new) or "M" (a change), the employee current in NMCTATRA.
// A store computes it once: while the caller's NVECESLIQ is visible and is not 1, nothing is
// done; a stored settlement sets it to 2. The caller may hold the rows (or the tables)
// already: the settlement takes only the locks it lacks and gives back only those.
#pragma once

#include <cstdint>
#include <string>

namespace app::novelties {

struct Termination {
    std::string employee;   // CODTRA
    int64_t date = 0;       // the termination date
    int64_t previous = 0;   // the termination date before a change; 0 for a new termination
};

enum class SettlementOutcome {
    Stored,
    AlreadyDone,    // NVECESLIQ says this store computed it already
    NotOpened,      // a table could not be opened
    NoEmployee,     // the employee is not in NMCTATRA
    Busy            // a row is held by another terminal: nothing written
};

// The employee's settlement computed and stored (the tables it needs are borrowed when
// open, else opened and closed again; the current area is kept).
SettlementOutcome settleTermination(const Termination& termination);

void registerSettlementFunctions();

}  // namespace app::novelties

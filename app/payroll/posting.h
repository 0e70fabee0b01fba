// Payroll posting (NOM0501) and its reversal (NOM0502), the last posted period (PERIODO)
// and the date-range dialog (RGONOM).
//
// Both operations hold the company semaphore for their whole run and refuse while another
// terminal works in the company. The period row is written first, marked incomplete
// (ESTADO "I"), and marked posted only after the last employee; an incomplete period
// refuses new postings until it is reversed. The reversal checks everything and takes the
// concepts table exclusively before it changes anything, puts the balances back from the
// journal, deletes the period's history rows and deletes the period row last, so a reversal
// cut short is completed by repeating it.
#pragma once

#include <optional>

#include "app/payroll/periods.h"

namespace app::payroll {

inline constexpr const char* kIncompleteMark = "I";

// The posting writes what it keeps in memory to the files every this many employees.
inline constexpr int kEmployeesPerCommit = 500;

// OAP1:lActuAutom: posting and reversal ask nothing.
bool automaticMode();

void postPayroll();      // NOM0501
bool reversePayroll();   // NOM0502: false when nothing was reversed
void loadLastPeriod();   // PERIODO

}  // namespace app::payroll

// The current and the next period as the payroll's public variables hold them, for C++
// callers; the same functions are callable by name (PUTINIFIN, FULLFECNOM, PUTDYSPER,
// ACTFECHBAR).
#pragma once

#include <cstdint>
#include <optional>

namespace app::payroll {

// PUTINIFIN: DFECINIPER, DFECFINPER := the period ending on `end` (the payroll date when not
// given); for open periods only the start moves.
void putCurrentPeriod(std::optional<int64_t> end = std::nullopt);

// FULLFECNOM: XDESDE, XHASTA := the next period to post (after the last one NMFECNOM holds,
// else the one ending on the payroll date), created as privates of the current function when
// no such variable is visible; `offer`: the payroll dates offer that period too.
void takeNextPeriod(bool offer = false);

// PUTDYSPER: days of the current period for the employee current in NMCTATRA.
int currentPeriodDays();

// ACTFECHBAR: CELTIPNOM := the payroll type's word; the main bar's texts are repainted.
void showPayTypeOnBar();

}  // namespace app::payroll

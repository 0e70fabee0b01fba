// The current and the next period as the payroll's public variables hold them, and the
// figures of the current period, for C++ callers; the same functions are callable by name
// (PUTINIFIN, FULLFECNOM, PUTDYSPER, ACTFECHBAR, ULTDIA, TDAYTRBANT, NO_VACAC).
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

// ULTDIA: days of G_FECHA's month (February 29 in years divisible by 4), also put in MULTDIA
// as text.
int payMonthDays();

// TDAYTRBANT: vacation days the current employee earned before the company's first period,
// three decimals; 0 unless the company's start date lies in the period of G_FECHA.
double vacationDaysBeforeCompany();

// NO_VACAC: whether the period's vacation days (concept HV8) fall short of its days.
bool vacationShortOfPeriod();

}  // namespace app::payroll

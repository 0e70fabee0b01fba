// A loan's instalment schedule: how many instalments an amount takes, the value of a short
// last one and the date of the last one. Amounts are counted in cents so that a remainder
// of 0.30 is never lost to binary fractions.
#pragma once

#include <cstdint>

namespace app::novelties {

// CALCULNUMCUOTAS: whole instalments, one more when a remainder is left; 0 when the
// instalment is not above 0.
int instalmentCount(double amount, double instalment);
// CALC_VL_ULT_CTA: the remainder of the amount over the instalment (0 when the last
// instalment is a regular one, or the instalment is not above 0).
double lastInstalmentValue(double amount, double instalment);
// CALC_FE_ULT_CTA: the date of the last of `count` instalments of a loan dated `loanDate`.
// Fortnightly ('Q'): from the end of the fortnight holding the loan date, `count` fortnight
// ends further on, then the day before the start of the company period (payroll type
// `payType`) holding that date. Monthly ('M'): the last day of the month before the month
// `count` months after the loan date. 0 when there are no instalments or no date.
int64_t lastInstalmentDate(char frequency, int count, int64_t loanDate, char payType);

void registerLoanScheduleFunctions();   // CALCULNUMCUOTAS, CALC_VL_ULT_CTA, CALC_FE_ULT_CTA

}  // namespace app::novelties

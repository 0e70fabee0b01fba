// Sums over the payroll history (NMHISTRA, open with its four index files) of the employee
// current in NMCTATRA, for the functions of other modules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app::payroll {

// The sum of a numeric field of one concept's rows, from the first row whose DESDE is on or
// after `from` while HASTA is not after `to` (ACUMULAE's rule; "IMPORTE" is ACUMULAE itself).
double sumHistoryField(const std::string& code, std::string_view field, int64_t from, int64_t to);

// ACUMULAM: IMPORTE of one concept's rows from the 1st of `month` of the payroll date's year,
// while DESDE's month is not before it.
double sumHistoryFromMonth(const std::string& code, int month);

}  // namespace app::payroll

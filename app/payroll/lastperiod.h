// The last posted period of a company: the row of NMFECNOM with the latest FECHA_DES (the
// last of equal ones in record order), found by reading the rows rather than through the
// DTOS(FECHA_DES) order, so a table opened without its index, or whose index lost keys in a
// crash, gives the same answer. A period whose ESTADO is the incomplete mark is still the
// last period: a posting cut short counts as posted until it is reversed.
#pragma once

#include <cstdint>
#include <optional>

#include "app/shell/table.h"
#include "app/payroll/periods.h"

namespace app::payroll {

struct PostedPeriod {
    Period period;
    bool incomplete = false;   // ESTADO holds the incomplete mark
    int64_t recNo = 0;
};

// The last posted period of the open NMFECNOM `periods`, left current on its row (the order
// in focus kept); none when the table has no row.
std::optional<PostedPeriod> lastPostedPeriod(const Table& periods);

}  // namespace app::payroll

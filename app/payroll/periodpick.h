// A payroll period picked by its cut date from the payroll dates table (NMFECNOM): the
// pick-list titled "Fecha de Corte de Nómina", narrower by 260 than the standard one, over the
// period ends. Each screen names the column its own way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/shell/table.h"
#include "runtime/value.h"

namespace app::payroll {

struct PickedPeriod {
    int64_t start = 0, end = 0;   // start 0 when the row of the end chosen could not be read
};

// The period whose end the operator picked over `periods` (open), the list opened on
// `currentEnd`; none when the pick was left or gave no date.
std::optional<PickedPeriod> pickPeriodEnd(const Table& periods, const rt::Value& currentEnd, const std::string& heading);

}  // namespace app::payroll

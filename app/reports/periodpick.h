// A payroll period picked by its cut date from NMFECNOM: the pick-list "Fecha de Corte de
// Nómina" with the column "Corte Nómina".
#pragma once

#include <cstdint>
#include <optional>

#include "app/payroll/periodpick.h"
#include "runtime/value.h"

namespace app::reports {

using payroll::PickedPeriod;
// The period the operator picked; none when the table cannot be opened or the pick was left.
// `currentEnd` is where the list opens.
std::optional<PickedPeriod> pickPayrollPeriod(const rt::Value& currentEnd);
// The last posted period (start and end); none when nothing was posted.
std::optional<PickedPeriod> lastPostedCut();

}  // namespace app::reports

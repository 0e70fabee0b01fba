/*
 * Gets a payroll period from the NMFECNOM table, opened anew in each call, by operator choice or
 * as the last one posted, leaving the search itself to the payroll helpers.
 */
#include "app/reports/periodpick.h"

#include "app/payroll/lastperiod.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/uitext.h"

namespace app::reports {

std::optional<PickedPeriod> pickPayrollPeriod(const rt::Value& currentEnd) {
    ScopedTable periods(pub::NMFECNOM.text(), "NMFECNOM", true, {pub::NMFENOX1.text()});
    if (!periods.open()) return std::nullopt;
    std::optional<PickedPeriod> picked = payroll::pickPeriodEnd(*periods, currentEnd, rt::uiText<u8"Corte Nómina">);
    // A pick also counts as none when the table stands past its last row, since no period record
    // is current then.
    if (!picked || periods->eof()) return std::nullopt;
    return picked;
}

std::optional<PickedPeriod> lastPostedCut() {
    ScopedTable periods(pub::NMFECNOM.text(), "NMFECNOM", true);
    if (!periods.open()) return std::nullopt;
    std::optional<payroll::PostedPeriod> last = payroll::lastPostedPeriod(*periods);
    if (!last) return std::nullopt;
    // Reduced to the same start and end pair that pickPayrollPeriod returns.
    return PickedPeriod{last->period.start, last->period.end};
}

}  // namespace app::reports

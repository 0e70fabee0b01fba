#include "app/reports/periodpick.h"

#include "app/payroll/lastperiod.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/uitext.h"

namespace app::reports {

std::optional<PickedPeriod> pickPayrollPeriod(const rt::Value& currentEnd) {
    ScopedTable periods(textVar("NMFECNOM"), "NMFECNOM", true, {textVar("NMFENOX1")});
    if (!periods.open()) return std::nullopt;
    RecordPick pick;
    pick.current = currentEnd;
    pick.expressions = {"FECHA_HAS"};
    pick.titles = {rt::uiText<u8"Corte Nómina">};
    pick.title = rt::uiText<u8"Fecha de Corte de Nómina">;
    pick.extraWidth = -260;
    rt::Value end = withArea(*periods, [&] { return browseAux1(pick); });
    if (!end.isDate() || periods->eof()) return std::nullopt;
    return PickedPeriod{periods->date("FECHA_DES"), end.julian()};
}

std::optional<PickedPeriod> lastPostedCut() {
    ScopedTable periods(textVar("NMFECNOM"), "NMFECNOM", true);
    if (!periods.open()) return std::nullopt;
    std::optional<payroll::PostedPeriod> last = payroll::lastPostedPeriod(*periods);
    if (!last) return std::nullopt;
    return PickedPeriod{last->period.start, last->period.end};
}

}  // namespace app::reports

/*
 * Turns the operator's choice of a period end in the dates table into a period with both bounds.
 */
#include "app/payroll/periodpick.h"

#include "app/shell/recordpick.h"
#include "runtime/lib/uitext.h"

namespace app::payroll {

std::optional<PickedPeriod> pickPeriodEnd(const Table& periods, const rt::Value& currentEnd, const std::string& heading) {
    RecordPick pick;
    pick.current = currentEnd;
    pick.expressions = {"FECHA_HAS"};
    pick.titles = {heading};
    pick.title = rt::uiText<u8"Fecha de Corte de Nómina">;
    pick.extraWidth = -260;
    const rt::Value end = withArea(periods, [&] { return browseAux1(pick); });
    if (!end.isDate() || end.julian() <= 0) return std::nullopt;
    PickedPeriod picked{0, end.julian()};
    // The list returns only the end. The start is read from the row the table now stands on, and
    // only if that row's end matches.
    if (!periods.eof() && periods.date("FECHA_HAS") == picked.end) picked.start = periods.date("FECHA_DES");
    return picked;
}

}  // namespace app::payroll

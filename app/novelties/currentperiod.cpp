// The current period and the cut dates of the novelty and loan screens.
#include "app/novelties/currentperiod.h"

#include "app/payroll/payvars.h"
#include "app/shell/calendar.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"

namespace app::novelties {

using rt::Value;

std::string namesThenSurnames(const Table& t) {
    std::string name;
    for (const char* field : {"NOMBRE", "NOMBRE2", "APELLIDO", "APELLIDO2"})
        if (std::string part = rt::lib::trimmed(t.text(field)); !part.empty()) name += (name.empty() ? "" : " ") + part;
    return name;
}

void takeCurrentPeriod() {
    setPublic("XDESDE", Value::date(0));
    setPublic("XHASTA", Value::date(0));
    Table::byAlias("NMFECNOM").select();
    rtCall("FULLFECNOM");
    rtCall("PUTINIFIN");
    setPublic("DFECHNOV", Value::string(payDateText(payroll::dateVar("XHASTA"))));
}

int64_t pickPostedCutDate() {
    Table dates = Table::byAlias("NMFECNOM");
    if (!dates.isOpen()) return payroll::dateVar("DFECHNOV");
    AreaKeeper keepArea;
    dates.select();
    RecordPick p;
    p.current = Value::date(0);
    p.expressions = {"Fecha_Has"};
    p.titles = {"Fecha Corte"};
    p.title = rt::uiText<u8"Fecha de Corte de Nómina">;
    p.extraWidth = -260;
    Value chosen = browseAux1(p);
    int64_t cut = chosen.isDate() && chosen.julian() > 0 ? chosen.julian() : payroll::payDate();
    setPublic("DFECHNOV", Value::string(payDateText(cut)));
    return cut;
}

}  // namespace app::novelties

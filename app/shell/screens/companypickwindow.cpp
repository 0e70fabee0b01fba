// "SelecEmpr": the company pick on the "BRICKS" brush, a grid over the register's area in its
// own colours. Enter or a double click takes the highlighted row; the dialog closes only once
// a row was taken (or when there is none to take).
#include <functional>

#include "app/shell/companyform.h"
#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"
#include "app/shell/table.h"
#include "app/winport/progresswindow.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"

namespace app {

namespace {
namespace companypickwindow_local {

namespace kit = win::kit;
using rt::Value;

enum Id { kRows = 101 };

// Black on a pale grey, the focused row on green, the heading dark blue on silver.
const screens::GridLooks kPickLooks{.rows = screens::ColourPair{0, 14145495},
                                    .focused = screens::ColourPair{0, 58368},
                                    .header = screens::ColourPair{RGB(0, 0, 98), RGB(192, 192, 192)}};

class CompanyPickWindow : public CompanyPickScreen {
public:
    int pick(const CompanyPickList& l) override {
        kit::Dialog d = kit::Dialog::fromResource("SelecEmpr");
        const std::string alias = l.alias;
        int taken = -1;
        std::function<void()> take;
        std::function<Value(size_t)> cell;
        screens::PickGrid rows(d, {.id = kRows,
                                   .alias = alias,
                                   .columns = {{"EMPRESA", screens::trimmedFieldOf(alias, "EMPRESA"), 255},
                                               {"PATH", screens::trimmedFieldOf(alias, "CAMINO"), 135},
                                               {"TIPO_NOM", [&] { return cell ? cell(2) : Value::string(""); }, 50}},
                                   .take = [&] { take(); },
                                   .looks = kPickLooks});
        // The payroll type's word as the logic wrote it on the record's row.
        cell = [&](size_t i) {
            int row = rows.recordRow(l.records);
            if (row < 0 || row >= static_cast<int>(l.list.rows.size())) return Value::string("");
            const std::vector<std::string>& r = l.list.rows[static_cast<size_t>(row)];
            return Value::string(i < r.size() ? r[i] : std::string());
        };
        take = [&] {
            taken = rows.recordRow(l.records);
            if (taken >= 0) d.end(1);
        };
        d.valid([&] {
            if (taken >= 0) return true;
            msgAlert("Debe seleccionar una empresa para continuar", rt::uiText<u8"Atención...!!!">);
            return l.records.empty();   // an empty register cannot keep the operator here
        });
        d.onInit([&] {
            winport::paintWithResourceBrush(d, "BRICKS");
            rows.goRecordRow(l.records, l.list.start);
            rows.focus();
            return false;
        });
        d.runModal();
        return taken;
    }
};

const ui::ScreenMaker kCompanyPick([] { ui::installScreen<CompanyPickScreen>(std::make_unique<CompanyPickWindow>()); });

}  // namespace companypickwindow_local
}  // namespace

}  // namespace app

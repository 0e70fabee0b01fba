// "SelecEmpr": the company pick. Enter or a double click takes the highlighted row; the
// dialog closes only once a row was taken (or when there is none to take).
#include "app/shell/companyform.h"
#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "app/shell/screens/listrows.h"
#include "runtime/lib/uitext.h"

namespace app {

namespace {

namespace kit = win::kit;

enum Id { kTake = 1, kRows = 101 };

class CompanyPickWindow : public CompanyPickScreen {
public:
    int pick(const ui::PickList& list) override {
        kit::Dialog d = kit::Dialog::fromResource("SelecEmpr");
        kit::Control rows = d.item(kRows);
        int taken = -1;
        auto take = [&] {
            taken = screens::selectedRow(rows);
            if (taken >= 0) d.end(1);
        };
        d.item(kTake).onAction(take);
        rows.onDoubleClick(take);
        d.valid([&] {
            if (taken >= 0) return true;
            msgAlert("Debe seleccionar una empresa para continuar", rt::uiText<u8"Atención...!!!">);
            return list.rows.empty();   // an empty register cannot keep the operator here
        });
        d.onInit([&] {
            screens::fillRows(rows, list.rows, list.start);
            rows.focus();
            return false;
        });
        d.runModal();
        return taken;
    }
};

const ui::ScreenMaker kCompanyPick([] { ui::installScreen<CompanyPickScreen>(std::make_unique<CompanyPickWindow>()); });

}  // namespace

}  // namespace app

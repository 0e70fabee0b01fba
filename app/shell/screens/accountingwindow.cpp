// "SelecEmpr0": the accounting company in a sibling product, a pick grid over the product's
// companies (EMPRESA 283, PATH 98). The radio pair (shown only when both products are there)
// reloads it; a double click, Enter or "&Seleccionar" takes the highlighted row.
#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"

namespace app {

namespace {
namespace accountingwindow_local {

namespace kit = win::kit;

enum Id { kLabel = 101, kFirst = 102, kSecond = 103, kRows = 110, kSelect = 200, kCancel = 201 };

class AccountingWindow : public AccountingScreen {
public:
    bool pick(AccountingForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("SelecEmpr0");
        std::function<void()> take;
        screens::PickGrid rows(d, {.id = kRows, .columns = {{"EMPRESA", nullptr, 283}, {"PATH", nullptr, 98}}, .take = [&] { take(); }});
        kit::Control label = d.item(kLabel), first = d.item(kFirst), second = d.item(kSecond);
        auto fill = [&] {
            std::vector<std::vector<std::string>> cells;
            for (const AccountingRow& r : form.rows) cells.push_back({r.empresa, r.camino});
            rows.setRows(cells, form.current);
        };
        auto choose = [&](int product) {
            if (product == form.product || !form.load) return;
            form.product = product;
            form.rows = form.load(product);
            form.current = 0;
            fill();
        };
        first.onAction([&] { choose(1); });
        second.onAction([&] { choose(2); });
        take = [&] {
            form.chosen = rows.row();
            if (form.chosen >= 0) d.end(1);
        };
        d.item(kSelect).onAction([&] { take(); });
        d.item(kCancel).cancel().onAction([&] {
            form.chosen = -1;
            d.end(2);
        });
        d.onInit([&] {
            label.setText(form.label);
            ShowWindow(first.handle(), form.bothProducts ? SW_SHOW : SW_HIDE);
            ShowWindow(second.handle(), form.bothProducts ? SW_SHOW : SW_HIDE);
            (form.product == 2 ? second : first).send(BM_SETCHECK, BST_CHECKED);
            fill();
            rows.focus();
            return false;
        });
        return d.runModal() == 1 && form.chosen >= 0;
    }
};

const ui::ScreenMaker kAccounting([] { ui::installScreen<AccountingScreen>(std::make_unique<AccountingWindow>()); });

}  // namespace accountingwindow_local
}  // namespace

}  // namespace app

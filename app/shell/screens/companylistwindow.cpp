// "ModiEmpr" and "ElimEmpr": the register's rows, the highlighted one's name, folder and tax
// number below them, and the button that modifies or deletes it.
#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/listrows.h"

namespace app {

namespace {

namespace kit = win::kit;

enum Id { kRows = 101, kName = 102, kFolder = 103, kTaxNumber = 104, kModify = 411, kDelete = 412, kLeave = 402, kCancel = 401 };

class CompanyListWindow : public CompanyListScreen {
public:
    void run(CompanyListForm& form) override {
        const bool modify = form.kind == CompanyListForm::Kind::Modify;
        kit::Dialog d = kit::Dialog::fromResource(modify ? "ModiEmpr" : "ElimEmpr");
        kit::Control rows = d.item(kRows);
        kit::Control labels[] = {d.item(kName), d.item(kFolder), d.item(kTaxNumber)};
        auto showRow = [&] {
            int row = screens::selectedRow(rows);
            const CompanyRow* r = row >= 0 && row < static_cast<int>(form.rows.size()) ? &form.rows[static_cast<size_t>(row)] : nullptr;
            labels[0].setText(r ? r->empresa : std::string());
            labels[1].setText(r ? r->camino : std::string());
            labels[2].setText(r ? r->nit : std::string());
        };
        auto fill = [&](int current) {
            std::vector<std::vector<std::string>> cells;
            for (const CompanyRow& r : form.rows) cells.push_back({r.empresa, r.camino});
            screens::fillRows(rows, cells, current);
            showRow();
        };
        rows.onAction(showRow);
        d.item(modify ? kModify : kDelete).onAction([&] {
            int row = screens::selectedRow(rows);
            if (row < 0) return;
            bool stay = form.act ? form.act(row) : true;
            if (form.reload) form.rows = form.reload();
            if (!stay) {
                d.end(1);
                return;
            }
            fill(modify ? row : 0);
        });
        d.item(modify ? kLeave : kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            fill(form.current);
            rows.focus();
            return false;
        });
        d.runModal();
    }
};

const ui::ScreenMaker kCompanyList([] { ui::installScreen<CompanyListScreen>(std::make_unique<CompanyListWindow>()); });

}  // namespace

}  // namespace app

// "ModiEmpr" and "ElimEmpr": a grid over the register's area, the highlighted company's name,
// folder and tax number below it, and the button that modifies or deletes it.
#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"
#include "app/shell/table.h"
#include "runtime/lib/trim.h"

namespace app {

namespace {
namespace companylistwindow_local {

namespace kit = win::kit;
using rt::Value;

// The heading dark blue on navy (the focused row keeps the house's green).
const screens::GridLooks kListLooks{.header = screens::ColourPair{6422528, 8388608}};

// The modify dialog uses kModify and kLeave, the delete dialog kDelete and kCancel; run picks its
// pair by the form's kind.
enum Id { kRows = 101, kName = 102, kFolder = 103, kTaxNumber = 104, kModify = 411, kDelete = 412, kLeave = 402, kCancel = 401 };

class CompanyListWindow : public CompanyListScreen {
public:
    // One modal run serves both dialogs. The callbacks hold its locals and the form by reference,
    // so they must not outlive this call.
    void run(CompanyListForm& form) override {
        const bool modify = form.kind == CompanyListForm::Kind::Modify;
        kit::Dialog d = kit::Dialog::fromResource(modify ? "ModiEmpr" : "ElimEmpr");
        const std::string alias = form.alias;
        // Builds a column's reader. The table is looked up by alias on each call, so the text
        // follows the record the table stands on; only the pointer to the name is kept, so pass
        // literals.
        auto field = [alias](const char* name) {
            return [alias, name] { return Value::string(rt::lib::trimmed(Table::byAlias(alias).text(name))); };
        };
        kit::Control labels[] = {d.item(kName), d.item(kFolder), d.item(kTaxNumber)};
        // Declared before the grid because the grid's moved callback calls it, and filled in after
        // because its body needs the grid. Calling it while empty would throw.
        std::function<void()> showRow;
        screens::PickGrid rows(d, {.id = kRows,
                                   .alias = alias,
                                   .columns = {{"EMPRESA", field("EMPRESA"), 190}, {"PATH", field("CAMINO"), 90}},
                                   .moved = [&] { showRow(); },
                                   .looks = kListLooks});
        showRow = [&] {
            // A negative row means no highlighted record, and form.rows may be shorter than
            // form.records; both cases blank the three labels.
            int row = rows.recordRow(form.records);
            const CompanyRow* r = row >= 0 && row < static_cast<int>(form.rows.size()) ? &form.rows[static_cast<size_t>(row)] : nullptr;
            labels[0].setText(r ? r->empresa : std::string());
            labels[1].setText(r ? r->camino : std::string());
            labels[2].setText(r ? r->nit : std::string());
        };
        auto show = [&](int current) {
            rows.refresh();
            rows.goRecordRow(form.records, current);
            showRow();
        };
        d.item(modify ? kModify : kDelete).onAction([&] {
            int row = rows.recordRow(form.records);
            if (row < 0) return;
            bool stay = form.act ? form.act(row) : true;
            // The rows are reloaded before stay is tested, so the caller gets fresh rows even when
            // the dialog closes.
            if (form.reload) form.rows = form.reload();
            if (!stay) {
                d.end(1);
                return;
            }
            // A modified company stays highlighted; after a deletion the highlight returns to the
            // first row.
            show(modify ? row : 0);
            rows.focus();
        });
        d.item(modify ? kLeave : kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            show(form.current);
            rows.focus();
            return false;
        });
        d.runModal();
    }
};

const ui::ScreenMaker kCompanyList([] { ui::installScreen<CompanyListScreen>(std::make_unique<CompanyListWindow>()); });

}  // namespace companylistwindow_local
}  // namespace

}  // namespace app

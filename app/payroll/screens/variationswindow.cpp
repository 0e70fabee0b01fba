// The window side of the monthly variations entry: "Dlg_Variac" and "Actu_Noved" of the
// resource library over the dialog kit. The two lists are pick grids: the variable concepts
// (code and name), a grid over the concepts' area itself, and the value rows (message and
// amount); Enter or a double click on either edits the highlighted value row. Enter on the
// fields presses the template's hidden default button, which moves on to the next control.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/payroll/variations.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/kit/dialog.h"

namespace app::payroll {

namespace {
namespace variationswindow_local {

namespace kit = win::kit;
using rt::Value;
using app::screens::PickGrid;

enum Id {
    kEmployee = 101, kCutDate = 103, kValues = 104, kConceptLabel = 108, kValuesLabel = 109, kConcepts = 110,
    kConceptName = 111, kPickEmployee = 201, kPickDate = 203, kName = 301, kExit = 402, kEnter = 404,
    kAmount = 101, kCaption = 201, kAccept = 400, kCancel = 401
};

class VariationsWindow : public VariationsScreen {
public:
    void run(VariationsForm& form) override {
        VariationsEntry& entry = *form.entry;
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Variac");
        kit::Control code = d.item(kEmployee), date = d.item(kCutDate), name = d.item(kName),
                     conceptName = d.item(kConceptName);
        std::function<void(int)> editRow;
        std::function<void()> conceptMoved;
        PickGrid values(d, {.id = kValues,
                            .columns = {{"Concepto", nullptr, 180}, {"Importe", nullptr, 200}},
                            .take = [&] { editRow(values.row()); }});
        const std::string alias = VariationsEntry::kConceptsAlias;
        PickGrid concepts(d, {.id = kConcepts,
                              .alias = alias,
                              .columns = {{rt::uiText<u8"Código">, app::screens::trimmedFieldOf(alias, "CODCON"), 45},
                                          {rt::uiText<u8"Descripción Concepto">, app::screens::trimmedFieldOf(alias, "NOMCON"), 250}},
                              .take = [&] { editRow(values.row()); },
                              .moved = [&] { conceptMoved(); }});
        auto showValues = [&](int chosen) {
            std::vector<std::vector<std::string>> rows;
            for (const ValueRow& r : entry.values()) rows.push_back({rt::lib::rightTrimmed(r.caption), r.value});
            values.setRows(rows, chosen);
            conceptName.setText(entry.conceptName());
        };
        conceptMoved = [&] {
            entry.conceptMoved();
            showValues(0);
        };
        auto showEmployee = [&] {
            code.setText(entry.employee());
            name.setText(entry.employeeName());
            date.setText(entry.cutDateText());
            showValues(0);
        };
        editRow = [&](int row) {
            if (row < 0) return;
            entry.editValue(row, *this);
            showValues(row);
        };
        code.valid([&] {
            if (rt::lib::trimmed(code.text()) != entry.employee()) {
                entry.typeEmployee(code.text());
                showEmployee();
            }
            return true;
        });
        date.valid([&] {
            if (rt::lib::trimmed(date.text()) == entry.cutDateText()) return true;
            if (!entry.typeCutDate(rt::lib::trimmed(date.text()))) {
                MessageBeep(MB_ICONEXCLAMATION);
                return false;
            }
            showEmployee();
            return true;
        });
        d.item(kPickEmployee).onAction([&] {
            entry.pickEmployee();
            showEmployee();
        });
        d.item(kPickDate).onAction([&] {
            entry.pickCutDate();
            showEmployee();
        });
        d.item(kEnter).onAction([&] { SendMessage(d.handle(), WM_NEXTDLGCTL, 0, FALSE); });
        d.item(kExit).cancel().onAction([&] { d.end(1); });
        d.onInit([&] {
            showEmployee();
            concepts.focus();
            return false;
        });
        d.runModal();
    }

    bool editAmount(AmountForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Actu_Noved");
        kit::Control amount = d.item(kAmount), caption = d.item(kCaption);
        double typed = form.amount;
        d.onInit([&] {
            SetWindowTextA(d.handle(), form.title.c_str());
            caption.setText(form.caption);
            char buf[48];
            std::snprintf(buf, sizeof buf, "%.2f", form.amount);
            amount.setText(buf);
            amount.focus();
            amount.send(EM_SETSEL, 0, -1);
            return false;
        });
        d.item(kAccept).onAction([&] {
            std::string text = rt::lib::trimmed(amount.text());
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0') {
                MessageBeep(MB_ICONEXCLAMATION);
                amount.focus();
                return;
            }
            typed = v;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        if (d.runModal() != 1) return false;
        form.amount = typed;
        return true;
    }
};

const app::ui::ScreenMaker kVariationsWindow([] { app::ui::installScreen<VariationsScreen>(std::make_unique<VariationsWindow>()); });

}  // namespace variationswindow_local
}  // namespace

}  // namespace app::payroll

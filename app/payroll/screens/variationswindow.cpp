// The window side of the monthly variations entry: "Dlg_Variac" and "Actu_Noved" of the
// resource library over the dialog kit. The two lists are pick grids: the variable concepts
// (code and name), a grid over the concepts' area itself, and the value rows (message and
// amount); Enter or a double click on either edits the highlighted value row. Enter on the
// fields presses the template's hidden default button, which moves on to the next control.
// The fields are edit fields under their pictures: the code upper-cased, the cut date under
// the date picture, the amount as "@K #########.##".
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/payroll/variations.h"
#include "app/shell/calendar.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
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

// The numbers of both dialogs' controls. 101 is the employee code in "Dlg_Variac" but the amount
// in "Actu_Noved", and 201 is likewise used twice, so an Id has meaning only together with the
// dialog it is asked of.
enum Id {
    kEmployee = 101, kCutDate = 103, kValues = 104, kConceptLabel = 108, kValuesLabel = 109, kConcepts = 110,
    kConceptName = 111, kPickEmployee = 201, kPickDate = 203, kName = 301, kExit = 402, kEnter = 404,
    kAmount = 101, kCaption = 201, kAccept = 400, kCancel = 401
};

constexpr size_t kEmployeeWidth = 12;   // CODTRA
constexpr const char* kAmountPicture = "@K #########.##";

// Both methods build a modal dialog on the stack and return when it closes. The data stays in the
// form's entry: the handlers pass each change to it and then redraw from it, so the window shows
// what the entry made of the input, not what was typed.
class VariationsWindow : public VariationsScreen {
public:
    void run(VariationsForm& form) override {
        VariationsEntry& entry = *form.entry;
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Variac");
        // The edit fields work on these two variables by address, and the handlers below capture
        // them by reference, so they must live until runModal returns.
        Value codeV = screens::paddedText(entry.employee(), kEmployeeWidth), dateV = Value::date(payDateFromText(entry.cutDateText()));
        kit::Control code = screens::getField(d, kEmployee, &codeV, "@K!"), date = screens::dateField(d, kCutDate, &dateV),
                     name = d.item(kName), conceptName = d.item(kConceptName);
        // Declared empty because the grids' handlers name them before their bodies can be written:
        // the bodies need the grids. Both must be assigned before the dialog runs, since calling
        // an empty std::function throws.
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
        // Rebuilds the whole value list from the entry and highlights row `chosen`. The concept
        // name is set here too, so that the name and the values cannot show different concepts.
        auto showValues = [&](int chosen) {
            std::vector<std::vector<std::string>> rows;
            for (const ValueRow& r : entry.values()) rows.push_back({rt::lib::rightTrimmed(r.caption), r.value});
            values.setRows(rows, chosen);
            conceptName.setText(entry.conceptName());
        };
        // The entry must take in the move first, since showValues reads the values from it.
        // Another concept has other rows, so the highlight goes back to the first.
        conceptMoved = [&] {
            entry.conceptMoved();
            showValues(0);
        };
        // Reloads everything that depends on the employee or the cut date. The variables are
        // assigned before the refreshes, because the two fields display the variables and not the
        // entry.
        auto showEmployee = [&] {
            codeV = screens::paddedText(entry.employee(), kEmployeeWidth);
            dateV = Value::date(payDateFromText(entry.cutDateText()));
            win::window::refresh(code.object());
            win::window::refresh(date.object());
            name.setText(entry.employeeName());
            showValues(0);
        };
        editRow = [&](int row) {
            // A negative row means that nothing is highlighted, as in an empty list. After an edit
            // the same row stays highlighted.
            if (row < 0) return;
            entry.editValue(row, *this);
            showValues(row);
        };
        code.valid([&] {
            // The padding is trimmed before comparing: "123" followed by nine blanks equals "123",
            // so just passing through the field does not look the employee up again. The check
            // answers true in both cases and never holds the user in the field.
            if (rt::lib::trimmed(codeV.str()) != entry.employee()) {
                entry.typeEmployee(codeV.str());
                showEmployee();
            }
            return true;
        });
        date.valid([&] {
            int64_t cut = screens::dayOf(dateV);
            // An unchanged date passes without a reload, which would send the value list back to
            // its first row. A day of zero or less never takes this shortcut and goes to
            // typeCutDate, which decides whether it is accepted.
            if (cut > 0 && payDateText(cut) == entry.cutDateText()) return true;
            if (!entry.typeCutDate(payDateText(cut))) {
                screens::tellOnBar("Indique la fecha de corte del periodo.");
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
        // With both parameters zero, WM_NEXTDLGCTL moves the focus to the next control that has a
        // tab stop.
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
        Value amountV = Value::number(form.amount, 2);
        kit::Control amount = screens::getField(d, kAmount, &amountV, kAmountPicture), caption = d.item(kCaption);
        d.onInit([&] {
            SetWindowTextA(d.handle(), form.title.c_str());
            caption.setText(form.caption);
            amount.focus();
            return false;
        });
        // Holds the accepted amount until the dialog has ended, so that form.amount is written
        // only after an accept.
        double typed = form.amount;
        d.item(kAccept).onAction([&] {
            // Brings the field's text into amountV before it is read; without this an accept could
            // return the amount from before the last keystrokes.
            screens::assignAll({&amount});
            typed = amountV.asDouble();
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        // Only the accept button ends the dialog with 1; on any other result the form keeps its
        // old amount.
        if (d.runModal() != 1) return false;
        form.amount = typed;
        return true;
    }
};

// Constructed at program start for its effect alone: the lambda installs the window as the
// VariationsScreen and hands over its ownership.
const app::ui::ScreenMaker kVariationsWindow([] { app::ui::installScreen<VariationsScreen>(std::make_unique<VariationsWindow>()); });

}  // namespace variationswindow_local
}  // namespace

}  // namespace app::payroll

// The window side of the monthly variations entry: "Dlg_Variac" and "Actu_Noved" of the
// resource library over the dialog kit. The two lists are list boxes (TListBox): the concepts
// (code and name) and the value rows (message and amount). Enter presses the template's hidden
// default button, which edits the value row the focus points at, as a double click does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/payroll/variations.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/kit/dialog.h"

namespace app::payroll {

namespace {

namespace kit = win::kit;
using rt::Value;

const rt::Selector kReDefine{"ReDefine"}, kSetItems{"SetItems"}, kGetPos{"GetPos"}, kSelect{"Select"};

enum Id {
    kEmployee = 101, kCutDate = 103, kValues = 104, kConceptLabel = 108, kValuesLabel = 109, kConcepts = 110,
    kConceptName = 111, kPickEmployee = 201, kPickDate = 203, kName = 301, kExit = 402, kEnter = 404,
    kAmount = 101, kCaption = 201, kAccept = 400, kCancel = 401
};

Value block(std::function<void()> fn) {
    return rt::nativeBlock([fn = std::move(fn)](rt::Frame&) {
        fn();
        return Value();
    });
}

// A TListBox bound to the template's list `id`; `onChange` runs when the choice moves,
// `onDoubleClick` on a double click.
kit::Control listBox(kit::Dialog& d, int id, std::function<void()> onChange, std::function<void()> onDoubleClick) {
    std::vector<Value> args(16);
    args[0] = Value::integer(id);
    args[2] = Value::array();
    args[3] = block(std::move(onChange));
    args[4] = d.object();
    args[11] = block(std::move(onDoubleClick));
    return d.adopt(kReDefine(rt::runtime().call("TLISTBOX"), args));
}

// The 0-based row chosen in a list box, -1 when none.
int chosenRow(const kit::Control& list) { return static_cast<int>(kGetPos(list.object()).asInt64()) - 1; }

void setRows(const kit::Control& list, const std::vector<std::string>& rows, int chosen) {
    std::vector<Value> items;
    for (const std::string& r : rows) items.push_back(Value::string(r));
    kSetItems(list.object(), {Value::array(std::move(items))});
    if (chosen >= 0 && chosen < static_cast<int>(rows.size())) kSelect(list.object(), {Value::integer(chosen + 1)});
}

class VariationsWindow : public VariationsScreen {
public:
    void run(VariationsForm& form) override {
        VariationsEntry& entry = *form.entry;
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Variac");
        bool filling = false;   // the lists' own changes while they are filled are not the operator's
        kit::Control code = d.item(kEmployee), date = d.item(kCutDate), name = d.item(kName),
                     conceptName = d.item(kConceptName);
        kit::Control values, concepts;
        auto showValues = [&](int chosen) {
            std::vector<std::string> rows;
            for (const ValueRow& r : entry.values()) rows.push_back(rt::lib::rightTrimmed(r.caption) + "\t" + r.value);
            filling = true;
            setRows(values, rows, chosen);
            filling = false;
            conceptName.setText(entry.conceptName());
        };
        auto showEmployee = [&] {
            code.setText(entry.employee());
            name.setText(entry.employeeName());
            date.setText(entry.cutDateText());
            showValues(0);
        };
        auto editRow = [&](int row) {
            if (row < 0) return;
            entry.editValue(row, *this);
            showValues(row);
        };
        concepts = listBox(d, kConcepts, [&] {
            if (filling) return;
            entry.selectConcept(chosenRow(concepts));
            showValues(0);
        }, [&] { editRow(chosenRow(values)); });
        values = listBox(d, kValues, [] {}, [&] { editRow(chosenRow(values)); });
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
        d.item(kEnter).onAction([&] {
            HWND focus = GetFocus();
            if (focus == d.itemHandle(kValues) || focus == d.itemHandle(kConcepts)) editRow(chosenRow(values));
            else SendMessage(d.handle(), WM_NEXTDLGCTL, 0, FALSE);
        });
        d.item(kExit).cancel().onAction([&] { d.end(1); });
        d.onInit([&] {
            std::vector<std::string> rows;
            for (const ConceptItem& c : entry.concepts()) rows.push_back(c.code + "\t" + c.name);
            filling = true;
            setRows(concepts, rows, entry.conceptIndex());
            filling = false;
            showEmployee();
            SetFocus(d.itemHandle(kConcepts));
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

}  // namespace

}  // namespace app::payroll

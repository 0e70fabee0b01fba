// The concept screen's window side: the list "Dlg_Const" titled "Definición de Conceptos"
// and the edit dialog "Actu_Concep" with its name pickers, F6 and the account picker; its
// one-line fields are edit fields as wide as the concept's columns, the code upper-cased.
#include <windows.h>

#include "app/payroll/conceptsform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/screengrid.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::payroll {

namespace {
namespace conceptswindow_local {

using rt::Value;
namespace kit = win::kit;

enum ListId { kList = 101, kNew = 410, kChange = 411, kDelete = 412, kPrint = 413, kExit = 402 };
enum EditId {
    kCode = 101, kTitle = 102, kCondition = 103, kFormula = 104, kAccount = 105, kDescription = 106,
    kAccountPicker = 207, kAccountLabel = 205, kAccept = 400, kCancel = 401
};

// The pickers' buttons: beside the condition 301..303, beside the formula 304..306.
struct PickerButton {
    int id;
    int field;
    NamePicker which;
};
constexpr PickerButton kPickers[] = {
    {301, kCondition, NamePicker::EmployeeFields}, {302, kCondition, NamePicker::Functions},
    {303, kCondition, NamePicker::Constants},      {304, kFormula, NamePicker::EmployeeFields},
    {305, kFormula, NamePicker::Functions},        {306, kFormula, NamePicker::Constants},
};

const char* tipOf(NamePicker which) {
    switch (which) {
        case NamePicker::EmployeeFields: return "Seleccionar CAMPOS de la base Maestro de Trabajadores";
        case NamePicker::Functions: return "Seleccionar FUNCIONES predefinidas";
        case NamePicker::Constants: return "Seleccionar CONSTANTES predefinidas";
    }
    return "";
}

// The labels with accents, which the template leaves to the window side.
constexpr std::pair<int, const char*> kEditLabels[] = {
    {201, rt::uiText<u8"Código:">}, {202, rt::uiText<u8"Título:">}, {203, rt::uiText<u8"Condición:">},
    {204, rt::uiText<u8"Fórmula:">}, {206, rt::uiText<u8"Descripción:">},
};

// The widths of CODCON, NOMCON, COND, FORMULA and CODCONTAB.
constexpr size_t kCodeWidth = 3, kTitleWidth = 30, kTextWidth = 250, kAccountWidth = 20;

void setWindowText(HWND h, const std::string& text) { SetWindowTextW(h, win::wideFromAnsi(text).c_str()); }


class ConceptsWindow : public ConceptsScreen {
public:
    void list(ConceptsList& l) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Const");
        std::string alias = l.alias;
        Value grid = screens::redefineGrid(d, kList, alias,
                                           {{rt::uiText<u8"Código">, screens::fieldOf(alias, "CODCON"), 50},
                                            {rt::uiText<u8"Título">, screens::fieldOf(alias, "NOMCON"), 180},
                                            {rt::uiText<u8"Condición">, screens::fieldOf(alias, "COND"), 220},
                                            {rt::uiText<u8"Fórmula">, screens::fieldOf(alias, "FORMULA"), 280},
                                            {rt::uiText<u8"Código Contable">, screens::fieldOf(alias, "CODCONTAB"), 110}});
        kit::Control browse = d.adopt(grid);
        auto act = [&](char mode) {
            l.act(mode);
            screens::refreshGrid(grid);
            browse.focus();
        };
        browse.onDoubleClick([&] { act('M'); });
        screens::onGridKeys(grid, [&](int64_t key) {
            if (key != VK_RETURN) return true;
            act('M');
            return false;
        });
        win::window::onRightClick(grid, win::kit::voidBlock([&] { l.show(); }));
        d.onInit([&] {
            setWindowText(d.handle(), kConceptsTitle);
            return true;
        });
        d.item(kNew).onAction([&] { act('I'); });
        d.item(kChange).onAction([&] { act('M'); });
        d.item(kDelete).onAction([&] { act('B'); });
        d.item(kPrint).onAction([&] {
            l.print(grid);
            d.end(2);
        });
        d.item(kExit).cancel().onAction([&] { d.end(2); });
        d.runModal();
        screens::releaseGridHooks(grid);
        win::window::onRightClick(grid, Value());
    }

    bool edit(ConceptForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("Actu_Concep");
        Value codeV = screens::paddedText(f.entry.code, kCodeWidth), titleV = screens::paddedText(f.entry.title, kTitleWidth),
              conditionV = screens::paddedText(f.entry.condition, kTextWidth),
              formulaV = screens::paddedText(f.entry.formula, kTextWidth),
              accountV = screens::paddedText(f.entry.account, kAccountWidth);
        kit::Control code = screens::getField(d, kCode, &codeV, "@K!"), title = screens::getField(d, kTitle, &titleV),
                     condition = screens::getField(d, kCondition, &conditionV),
                     formula = screens::getField(d, kFormula, &formulaV), account = screens::getField(d, kAccount, &accountV),
                     description = d.item(kDescription);
        kit::Control accountPicker = d.item(kAccountPicker);
        auto typed = [&] {
            screens::assignAll({&code, &title, &condition, &formula, &account});
            auto trimmed = [](const Value& v) { return rt::lib::rightTrimmed(v.str()); };
            return ConceptEntry{trimmed(codeV), trimmed(titleV), trimmed(conditionV), trimmed(formulaV), description.text(),
                                trimmed(accountV)};
        };
        // F6 from any field: the concept tried with the texts being edited.
        for (const kit::Control& field : {code, title, condition, formula, account, description})
            win::window::onKeyDown(field.object(), rt::nativeBlock([&](rt::Frame& fr) {
                                       if (fr.arg(1).asInt64() == VK_F6) f.tryOut(typed());
                                       return Value();
                                   }));
        for (const PickerButton& p : kPickers) {
            kit::Control target = p.field == kCondition ? condition : formula;
            Value* text = p.field == kCondition ? &conditionV : &formulaV;
            kit::Control button = d.item(p.id);
            win::window::setToolTip(button.object(), tipOf(p.which));
            button.cancel().onAction([&f, target, text, which = p.which] {
                screens::assignAll({&target});
                *text = screens::paddedText(rt::lib::rightTrimmed(f.pick(which, rt::lib::rightTrimmed(text->str()))), kTextWidth);
                win::window::refresh(target.object());
                target.focus();
            });
        }
        accountPicker.onAction([&] {
            screens::assignAll({&account});
            accountV = screens::paddedText(rt::lib::rightTrimmed(f.pickAccount(rt::lib::rightTrimmed(accountV.str()))),
                                           kAccountWidth);
            win::window::refresh(account.object());
        });
        d.onInit([&] {
            setWindowText(d.handle(), kConceptsTitle);
            for (auto [id, label] : kEditLabels) setWindowText(d.itemHandle(id), label);
            description.setText(f.entry.description);
            accountPicker.enable(f.accountPicker);
            for (int id : {static_cast<int>(kAccount), static_cast<int>(kAccountPicker), static_cast<int>(kAccountLabel)})
                ShowWindow(d.itemHandle(id), SW_HIDE);
            return true;
        });
        bool stored = false;
        d.item(kAccept).onAction([&] {
            ConceptEntry e = typed();
            if (!f.save(e)) return;
            stored = true;
            f.entry = e;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.runModal();
        // The key blocks hold this call's locals.
        for (const kit::Control& field : {code, title, condition, formula, account, description})
            win::window::onKeyDown(field.object(), Value());
        return stored;
    }
};

const ui::ScreenMaker kConceptsWindow([] { ui::installScreen<ConceptsScreen>(std::make_unique<ConceptsWindow>()); });

}  // namespace conceptswindow_local
}  // namespace

}  // namespace app::payroll

// The constants screen's window side: "Dlg_Const" (the list) and "Actu_Const" (one constant).
#include <windows.h>

#include "app/shell/constants.h"
#include "app/reports/browseprint.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/screens/screengrid.h"
#include "app/shell/table.h"
#include "runtime/classes.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::screens {

namespace {
namespace constantswindow_local {

using rt::Value;
namespace kit = win::kit;

const char* const kTypes[] = {"N", "C", "D"};

void setTitle(const kit::Dialog& d, const std::string& title) { SetWindowTextW(d.handle(), win::wideFromAnsi(title).c_str()); }

// The value typed, read for the type chosen.
Value valueOf(const std::string& letter, const std::string& typed) {
    if (letter == "N") return Value::number(rt::lib::numberFromText(rt::lib::trimmed(typed)).asDouble(), 6);
    if (letter == "D") return Value::date(rt::lib::dateFromText(rt::lib::trimmed(typed)));
    return Value::string(typed);
}

class ConstantsWindow : public ConstantsScreen {
public:
    void list(ConstantsList& l) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Const");
        std::string alias = l.alias;
        auto typeWord = [alias] { return Value::string(constantTypeWord(rt::upperName(Table::byAlias(alias).text("TIPO")))); };
        Value grid = redefineGrid(d, 101, alias,
                                  {{"Constante", fieldOf(alias, "CONST"), 80},
                                   {rt::uiText<u8"Descripción">, fieldOf(alias, "DETALLE"), 250},
                                   {"Tipo", typeWord, 80},
                                   {"Valor", fieldOf(alias, "VAL_CHAR"), 140}});
        kit::Control browse = d.adopt(grid);
        auto act = [&](char mode) {
            l.act(mode);
            refreshGrid(grid);
            browse.focus();
        };
        browse.onDoubleClick([&] { act('M'); });
        onGridKeys(grid, [&](int64_t key) {
            if (key != VK_RETURN) return true;
            act('M');
            return false;
        });
        listButtons(d, act);
        d.item(413).onAction([&] {
            app::reports::printBrowse(grid, browsePrintTitled("LISTADO DE CONSTANTES DEFINIDAS", Value::string("Arial"), 10));
        });
        d.runModal();
        releaseGridHooks(grid);
    }

    bool edit(ConstantForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("Actu_Const");
        kit::Control name = d.item(101), detail = d.item(104), type = d.item(102), value = d.item(103);
        auto letter = [&] {
            LRESULT i = type.send(CB_GETCURSEL);
            return i >= 0 && i < 3 ? std::string(kTypes[i]) : std::string("N");
        };
        std::function<ConstantForm()> typed = [&] {
            ConstantForm g = f;
            g.name = name.text();
            g.detail = detail.text();
            g.typeWord = constantTypeWord(letter());
            g.value = valueOf(letter(), value.text());
            return g;
        };
        // The name is checked on "&Aceptar": a check on leaving the field would also run as the
        // focus moves to "&Cancelar" and keep the operator in the refusal.
        d.onInit([&] {
            setTitle(d, f.title);
            SetDlgItemTextW(d.handle(), 202, win::wideFromAnsi(rt::uiText<u8"Descripción:">).c_str());
            name.send(EM_LIMITTEXT, 10);
            detail.send(EM_LIMITTEXT, 60);
            value.send(EM_LIMITTEXT, 50);
            for (const char* t : kTypes) type.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(constantTypeWord(t)).c_str()));
            std::string current = constantTypeLetter(f.typeWord);
            type.send(CB_SETCURSEL, current == "C" ? 1 : current == "D" ? 2 : 0);
            name.setText(rt::lib::rightTrimmed(f.name));
            detail.setText(rt::lib::rightTrimmed(f.detail));
            value.setText(constantValueText(current.empty() ? "N" : current, f.value));
            return true;
        });
        return runForm(d, f, typed);
    }
};

const ui::ScreenMaker kConstantsWindow([] { ui::installScreen<ConstantsScreen>(std::make_unique<ConstantsWindow>()); });

}  // namespace constantswindow_local
}  // namespace

}  // namespace app::screens

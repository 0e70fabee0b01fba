// The constants screen's window side: "Dlg_Const" (the list) and "Actu_Const" (one constant),
// whose name and description are library edit fields in capitals and whose value is a library
// edit field under the picture of the type chosen: a new type in the list starts the value
// again, empty, under that type's picture.
#include <windows.h>

#include "app/shell/constants.h"
#include "app/reports/browseprint.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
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

constexpr size_t kNameWidth = 10, kDetailWidth = 60;
constexpr const char* kCapitals = "@K!";

constexpr size_t kValueWidth = 50;
// The value's pictures: as a stored number or text is edited, and as a new type starts it.
constexpr const char* kStoredNumber = "999999999999.999999";
constexpr const char* kNewNumber = "@ ############.######";
constexpr const char* kNewDate = "@ 99-99-9999";

// The value a type starts with when chosen, and the picture it is typed under.
Value emptyValue(const std::string& letter) {
    if (letter == "N") return Value::integer(0);
    if (letter == "D") return Value::date(0);
    return Value::string(std::string(kValueWidth, ' '));
}
const char* newPicture(const std::string& letter) {
    return letter == "N" ? kNewNumber : letter == "D" ? kNewDate : kCapitals;
}

// The value the form holds, as its field edits it.
Value fieldValue(const std::string& letter, const Value& v) {
    if (letter == "N") return v.isNumber() ? v : Value::integer(0);
    if (letter == "D") return v.isDate() ? v : Value::date(0);
    return screens::paddedText(v.isString() ? rt::lib::rightTrimmed(v.str()) : std::string(), kValueWidth);
}
const char* storedPicture(const std::string& letter) {
    return letter == "N" ? kStoredNumber : letter == "D" ? screens::kDatePicture : kCapitals;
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
        std::string current = constantTypeLetter(f.typeWord);
        if (current.empty()) current = "N";
        Value nameV = screens::paddedText(rt::lib::rightTrimmed(f.name), kNameWidth),
              detailV = screens::paddedText(rt::lib::rightTrimmed(f.detail), kDetailWidth);
        Value valueV = fieldValue(current, f.value);
        kit::Control name = screens::getField(d, 101, &nameV, kCapitals), detail = screens::getField(d, 104, &detailV, kCapitals),
                     type = d.item(102), value = screens::getField(d, 103, &valueV, storedPicture(current));
        auto letter = [&] {
            LRESULT i = type.send(CB_GETCURSEL);
            return i >= 0 && i < 3 ? std::string(kTypes[i]) : std::string("N");
        };
        type.onAction([&] {
            const std::string chosen = letter();
            if (chosen == current) return;
            current = chosen;
            valueV = emptyValue(chosen);
            win::setGetPicture(value.object(), newPicture(chosen));
        });
        std::function<ConstantForm()> typed = [&] {
            screens::assignAll({&name, &detail, &value});
            ConstantForm g = f;
            g.name = rt::lib::rightTrimmed(nameV.str());
            g.detail = rt::lib::rightTrimmed(detailV.str());
            g.typeWord = constantTypeWord(letter());
            g.value = valueV.isString() ? Value::string(rt::lib::rightTrimmed(valueV.str())) : valueV;
            return g;
        };
        // The name is checked on "&Aceptar": a check on leaving the field would also run as the
        // focus moves to "&Cancelar" and keep the operator in the refusal.
        d.onInit([&] {
            setTitle(d, f.title);
            SetDlgItemTextW(d.handle(), 202, win::wideFromAnsi(rt::uiText<u8"Descripción:">).c_str());
            for (const char* t : kTypes) type.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(constantTypeWord(t)).c_str()));
            type.send(CB_SETCURSEL, current == "C" ? 1 : current == "D" ? 2 : 0);
            return true;
        });
        return runForm(d, f, typed);
    }
};

const ui::ScreenMaker kConstantsWindow([] { ui::installScreen<ConstantsScreen>(std::make_unique<ConstantsWindow>()); });

}  // namespace constantswindow_local
}  // namespace

}  // namespace app::screens

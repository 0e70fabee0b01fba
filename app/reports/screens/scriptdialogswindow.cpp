// The windows of the scripts' ready-made dialogs: an entry form whose fields edit the script's
// variables (NMDIALGET, LEER_DATOS), the one-choice menu (MENUTO2) and the browse of the
// current work area (NMDIALOG).
#include <windows.h>

#include "app/reports/scriptdialogs.h"
#include "app/reports/tableprint.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::reports {

namespace {

using rt::Value;
namespace kit = win::kit;

enum Id { kFirstField = 101, kAcceptId = 400, kCancelId = 401, kFirstItem = 201, kOkId = 402, kPrintId = 403, kLeaveId = 404 };
constexpr int kFieldHeight = 20, kButtonWidth = 84, kButtonHeight = 24;
constexpr int kEscape = 27;

Value call(std::string_view name, std::initializer_list<Value> args = {}) { return rt::runtime().call(name, args); }

// A value as its field shows it.
std::string shown(const Value& v, const std::string& picture) {
    if (v.isString() && (picture.empty() || picture == "@K")) return v.str();
    Value t = call("TRANSFORM", {v, Value::string(picture.empty() || picture == "@K" ? "" : picture)});
    return t.isString() ? t.str() : std::string();
}

// What was typed, of the variable's own type: a text keeps its length.
Value typed(const Value& current, const std::string& text) {
    if (current.isNumber()) {
        std::string digits;
        for (char c : text)
            if (c != ',' && c != ' ') digits += c;
        return call("VAL", {Value::string(digits)});
    }
    if (current.isDate()) return call("CTOD", {Value::string(text)});
    if (current.isLogical()) {
        std::string t = rt::lib::trimmed(text);
        char c = t.empty() ? 'F' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[t.size() == 3 && t[0] == '.' ? 1 : 0])));
        return Value::logical(c == 'T' || c == 'S' || c == 'Y');
    }
    std::string s = text;
    if (current.isString() && s.size() < current.str().size()) s.resize(current.str().size(), ' ');
    return Value::string(s);
}

// The field's condition, the dialog named by its variable while it runs; an error in the
// condition lets the focus go, as a condition that cannot be judged must not lock the form.
bool conditionHolds(const std::string& condition) {
    if (rt::lib::trimmed(condition).empty()) return true;
    rt::ErrorBlockScope quiet(rt::breakBlock());
    try {
        Value v = rt::evalText(condition);
        return !v.isLogical() || v.asLogical();
    } catch (rt::BreakSignal&) {
        return true;
    }
}

class ScriptDialogsWindow : public ScriptDialogsScreen {
public:
    bool entry(EntryForm& form) override {
        const int buttonsWidth = form.buttons ? kButtonWidth + 24 : 0;
        kit::Dialog d = kit::Dialog::inMemory(form.title, std::max(form.width, 120) + buttonsWidth, std::max(form.height, 60));
        d.font("MS Sans Serif", 13);
        rt::Memvars& m = rt::runtime().memvars;
        if (!form.dialogVariable.empty()) m.declarePrivate(form.dialogVariable, d.object());
        bool closing = !form.buttons;   // LEER_DATOS ends by keys or by its last row's rule
        bool accepted = false;
        std::vector<kit::Control> edits;
        d.onInit([&] {
            if (form.x >= 0 && form.y >= 0) SetWindowPos(d.handle(), nullptr, form.x, form.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            for (const EntryPrompt& p : form.prompts)
                d.add("STATIC", p.text, SS_LEFT, {p.x, p.y + 2, std::max(static_cast<int>(p.text.size()) * 7, 10), 16}, -1);
            for (size_t i = 0; i < form.fields.size(); ++i) {
                const EntryField& fl = form.fields[i];
                kit::Control e = d.add("EDIT", shown(var(fl.variable), fl.picture), WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                                       {fl.x, fl.y, std::max(fl.width, 24), kFieldHeight}, kFirstField + static_cast<int>(i));
                e.valid([&form, &edits, i] {
                    const EntryField& f = form.fields[i];
                    rt::runtime().memvars.assign(f.variable, typed(var(f.variable), edits[i].text()));
                    return conditionHolds(f.condition);
                });
                edits.push_back(e);
            }
            if (form.buttons) {
                const int x = std::max(form.width, 120) + 12, middle = std::max(form.height, 60) / 2;
                d.add("BUTTON", "&Aceptar", WS_TABSTOP | BS_DEFPUSHBUTTON, {x, middle - kButtonHeight - 4, kButtonWidth, kButtonHeight}, kAcceptId)
                    .onAction([&] {
                        // Every field as typed, the first whose condition fails keeping the form.
                        for (size_t i = 0; i < form.fields.size(); ++i) {
                            const EntryField& f = form.fields[i];
                            m.assign(f.variable, typed(var(f.variable), edits[i].text()));
                            if (!conditionHolds(f.condition)) return edits[i].focus();
                        }
                        closing = accepted = true;
                        d.end(1);
                    });
                d.add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, {x, middle + 4, kButtonWidth, kButtonHeight}, kCancelId)
                    .cancel()
                    .onAction([&] {
                        closing = true;
                        d.end(2);
                    });
            }
            if (!edits.empty()) edits.front().focus();
            return false;
        });
        d.valid([&] { return closing; });
        d.runModal();
        if (!form.buttons) accepted = app::sel::nLastKey(d.object()).asInt64() != kEscape;
        if (!form.dialogVariable.empty()) m.release(form.dialogVariable);
        return accepted;
    }

    void menu(MenuForm& form) override {
        const int rows = static_cast<int>(form.items.size());
        kit::Dialog d = kit::Dialog::inMemory(form.title, std::max(form.width, 120), rows * 22 + 60);
        d.font("MS Sans Serif", 13);
        int chosen = form.chosen;
        std::vector<kit::Control> radios;
        d.onInit([&] {
            SetWindowPos(d.handle(), nullptr, form.x, form.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            d.add("BUTTON", "", BS_GROUPBOX, {6, 2, std::max(form.width, 120) - 12, rows * 22 + 14}, -1);
            for (int i = 0; i < rows; ++i)
                radios.push_back(d.add("BUTTON", form.items[static_cast<size_t>(i)],
                                       WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                       {14, 12 + i * 22, std::max(form.width, 120) - 28, 20}, kFirstItem + i));
            if (chosen >= 1 && chosen <= rows) radios[static_cast<size_t>(chosen - 1)].send(BM_SETCHECK, BST_CHECKED);
            d.add("BUTTON", "&OK", WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON,
                  {(std::max(form.width, 120) - kButtonWidth) / 2, rows * 22 + 24, kButtonWidth, kButtonHeight}, kOkId)
                .onAction([&] {
                    for (int i = 0; i < rows; ++i)
                        if (radios[static_cast<size_t>(i)].send(BM_GETCHECK) == BST_CHECKED) chosen = i + 1;
                    d.end(1);
                });
            d.setDefaultButton(kOkId);
            if (chosen >= 1 && chosen <= rows) radios[static_cast<size_t>(chosen - 1)].focus();
            return false;
        });
        form.chosen = d.runModal() == 1 ? chosen : 0;
    }

    void browse(BrowseForm& form) override {
        kit::Dialog d = kit::Dialog::inMemory(form.title, std::max(form.width, 200), std::max(form.height, 120));
        d.font("MS Sans Serif", 13);
        d.onInit([&] {
            const int w = std::max(form.width, 200), h = std::max(form.height, 120);
            d.add("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, {0, 0, w, h - 36}, 101);
            HWND list = d.itemHandle(101);
            // The rows as the columns show them, walked from the top of the area.
            call("DBGOTOP");
            for (int n = 0; n < 5000 && !call("EOF").asLogical(); ++n, call("DBSKIP")) {
                std::string line;
                for (const BrowseColumn& c : form.columns) {
                    Value v = rt::evalText(c.expression);
                    std::string cell = shown(v, "");
                    cell.resize(static_cast<size_t>(std::max(c.width, 1)), ' ');
                    line += cell + " ";
                }
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(line).c_str()));
            }
            call("DBGOTOP");
            d.add("BUTTON", "&Imprimir", WS_TABSTOP | BS_PUSHBUTTON, {w - 2 * kButtonWidth - 16, h - 30, kButtonWidth, kButtonHeight}, kPrintId)
                .onAction([&form] {
                    if (!printCurrentTable(form.title, form.columns))
                        alert(rt::uiText<u8"La impresión de informes no está disponible en esta versión.">, {kAccept}, kAttention);
                });
            d.add("BUTTON", "&Salir", WS_TABSTOP | BS_PUSHBUTTON, {w - kButtonWidth - 8, h - 30, kButtonWidth, kButtonHeight}, kLeaveId)
                .cancel()
                .onAction([&] { d.end(2); });
            return true;
        });
        d.runModal();
    }
};

const ui::ScreenMaker kScriptDialogsWindow([] { ui::installScreen<ScriptDialogsScreen>(std::make_unique<ScriptDialogsWindow>()); });

}  // namespace

}  // namespace app::reports

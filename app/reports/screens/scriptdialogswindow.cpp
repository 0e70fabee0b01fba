// The windows of the scripts' ready-made dialogs: an entry form whose fields (TGet, with their
// pictures) edit the script's variables (NMDIALGET, LEER_DATOS), the one-choice menu (MENUTO2) and the column browse of
// the current work area (NMDIALOG).
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/reports/scriptdialogs.h"
#include "app/reports/tableprint.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "runtime/tables/workarea.h"
#include "source/base/objdata.h"
#include "source/browses/cbrowseface.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"

namespace app::reports {

namespace {
namespace scriptdialogswindow_local {

using rt::Value;
namespace kit = win::kit;

// Builds three kinds of modal dialog in memory for scripts. In an entry form each field reads and
// writes a memory variable through its block, so the values travel through the variables and the
// call returns just whether the form was accepted. A menu gives its answer back in the form's
// chosen, and a browse walks the current work area and returns nothing. The controls are created
// in the init handler, which runs inside runModal, and any result is worked out after runModal
// returns.
enum Id { kFirstField = 101, kAcceptId = 400, kCancelId = 401, kFirstItem = 201, kOkId = 402, kPrintId = 403, kLeaveId = 404 };
constexpr int kFieldHeight = 20, kButtonWidth = 84, kButtonHeight = 24;
constexpr int kEscape = 27;
constexpr int64_t kBrowsePane = 14803425;

// Messages sent by name to the library objects: lValid asks a field for its own check, the other
// three set up the browse.
const rt::Selector kAddColumn("AddColumn"), kDefault("Default"), kGoTop("GoTop"), kLValid("lValid");

// The field's condition, the dialog named by its variable while it runs; an error in the
// condition lets the focus go, as a condition that cannot be judged must not lock the form.
bool conditionHolds(const std::string& condition) {
    if (rt::lib::trimmed(condition).empty()) return true;
    // While this scope lasts an error raised by the evaluation breaks out as a BreakSignal, which
    // the catch below turns into a pass.
    rt::ErrorBlockScope quiet(rt::breakBlock());
    try {
        Value v = rt::evalText(condition);
        // Only a logical false holds the focus; a condition that yields a number, a text or nil
        // counts as met.
        return !v.isLogical() || v.asLogical();
    } catch (rt::BreakSignal&) {
        return true;
    }
}

// A TGet editing the field's variable directly, with its picture (numbers right-aligned) and its
// condition as validation, in the dialog's font; the fields take the ids 101, 102, ...
Value field(kit::Dialog& d, const EntryField& fl, int id) {
    // The blocks below run long after this function has returned, so they capture these copies and
    // not the reference.
    const std::string name = fl.variable, condition = fl.condition;
    // The alignment is decided once, from the type the variable has at this moment, so the
    // variable needs its starting value before the form opens.
    Value get = win::makeGet({.row = fl.y,
                              .col = fl.x,
                              .width = std::max(fl.width, 24),
                              .height = kFieldHeight,
                              .value = rt::nativeBlock([name](rt::Frame& f) {
                                  // One block serves both ways: called with an argument it stores
                                  // it first, called without one it only reads. Either way it
                                  // returns the variable's present value.
                                  if (f.count() > 0) rt::runtime().memvars.assign(name, f.arg(1));
                                  return var(name);
                              }),
                              .window = d.object(),
                              .picture = fl.picture.empty() ? std::nullopt : std::optional(fl.picture),
                              .valid = rt::nativeBlock([condition](rt::Frame&) { return Value::logical(conditionHolds(condition)); }),
                              .font = win::window::fontOf(d.object()),
                              .right = var(name).isNumber()});
    // The id goes to the library object and, when there is a window, to the window too, so both
    // sides find the field under the same number.
    win::window::setId(get, id);
    if (HWND h = win::windowOf(get)) SetWindowLongPtrW(h, GWLP_ID, id);
    return get;
}

// Keeps no state between calls. The handlers capture locals by reference, which holds because
// runModal returns before those locals go out of scope.
class ScriptDialogsWindow : public ScriptDialogsScreen {
public:
    bool entry(EntryForm& form) override {
        // The button column widens the dialog by 84 + 24 = 108 pixels. A form 100 wide is raised
        // to 120 and becomes 228; the buttons then run from 132 to 216, with 12 pixels on each
        // side.
        const int buttonsWidth = form.buttons ? kButtonWidth + 24 : 0;
        kit::Dialog d = kit::Dialog::inMemory(form.title, std::max(form.width, 120) + buttonsWidth, std::max(form.height, 60));
        d.font("MS Sans Serif", 13);
        rt::Memvars& m = rt::runtime().memvars;
        // Declared before the dialog runs, because the fields' conditions may name it, and
        // released once the dialog is over.
        if (!form.dialogVariable.empty()) m.declarePrivate(form.dialogVariable, d.object());
        bool closing = !form.buttons;   // LEER_DATOS ends by keys or by its last row's rule
        bool accepted = false;
        std::vector<Value> gets;
        d.onInit([&] {
            // A negative coordinate leaves the dialog where it was created. The two zeros are the
            // size, which SWP_NOSIZE makes Windows ignore.
            if (form.x >= 0 && form.y >= 0) SetWindowPos(d.handle(), nullptr, form.x, form.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // The width is reckoned at 7 pixels a character, so a prompt of 6 characters gets 42,
            // and never falls below 10.
            for (const EntryPrompt& p : form.prompts)
                d.add("STATIC", p.text, SS_LEFT, {p.x, p.y + 2, std::max(static_cast<int>(p.text.size()) * 7, 10), 16}, -1);
            // The id is taken from the count before the push, so the first field gets 101 and the
            // second 102.
            for (const EntryField& fl : form.fields) gets.push_back(field(d, fl, kFirstField + static_cast<int>(gets.size())));
            if (form.buttons) {
                // These must be the same minimums as in the dialog's size, or the buttons would
                // miss the added column. At height 60 the middle is 30, which puts Aceptar at 2
                // and Cancelar at 34.
                const int x = std::max(form.width, 120) + 12, middle = std::max(form.height, 60) / 2;
                d.add("BUTTON", "&Aceptar", WS_TABSTOP | BS_DEFPUSHBUTTON, {x, middle - kButtonHeight - 4, kButtonWidth, kButtonHeight}, kAcceptId)
                    .onAction([&] {
                        // The field in hand written; the first field whose condition fails keeps the form.
                        for (const Value& g : gets)
                            if (!kLValid(g).asLogical()) {
                                // Returning here leaves closing false, so the dialog stays open on
                                // the failing field.
                                win::window::focus(g);
                                return;
                            }
                        // Set before end, since the dialog's valid block refuses to close while
                        // closing is false.
                        closing = accepted = true;
                        d.end(1);
                    });
                // Marked as cancel so that the click goes through without the focused field's
                // check; otherwise a failing condition would keep the operator from leaving.
                d.add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, {x, middle + 4, kButtonWidth, kButtonHeight}, kCancelId)
                    .cancel()
                    .onAction([&] {
                        closing = true;
                        d.end(2);
                    });
            }
            if (!gets.empty()) win::window::focus(gets.front());
            // False tells the dialog that the focus is already placed, so it does not move it to
            // the first control.
            return false;
        });
        d.valid([&] { return closing; });
        d.runModal();
        // Without buttons no handler sets accepted, so the last key decides: Esc means refused,
        // any other ending means accepted.
        if (!form.buttons) accepted = win::window::lastKey(d.object()) != kEscape;
        if (!form.dialogVariable.empty()) m.release(form.dialogVariable);
        return accepted;
    }

    // The choice counts from 1 and goes back in form.chosen, with 0 for a menu closed by anything
    // but OK.
    void menu(MenuForm& form) override {
        const int rows = static_cast<int>(form.items.size());
        // With 3 items the dialog is 126 high: the group box takes 2 to 82 and the OK button 90 to
        // 114.
        kit::Dialog d = kit::Dialog::inMemory(form.title, std::max(form.width, 120), rows * 22 + 60);
        d.font("MS Sans Serif", 13);
        int chosen = form.chosen;
        std::vector<kit::Control> radios;
        d.onInit([&] {
            SetWindowPos(d.handle(), nullptr, form.x, form.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            d.add("BUTTON", "", BS_GROUPBOX, {6, 2, std::max(form.width, 120) - 12, rows * 22 + 14}, -1);
            // Only the first radio opens a group, so all of them exclude one another; the OK
            // button's own WS_GROUP ends it.
            for (int i = 0; i < rows; ++i)
                radios.push_back(d.add("BUTTON", form.items[static_cast<size_t>(i)],
                                       WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                       {14, 12 + i * 22, std::max(form.width, 120) - 28, 20}, kFirstItem + i));
            // A preset of 0 or beyond the rows checks nothing; a preset of 2 checks radios[1].
            if (chosen >= 1 && chosen <= rows) radios[static_cast<size_t>(chosen - 1)].send(BM_SETCHECK, BST_CHECKED);
            d.add("BUTTON", "&OK", WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON,
                  {(std::max(form.width, 120) - kButtonWidth) / 2, rows * 22 + 24, kButtonWidth, kButtonHeight}, kOkId)
                .onAction([&] {
                    // The checks are read from the controls at this point, as clicks on the radios
                    // are not followed.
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
            // Same minimums as the dialog's size. At width 200 Imprimir starts at 16 and Salir at
            // 108; the browse stops 36 above the bottom, 6 clear of the buttons.
            const int w = std::max(form.width, 200), h = std::max(form.height, 120);
            Value browse = columnBrowse(d, form, w, h - 36);
            d.add("BUTTON", "&Imprimir", WS_TABSTOP | BS_PUSHBUTTON, {w - 2 * kButtonWidth - 16, h - 30, kButtonWidth, kButtonHeight}, kPrintId)
                .onAction([&form] {
                    // Prints the same columns the browse shows; a false result is told to the
                    // operator and the dialog stays open.
                    if (!printCurrentTable(form.title, form.columns))
                        alert(rt::uiText<u8"La impresión de informes no está disponible en esta versión.">, {kAccept}, kAttention);
                });
            d.add("BUTTON", "&Salir", WS_TABSTOP | BS_PUSHBUTTON, {w - kButtonWidth - 8, h - 30, kButtonWidth, kButtonHeight}, kLeaveId)
                .cancel()
                .onAction([&] { d.end(2); });
            win::window::focus(browse);
            return false;
        });
        d.runModal();
    }

private:
    // The column browse over the current work area at the dialog's top-left: the font OFONTLBX,
    // black on 14803425, the pick-lists' focus and heading colours and line style, one column
    // per description (its expression evaluated on each row, its width in pixels as given).
    static Value columnBrowse(kit::Dialog& d, const BrowseForm& form, int width, int height) {
        // Must come before the font is read below, so that the browse gets one when none has been
        // set up yet.
        if (!pub::OFONTLBX.get().isObject()) styleAsPickList();
        Value browse = win::makeColumnBrowse({.width = width,
                                              .height = height,
                                              .window = d.object(),
                                              .font = pub::OFONTLBX.get(),
                                              .textColour = 0,
                                              .paneColour = kBrowsePane,
                                              .alias = Value::string(rt::tables::current::alias())});
        win::setColumnBrowseLooks(browse, {.focusText = kPickFocusFore,
                                           .focusPane = kPickFocusBack,
                                           .headText = kPickHeadFore,
                                           .headPane = kPickHeadBack,
                                           .lineStyle = kPickLineStyle});
        // Each expression is compiled once here, and the resulting block is what gets evaluated
        // row after row.
        for (const BrowseColumn& c : form.columns) {
            Value column = win::makeBrowseColumn(c.title, rt::compileBlock(c.expression));
            win::setBrowseColumnWidth(column, c.width);   // pixels, as the form gives them
            kAddColumn(browse, {column});
        }
        // Sent after the last AddColumn, so the browse sets itself up with its full set of columns
        // before going to the first row.
        kDefault(browse);
        kGoTop(browse);
        return browse;
    }
};

const ui::ScreenMaker kScriptDialogsWindow([] { ui::installScreen<ScriptDialogsScreen>(std::make_unique<ScriptDialogsWindow>()); });

}  // namespace scriptdialogswindow_local
}  // namespace

}  // namespace app::reports

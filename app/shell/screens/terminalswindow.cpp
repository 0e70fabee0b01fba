// "Dlg_Termin1" (the company's terminals, "&Chat" between them) and "Control de Terminales"
// (a double click or Enter switches the highlighted terminal's ACTIVO): grids over the
// company's NMUSERS area.
#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"
#include "app/shell/table.h"
#include "runtime/lib/trim.h"

namespace app {

namespace {
namespace terminalswindow_local {

namespace kit = win::kit;
using rt::Value;

// The cursor's row white on blue while the list has not the focus (green, the house's, while
// it has); the headings bold, 12 high.
const screens::GridLooks kTerminalLooks{.selected = screens::ColourPair{16777215, 14962768}, .headerFont = 12};

// Both dialogs read their rows straight from the table under the form's alias and act through the
// form's callbacks. The class has no fields: each opening keeps its dialog, grid and handlers as
// locals, which stay alive because runModal does not return until the dialog is over.
class TerminalsWindow : public TerminalsScreen {
public:
    void list(TerminalsForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Termin1");
        screens::PickGrid rows(d, {.id = 101,
                                   .alias = form.alias,
                                   .columns = {{"TERMINAL", screens::trimmedFieldOf(form.alias, "TERMINAL"), 130},
                                               {"ESTADO", screens::trimmedFieldOf(form.alias, "ACTIVO"), 60}},
                                   .looks = kTerminalLooks});
        d.item(102).onAction([&] {
            // The chat runs while this dialog is still open, and the dialog ends afterwards; with
            // no chat callback the button just closes the list.
            if (form.chat) form.chat();
            d.end(1);
        });
        d.item(103).cancel().onAction([&] { d.end(2); });
        // The client size can be read only once the window exists, so the placing is done here and
        // not right after the dialog object is made.
        d.onInit([&] {
            RECT r{};
            GetClientRect(d.handle(), &r);
            d.placeClient(220, 380, r.right, r.bottom);
            rows.focus();
            // False tells the dialog that the focus has already been set by hand; true would let
            // it go to the default control.
            return false;
        });
        d.runModal();
    }

    void control(TerminalsForm& form) override {
        kit::Dialog d = kit::Dialog::inMemory("Control de Terminales", 380, 211);
        d.add("STATIC", "Doble Click o ENTER", SS_LEFT, {200, 20, 170, 16}, 100);
        d.add("STATIC", "para cambiar estado", SS_LEFT, {200, 38, 170, 16}, 102);
        const std::string alias = form.alias;
        // The grid's `take` needs this function and the function needs the grid, so it is declared
        // empty first and filled in below. It must be assigned before runModal, as calling an
        // empty std::function throws.
        std::function<void()> toggle;
        // The "Activo" column shows "Si" for exactly "S" and "No" for any other text, an empty one
        // included.
        screens::PickGrid rows(d, {.id = 101,
                                   .at = win::kit::PixelRect{10, 10, 180, 190},
                                   .alias = alias,
                                   .columns = {{"Terminal", screens::trimmedFieldOf(alias, "TERMINAL"), 110},
                                               {"Activo", [alias] { return Value::string(Table::byAlias(alias).text("ACTIVO") == "S" ? "Si" : "No"); }, 40}},
                                   .take = [&] { toggle(); }});
        toggle = [&] {
            // A negative row means there is no record to switch. The grid is repainted only when
            // the form's callback reports that it made the change.
            int row = rows.recordRow(form.records);
            if (row >= 0 && form.toggle && form.toggle(row)) rows.refresh();
        };
        d.add("BUTTON", "&Salir", WS_TABSTOP | BS_PUSHBUTTON, {260, 170, 100, 26}, 103).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            rows.focus();
            return false;
        });
        d.runModal();
    }
};

// Nothing refers to this object by name: constructing it at program start hands over the function
// that installs the screen, and installScreen receives ownership of the window.
const ui::ScreenMaker kTerminals([] { ui::installScreen<TerminalsScreen>(std::make_unique<TerminalsWindow>()); });

}  // namespace terminalswindow_local
}  // namespace

}  // namespace app

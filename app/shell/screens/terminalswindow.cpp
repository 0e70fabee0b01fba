// "Dlg_Termin1" (the company's terminals, "&Chat" between them) and "Control de Terminales"
// (a double click or Enter switches the highlighted terminal's ACTIVO).
#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/screens/listrows.h"

namespace app {

namespace {

namespace kit = win::kit;

std::vector<std::vector<std::string>> cells(const std::vector<TerminalRow>& rows, bool words) {
    std::vector<std::vector<std::string>> out;
    for (const TerminalRow& r : rows)
        out.push_back({r.terminal, words ? std::string(r.activo == "S" ? "Si" : "No") : r.activo});
    return out;
}

class TerminalsWindow : public TerminalsScreen {
public:
    void list(TerminalsForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Termin1");
        kit::Control rows = d.item(101);
        d.item(102).onAction([&] {
            if (form.chat) form.chat();
            d.end(1);
        });
        d.item(103).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            RECT r{};
            GetClientRect(d.handle(), &r);
            d.placeClient(220, 380, r.right, r.bottom);
            screens::fillRows(rows, cells(form.rows, false), 0);
            return true;
        });
        d.runModal();
    }

    void control(TerminalsForm& form) override {
        kit::Dialog d = kit::Dialog::inMemory("Control de Terminales", 380, 211);
        d.add("STATIC", "Doble Click o ENTER", SS_LEFT, {200, 20, 170, 16}, 100);
        d.add("STATIC", "para cambiar estado", SS_LEFT, {200, 38, 170, 16}, 102);
        kit::Control rows = d.add("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT,
                                  {10, 10, 180, 190}, 101);
        auto toggle = [&] {
            int row = screens::selectedRow(rows);
            if (row >= 0 && form.toggle && form.toggle(row)) screens::fillRows(rows, cells(form.rows, true), row);
        };
        d.add("BUTTON", "", BS_DEFPUSHBUTTON, {0, 0, 0, 0}, IDOK).onAction(toggle);
        rows.onDoubleClick(toggle);
        d.add("BUTTON", "&Salir", WS_TABSTOP | BS_PUSHBUTTON, {260, 170, 100, 26}, 103).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            screens::fillRows(rows, cells(form.rows, true), 0);
            rows.focus();
            return false;
        });
        d.runModal();
    }
};

const ui::ScreenMaker kTerminals([] { ui::installScreen<TerminalsScreen>(std::make_unique<TerminalsWindow>()); });

}  // namespace

}  // namespace app

// The register pick (SELEMPBACK, BROWSEMPR): a grid over the register's area (the rows given,
// when the logic had no area for it), "&Seleccionar", "&Cancelar" and, when offered,
// "&Nueva Empresa", on the form's brush when it names one. Enter, a double click or
// "&Seleccionar" take the row.
#include <windows.h>

#include <functional>
#include <memory>

#include "app/shell/registerpick.h"
#include "app/shell/screens.h"
#include "app/shell/screens/pickgrid.h"
#include "app/shell/table.h"
#include "app/winport/progresswindow.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app {

namespace {
namespace registerpickwindow_local {

namespace kit = win::kit;
using rt::Value;

enum Id { kRows = 101, kSelect = 201, kLeave = 203, kNewCompany = 204 };

// Both kinds of grid get the same two columns. A heading the form does not give is left empty.
std::vector<screens::GridColumn> columnsOf(const CompanyPickForm& f) {
    const int widths[] = {300, 100};
    const char* fields[] = {"EMPRESA", "CAMINO"};
    std::vector<screens::GridColumn> out;
    for (size_t i = 0; i < 2; ++i) {
        std::string heading = i < f.headings.size() ? f.headings[i] : std::string();
        std::function<Value()> value;
        // Without an area `value` stays empty, and PickGrid then shows cell i of each given row;
        // so f.rows must carry its cells in this column order.
        if (!f.alias.empty())
            value = screens::trimmedFieldOf(f.alias, fields[i]);
        out.push_back({heading, value, widths[i]});
    }
    return out;
}

class RegisterPickWindow : public RegisterPickScreen {
public:
    bool pick(CompanyPickForm& f) override {
        kit::Dialog d = kit::Dialog::inMemory(f.title, 520, 300);
        d.font("MS Sans Serif", 13);
        // Whatever way the dialog closes, the result is read from this and not from the code given
        // to d.end; None means nothing was picked.
        enum class Answer { None, Row, New } answer = Answer::None;
        // take needs the grid and the grid's constructor needs a callable, so an empty function is
        // declared first, reached by reference, and filled in below. Being declared earlier, it
        // also outlives the grid that calls it.
        std::function<void()> take;
        screens::PickGrid rows(d, {.id = kRows,
                                   .at = kit::PixelRect{10, 10, 400, 280},
                                   .alias = f.alias,
                                   .columns = columnsOf(f),
                                   .take = [&] { take(); }});
        take = [&] {
            // An area grid is matched by record number, so the row stored is the position in
            // f.records, the same index f.rows gives for an array grid.
            int row = f.alias.empty() ? rows.row() : rows.recordRow(f.records);
            // With no row highlighted, as in an empty list, the dialog stays open and the form is
            // untouched.
            if (row < 0) return;
            f.row = row;
            answer = Answer::Row;
            d.end(1);
        };
        d.onInit([&] {
            if (!f.brush.empty()) winport::paintWithResourceBrush(d, f.brush.c_str());
            d.add("BUTTON", "&Seleccionar", WS_TABSTOP | BS_PUSHBUTTON, {420, 10, 90, 26}, kSelect).onAction([&] { take(); });
            d.add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, {420, 44, 90, 26}, kLeave).cancel().onAction([&] { d.end(2); });
            if (f.offerNew)
                d.add("BUTTON", "&Nueva Empresa", WS_TABSTOP | BS_PUSHBUTTON, {420, 78, 90, 26}, kNewCompany).onAction([&] {
                    // f.row is left as it came: the caller must look at chosenNew before using the
                    // row.
                    answer = Answer::New;
                    d.end(1);
                });
            // Done here and not before runModal because both calls move the highlight only once
            // the grid has a window.
            if (f.alias.empty()) rows.setRows(f.rows, f.row);
            else rows.goRecordRow(f.records, f.row);
            rows.focus();
            return false;
        });
        d.runModal();
        // Written on every way out, so an old true in the form does not survive a cancel.
        f.chosenNew = answer == Answer::New;
        return answer != Answer::None;
    }
};

const ui::ScreenMaker kRegisterPick([] { ui::installScreen<RegisterPickScreen>(std::make_unique<RegisterPickWindow>()); });

}  // namespace registerpickwindow_local
}  // namespace

}  // namespace app

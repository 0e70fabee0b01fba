// The grid of a maintenance screen: a TSBrowse redefined on a kit dialog's item over a table
// open under an alias, its columns read by field (or computed) from that table whatever area
// is current, in the pick-lists' house style.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/kit/dialog.h"

namespace app::screens {

struct GridColumn {
    std::string heading;
    std::function<rt::Value()> value;                        // the current row's value
    int width = 0;                                           // pixels; 0: the grid's own
    std::function<void(const rt::Value&)> write = nullptr;   // an editable cell's store
};

// The grid of item `id`, over `alias`; `cells`: a cell browse (cells edited in place).
rt::Value redefineGrid(win::kit::Dialog& d, int id, const std::string& alias, const std::vector<GridColumn>& columns,
                       bool cells = false);
// The field's value in the alias's current record.
std::function<rt::Value()> fieldOf(const std::string& alias, const std::string& field);
// The grid's own keys first go to `keys` (a key number): false keeps the key from the grid.
void onGridKeys(const rt::Value& grid, std::function<bool(int64_t key)> keys);
// The blocks the screen gave the grid (keys, row change) taken back when the dialog is over:
// they hold the screen's locals.
void releaseGridHooks(const rt::Value& grid);
// The grid counts its rows again and repaints.
void refreshGrid(const rt::Value& grid);

// A maintenance list's buttons: 410 "&Nuevo", 411 "&Modificar" and 412 "&Borrar" run `act`
// with 'I', 'M' and 'B'; 402 "&Salir" leaves.
void listButtons(win::kit::Dialog& d, const std::function<void(char mode)>& act);

// Runs a maintenance form: "&Aceptar" (400) saves the form as typed (`form.save` true: it is
// kept and the dialog ends, false: the form stays open), the button `leaveId` leaves. True
// when it was saved.
template <class Form>
bool runForm(win::kit::Dialog& d, Form& form, const std::function<Form()>& typed, int leaveId = 401) {
    bool saved = false;
    d.item(400).onAction([&] {
        Form g = typed();
        if (!form.save(g)) return;
        saved = true;
        form = g;
        d.end(1);
    });
    d.item(leaveId).cancel().onAction([&] { d.end(2); });
    d.runModal();
    return saved;
}

}  // namespace app::screens

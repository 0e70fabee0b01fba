// The grid of a maintenance screen: a TSBrowse redefined on a kit dialog's item over a table
// open under an alias, its columns read by field (or computed) from that table whatever area
// is current, in the pick-lists' house style.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// A text colour on a background colour.
struct ColourPair {
    int64_t text = 0, back = 0;
};

// A screen's own looks over the house style; each pair left empty keeps the house's.
struct GridLooks {
    std::optional<ColourPair> rows = {};       // every row
    std::optional<ColourPair> focused = {};    // the cursor's row while the grid has the focus
    std::optional<ColourPair> selected = {};   // the cursor's row while it has not
    std::optional<ColourPair> header = {};
    int headerFont = 0;                        // a bold heading of that height (pick grids); 0: the grid's font
};

// The grid of item `id`, over `alias`; `cells`: a cell browse (cells edited in place).
rt::Value redefineGrid(win::kit::Dialog& d, int id, const std::string& alias, const std::vector<GridColumn>& columns,
                       bool cells = false, const GridLooks& looks = {});
// The field's value in the alias's current record.
std::function<rt::Value()> fieldOf(const std::string& alias, const std::string& field);
// The same as text trimmed on both sides.
std::function<rt::Value()> trimmedFieldOf(const std::string& alias, const std::string& field);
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

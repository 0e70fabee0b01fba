// The pick grids of the shell's screens: a TSBrowse on a kit dialog, in the pick-lists' house
// style, whose rows are the records of a work area (never copied: the grid moves the area
// itself) or, for a list that is no table, the rows of an array. Enter and a double click
// take the highlighted row, a row change is heard; Escape stays the dialog's.
//
//     PickGrid rows(d, {.id = 101, .alias = "Control", .columns = {...}, .take = [&] { d.end(1); }});
//     d.runModal();   // Table::byAlias("Control") is on the row taken
//
// The grid holds the screen's callables only while the PickGrid lives: keep it beside the
// dialog, in the same scope.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/screens/screengrid.h"

namespace app::screens {

struct PickSetup {
    int id = 0;                                    // the template's item (or the id of a placed grid)
    std::optional<win::kit::PixelRect> at = {};    // an in-memory dialog's grid, placed there
    std::string alias = {};                        // the area whose records are the rows; "" : rows set by setRows
    std::vector<GridColumn> columns = {};          // array grids: `value` left empty shows the row's cell at that position
    std::function<void()> take = {};               // Enter, a double click
    std::function<void()> moved = {};              // the highlighted row changed
    GridLooks looks = {};                          // the screen's own colours over the house style
};

class PickGrid {
public:
    PickGrid(win::kit::Dialog& d, PickSetup setup);
    ~PickGrid();
    PickGrid(const PickGrid&) = delete;
    PickGrid& operator=(const PickGrid&) = delete;

    const rt::Value& object() const { return grid_; }
    // An array grid's rows; once the dialog shows (its onInit), the 0-based row `current`
    // highlighted.
    void setRows(const std::vector<std::vector<std::string>>& rows, int current = 0);
    // An array grid's 0-based highlighted row; -1 when it has none.
    int row() const;
    // An area grid whose rows the logic listed by record (`records`, in the rows' order): the
    // 0-based row of the area's current record, -1 when it is none of them.
    int recordRow(const std::vector<int64_t>& records) const;
    // The area put on the record of row `row` (when there is one) and the grid on it.
    void goRecordRow(const std::vector<int64_t>& records, int row) const;
    // Counts its rows again (the area changed) and repaints.
    void refresh() const;
    void focus() const;

private:
    struct Rows;
    void useHeaderFont(int height);
    rt::Value grid_;
    rt::Value headerFont_;   // the looks' heading font, ended with the grid
    std::string alias_;
    std::shared_ptr<Rows> rows_;
};

}  // namespace app::screens

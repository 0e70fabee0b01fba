// The shell's pick grids over the kit.
#include "app/shell/screens/pickgrid.h"

#include <windows.h>

#include <algorithm>

#include "app/shell/table.h"
#include "grid/gridbase.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/controlface.h"
#include "source/core/windowface.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/tfont.h"

namespace app::screens {

// The grid an array grid's cells are read from; let go when the PickGrid goes, so the grid and
// its columns' blocks do not hold each other.
struct PickGrid::Rows {
    // Nil until the constructor has made the grid and again after the destructor; the default cell
    // readers test it with isObject and answer an empty text meanwhile.
    rt::Value grid;
};

namespace {
namespace pickgrid_local {

// Wraps a plain callable as a runtime block that answers nil. fn is called unchecked, so pass only
// one that is set.
rt::Value block(std::function<void()> fn, const char* name) {
    return rt::nativeBlock(
        [fn = std::move(fn)](rt::Frame&) {
            fn();
            return rt::Value();
        },
        name);
}

}  // namespace pickgrid_local
}  // namespace

// The missing cell readers are filled in first, because redefineGrid takes the finished columns;
// the rows, keys and mouse are attached once the grid exists.
PickGrid::PickGrid(win::kit::Dialog& d, PickSetup setup) : alias_(setup.alias), rows_(std::make_shared<Rows>()) {
    using namespace pickgrid_local;
    if (setup.alias.empty()) {
        for (size_t i = 0; i < setup.columns.size(); ++i) {
            if (setup.columns[i].value) continue;
            // Held weakly: Rows holds the grid and the grid holds its columns' blocks, so a shared
            // pointer here would close a cycle and none of them would be freed.
            std::weak_ptr<Rows> weak = rows_;
            setup.columns[i].value = [weak, i] {
                auto r = weak.lock();
                if (!r || !r->grid.isObject()) return rt::Value::string("");
                const rt::ArrayData* all = win::sbrowse::rows(r->grid);
                int64_t at = win::sbrowse::at(r->grid);
                // The grid counts rows from 1 and the array from 0: with 3 rows, positions 1 to 3
                // read items 0 to 2, while 0 or 4 shows an empty cell.
                if (!all || at < 1 || at > static_cast<int64_t>(all->size())) return rt::Value::string("");
                const rt::ArrayData* row = all->items[static_cast<size_t>(at - 1)].arr();
                // A row shorter than the column list shows empty cells in the columns it lacks.
                return row && i < row->size() ? row->items[i] : rt::Value::string("");
            };
        }
    }
    // The library gets "ARRAY" for a grid without an area, but alias_ stays empty, and that is
    // what refresh tests to tell the two kinds apart.
    grid_ = redefineGrid(d, setup.id, setup.alias.empty() ? std::string("ARRAY") : setup.alias, setup.columns, false,
                         setup.looks);
    // The library wants top, left, bottom, right: a grid at 10,10 of 400 x 280 becomes 10, 10,
    // 290, 410.
    if (setup.at) win::setRectData(grid_, setup.at->y, setup.at->x, setup.at->y + setup.at->h, setup.at->x + setup.at->w);
    if (setup.looks.headerFont > 0) useHeaderFont(setup.looks.headerFont);
    if (setup.alias.empty()) {
        // The cell readers reach the grid through this field, so it is set before the first rows,
        // an empty array, are handed over.
        rows_->grid = grid_;
        setRows({});
    }
    d.adopt(grid_);
    if (auto take = setup.take) {
        // take is captured by copy, since setup ends with the constructor. Enter runs it and
        // answers false; other keys, Escape included, get true.
        onGridKeys(grid_, [take](int64_t key) {
            if (key != VK_RETURN) return true;
            take();
            return false;
        });
        win::window::onDoubleClick(grid_, block(take, "bLDblClick"));
    }
    if (setup.moved) win::control::onChange(grid_, block(setup.moved, "bChange"));
}

// The screen's callables usually refer to locals of its method, so the hooks are dropped here,
// while those locals still exist. Clearing rows_->grid then turns the default readers to empty
// texts. The heading font goes last, and only if useHeaderFont made one.
PickGrid::~PickGrid() {
    releaseGridHooks(grid_);
    win::window::onDoubleClick(grid_, rt::Value());
    rows_->grid = rt::Value();
    if (headerFont_.isObject()) win::release(headerFont_);
}

// Every heading in a bold font of that height; the heading row grows to its characters + 1.
void PickGrid::useHeaderFont(int height) {
    // Negative by the Windows font convention: the height is that of the characters, not of the
    // cell with its leading.
    headerFont_ = win::makeFont({.face = "MS Sans Serif", .height = -height, .bold = true});
    const rt::ArrayData* columns = win::sbrowse::columns(grid_);
    for (size_t i = 0; columns && i < columns->size(); ++i) win::sbrowse::setHeaderFont(columns->items[i], headerFont_);
    // The row is only ever raised: a font 16 high needs 17, so a heading row of 15 grows to 17 and
    // one of 20 stays.
    const int64_t needed = win::grid::fontMetrics(headerFont_).height + 1;
    if (win::sbrowse::headerHeight(grid_) < needed) win::sbrowse::setHeaderHeight(grid_, needed);
}

void PickGrid::setRows(const std::vector<std::vector<std::string>>& rows, int current) {
    std::vector<rt::Value> all;
    for (const auto& row : rows) {
        std::vector<rt::Value> cells;
        for (const std::string& c : row) cells.push_back(rt::Value::string(c));
        all.push_back(rt::Value::array(std::move(cells)));
    }
    win::sbrowse::setRows(grid_, rt::Value::array(std::move(all)));
    // Before the dialog shows there is no window to move or paint: the rows are kept but `current`
    // has no effect, so call again from onInit to highlight a row.
    if (!win::windowOf(grid_)) return;
    win::sbrowse::reset(grid_);
    // The steps stop at the last row: with 3 rows and current 5 the cursor goes down twice. A
    // negative current takes no step.
    for (int i = 0; i < current && i + 1 < static_cast<int>(rows.size()); ++i) win::sbrowse::goDown(grid_);
    win::sbrowse::refresh(grid_);
}

int PickGrid::row() const {
    const rt::ArrayData* all = win::sbrowse::rows(grid_);
    int64_t at = win::sbrowse::at(grid_);
    return all && at >= 1 && at <= static_cast<int64_t>(all->size()) ? static_cast<int>(at - 1) : -1;
}

int PickGrid::recordRow(const std::vector<int64_t>& records) const {
    Table t = Table::byAlias(alias_);
    if (!t.isOpen()) return -1;
    // The result is the position in the list, not the record number: with records {7, 3, 9} and
    // the area on 3 it is 1.
    auto at = std::find(records.begin(), records.end(), t.recNo());
    return at == records.end() ? -1 : static_cast<int>(at - records.begin());
}

void PickGrid::goRecordRow(const std::vector<int64_t>& records, int row) const {
    Table t = Table::byAlias(alias_);
    if (!t.isOpen() || row < 0 || row >= static_cast<int>(records.size())) return;
    // The area moves even when the grid has no window yet; only the redraw below needs one.
    t.goTo(records[static_cast<size_t>(row)]);
    if (win::windowOf(grid_)) win::sbrowse::upStable(grid_);
}

void PickGrid::refresh() const {
    // The count again, the cursor kept on its row: the area's record, or the array's row.
    if (!alias_.empty()) {
        // An area grid needs no position saved, because its cursor is the area's current record.
        win::sbrowse::reset(grid_);
        if (win::windowOf(grid_)) win::sbrowse::upStable(grid_);
        return;
    }
    // Read before reset and goTop, which lose the position. With no row it is -1, the loop below
    // does nothing and the cursor stays at the top.
    const int at = row();
    win::sbrowse::reset(grid_);
    win::sbrowse::goTop(grid_);
    for (int i = 0; i < at; ++i) win::sbrowse::goDown(grid_);
    win::sbrowse::refresh(grid_);
}

void PickGrid::focus() const {
    if (HWND h = win::windowOf(grid_)) SetFocus(h);
}

}  // namespace app::screens

// The shell's pick grids over the kit.
#include "app/shell/screens/pickgrid.h"

#include <windows.h>

#include <algorithm>

#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "grid/gridbase.h"
#include "grid/griddata.h"
#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfont.h"

namespace app::screens {

// The grid an array grid's cells are read from; let go when the PickGrid goes, so the grid and
// its columns' blocks do not hold each other.
struct PickGrid::Rows {
    rt::Value grid;
};

namespace {
namespace pickgrid_local {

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

PickGrid::PickGrid(win::kit::Dialog& d, PickSetup setup) : alias_(setup.alias), rows_(std::make_shared<Rows>()) {
    using namespace pickgrid_local;
    if (setup.alias.empty()) {
        for (size_t i = 0; i < setup.columns.size(); ++i) {
            if (setup.columns[i].value) continue;
            std::weak_ptr<Rows> weak = rows_;
            setup.columns[i].value = [weak, i] {
                auto r = weak.lock();
                if (!r || !r->grid.isObject()) return rt::Value::string("");
                const rt::ArrayData* all = win::getData(r->grid, win::SBrowseData::aArray).arr();
                int64_t at = win::getData(r->grid, win::SBrowseData::nAt).asInt64();
                if (!all || at < 1 || at > static_cast<int64_t>(all->size())) return rt::Value::string("");
                const rt::ArrayData* row = all->items[static_cast<size_t>(at - 1)].arr();
                return row && i < row->size() ? row->items[i] : rt::Value::string("");
            };
        }
    }
    grid_ = redefineGrid(d, setup.id, setup.alias.empty() ? std::string("ARRAY") : setup.alias, setup.columns, false,
                         setup.looks);
    if (setup.at) win::setRectData(grid_, setup.at->y, setup.at->x, setup.at->y + setup.at->h, setup.at->x + setup.at->w);
    if (setup.looks.headerFont > 0) useHeaderFont(setup.looks.headerFont);
    if (setup.alias.empty()) {
        rows_->grid = grid_;
        setRows({});
    }
    d.adopt(grid_);
    if (auto take = setup.take) {
        onGridKeys(grid_, [take](int64_t key) {
            if (key != VK_RETURN) return true;
            take();
            return false;
        });
        win::setData(grid_, win::WindowData::bLDblClick, block(take, "bLDblClick"));
    }
    if (setup.moved) win::setData(grid_, win::ControlData::bChange, block(setup.moved, "bChange"));
}

PickGrid::~PickGrid() {
    releaseGridHooks(grid_);
    win::setData(grid_, win::WindowData::bLDblClick, rt::Value());
    rows_->grid = rt::Value();
    if (headerFont_.isObject()) win::sel::End(headerFont_);
}

// Every heading in a bold font of that height; the heading row grows to its characters + 1.
void PickGrid::useHeaderFont(int height) {
    headerFont_ = win::font::make({rt::Value::string("MS Sans Serif"), rt::Value::integer(0), rt::Value::integer(-height),
                                   rt::Value::logical(false), rt::Value::logical(true)});
    const rt::ArrayData* columns = win::getData(grid_, win::SBrowseData::aColumns).arr();
    for (size_t i = 0; columns && i < columns->size(); ++i)
        win::setData(columns->items[i], win::SColumnData::oFontHead, headerFont_);
    const int64_t needed = win::grid::fontMetrics(headerFont_).height + 1;
    if (win::getData(grid_, win::SBrowseData::nHeightHead).asInt64() < needed)
        win::setData(grid_, win::SBrowseData::nHeightHead, rt::Value::integer(needed));
}

void PickGrid::setRows(const std::vector<std::vector<std::string>>& rows, int current) {
    std::vector<rt::Value> all;
    for (const auto& row : rows) {
        std::vector<rt::Value> cells;
        for (const std::string& c : row) cells.push_back(rt::Value::string(c));
        all.push_back(rt::Value::array(std::move(cells)));
    }
    app::sel::SetArray(grid_, {rt::Value::array(std::move(all))});
    if (!win::windowOf(grid_)) return;
    win::sel::Reset(grid_);
    for (int i = 0; i < current && i + 1 < static_cast<int>(rows.size()); ++i) win::sel::GoDown(grid_);
    win::sel::Refresh(grid_);
}

int PickGrid::row() const {
    const rt::ArrayData* all = win::getData(grid_, win::SBrowseData::aArray).arr();
    int64_t at = win::getData(grid_, win::SBrowseData::nAt).asInt64();
    return all && at >= 1 && at <= static_cast<int64_t>(all->size()) ? static_cast<int>(at - 1) : -1;
}

int PickGrid::recordRow(const std::vector<int64_t>& records) const {
    Table t = Table::byAlias(alias_);
    if (!t.isOpen()) return -1;
    auto at = std::find(records.begin(), records.end(), t.recNo());
    return at == records.end() ? -1 : static_cast<int>(at - records.begin());
}

void PickGrid::goRecordRow(const std::vector<int64_t>& records, int row) const {
    Table t = Table::byAlias(alias_);
    if (!t.isOpen() || row < 0 || row >= static_cast<int>(records.size())) return;
    t.goTo(records[static_cast<size_t>(row)]);
    if (win::windowOf(grid_)) app::sel::UpStable(grid_);
}

void PickGrid::refresh() const {
    // The count again, the cursor kept on its row: the area's record, or the array's row.
    if (!alias_.empty()) {
        win::sel::Reset(grid_);
        if (win::windowOf(grid_)) app::sel::UpStable(grid_);
        return;
    }
    const int at = row();
    win::sel::Reset(grid_);
    app::sel::GoTop(grid_);
    for (int i = 0; i < at; ++i) win::sel::GoDown(grid_);
    win::sel::Refresh(grid_);
}

void PickGrid::focus() const {
    if (HWND h = win::windowOf(grid_)) SetFocus(h);
}

}  // namespace app::screens

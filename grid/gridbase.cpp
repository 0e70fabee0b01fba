/*
 * Gives the grid's other code short calls over its instance slots, its data-source blocks and the
 * methods it answers by name. The alias decides which kind of grid it is, and for a table also
 * which work area is selected while rows are counted. countRows stores its result in nLen; barTo
 * and dropNewRow read that stored number without counting again, so it must be current when they
 * compare or scale with it.
 */
#include "grid/gridbase.h"

#include "grid/model/gridrules.h"
#include "runtime/lib/dates.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::grid {

namespace {
namespace gridbase_local {

const rt::Selector kNRowCount("nRowCount"), kRefresh("Refresh"), kDrawLine("DrawLine"), kDrawSelect("DrawSelect"),
    kTSBrwScroll("TSBrwScroll"), kResetSeek("ResetSeek"), kSetPos("SetPos"), kGoBottom("GoBottom"), kGoTop("GoTop"),
    kSetFocus("SetFocus"), kCAlias("cAlias");

}  // namespace gridbase_local
}  // namespace

std::string aliasOf(const Value& s) { return browse::aliasText(get(s, D::cAlias)); }

bool isArrayGrid(const Value& s) { return aliasOf(s) == "ARRAY"; }
bool isTextGrid(const Value& s) { return aliasOf(s) == "TEXT_"; }
bool isTreeGrid(const Value& s) { return get(s, D::oTree).isObject(); }

bool isTableGrid(const Value& s) {
    std::string a = aliasOf(s);
    // The alias is tested before the tree, so a grid with no alias is no table whatever oTree
    // holds.
    return !a.empty() && a != "ARRAY" && a != "TEXT_" && !isTreeGrid(s);
}

Value areaAlias(const Value& s) {
    using namespace gridbase_local;
    // With lDbfObj on, the table object names the area, even when the grid's own cAlias differs.
    if (isOn(s, D::lDbfObj)) return kCAlias.sendIf(get(s, D::oDbf));
    return get(s, D::cAlias);
}

int64_t skipRows(const Value& s, int64_t n) { return evalBlock(get(s, D::bSkip), {num(n), s}).asInt64(); }
void goTopRows(const Value& s) { evalBlock(get(s, D::bGoTop), {s}); }
void goBottomRows(const Value& s) { evalBlock(get(s, D::bGoBottom), {s}); }

int64_t countRows(const Value& s) {
    Value n;
    if (isTableGrid(s)) {
        InArea area(s);
        // The block must run while area is alive, since it counts in the selected work area; the
        // nil holds the tag's place so that the grid stays the last argument.
        n = evalBlock(get(s, D::bLogicLen), {Value(), s});   // no tag: the active order
    } else {
        n = evalBlock(get(s, D::bLogicLen), {s});
    }
    setNum(s, D::nLen, n.asInt64());
    return n.asInt64();
}

int64_t visibleRows(const Value& s) { return gridbase_local::kNRowCount(s).asInt64(); }

void changed(const Value& s, const Value& key) {
    Value block = getData(s, ControlData::bChange);
    // A grid whose bChange is unset or not a block is left alone, so callers need not check first.
    if (!block.deref().isBlock()) return;
    Value k = key.isNil() ? getData(getData(s, WindowData::oWnd), WindowData::nLastKey) : key;
    rt::runtime().evalBlock(block, {s, k});
}

void barTo(const Value& s, int64_t pos) {
    using namespace gridbase_local;
    Value bar = getData(s, WindowData::oVScroll);
    if (bar.isObject()) kSetPos(bar, {num(gridmodel::barPosition(pos, count(s, D::nLen)))});
}
void dropNewRow(const Value& s) {
    gridbase_local::kGoBottom(s);
    // Compared only after GoBottom has run: with nLen 3 and 10 visible rows the whole grid is
    // erased and repainted, with nLen 10 it is not.
    if (count(s, D::nLen) < visibleRows(s)) refresh(s, true);
}

void barToBottom(const Value& s) { gridbase_local::kGoBottom.sendIf(getData(s, WindowData::oVScroll)); }
void barToTop(const Value& s) { gridbase_local::kGoTop.sendIf(getData(s, WindowData::oVScroll)); }

void hBarTo(const Value& s, int64_t pos) {
    using namespace gridbase_local;
    Value bar = getData(s, WindowData::oHScroll);
    if (bar.isObject()) kSetPos(bar, {num(pos)});
}

void refresh(const Value& s, bool erase) { gridbase_local::kRefresh(s, {flag(erase)}); }
void drawLine(const Value& s, const Value& row) { gridbase_local::kDrawLine(s, {row}); }
void drawSelect(const Value& s) { gridbase_local::kDrawSelect(s); }
void scrollRows(const Value& s, int64_t direction) { gridbase_local::kTSBrwScroll(s, {num(direction)}); }
void resetSeek(const Value& s) { gridbase_local::kResetSeek.sendIf(s); }

Value column(const Value& s, int64_t pos) {
    const rt::ArrayData* a = get(s, D::aColumns).arr();
    // Positions count from 1: with three columns, 3 reads items[2], while 0 and 4 give nil.
    if (!a || pos < 1 || pos > static_cast<int64_t>(a->size())) return Value();
    return a->items[pos - 1];
}

int64_t columnCount(const Value& s) {
    const rt::ArrayData* a = get(s, D::aColumns).arr();
    return a ? static_cast<int64_t>(a->size()) : 0;
}

void setFocus(const Value& s) { gridbase_local::kSetFocus(s); }

double& lastSearchKey() {
    // One static shared through the returned reference, so a caller can both read and set the
    // time.
    static double at = 0;
    return at;
}

void searchClockStarts() { lastSearchKey() = rt::lib::secondsToday(); }

int64_t gridWidth(const Value& s) {
    if (HWND h = windowOf(s)) {
        RECT r{};
        GetWindowRect(h, &r);
        return r.right - r.left;
    }
    // Stored coordinates include both edges, hence the 1: left 10 and right 109 give 100. A
    // window's RECT excludes its right edge, so the branch above adds nothing.
    return getData(s, WindowData::nRight).asInt64() - getData(s, WindowData::nLeft).asInt64() + 1;
}

std::string message(const Value& s, size_t i) {
    const rt::ArrayData* a = get(s, D::aMsg).arr();
    return a && i >= 1 && i <= a->size() && a->items[i - 1].isString() ? a->items[i - 1].str() : std::string();
}

FontMetrics fontMetrics(const Value& font) {
    HFONT h = toHandle<HFONT>(getData(font, FontData::hFont));
    gdi::WindowContext dc(nullptr);
    // A font object without a handle is measured with the stock GUI font, which needs no deletion.
    gdi::Selection keep(dc, h ? h : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return {tm.tmHeight, tm.tmAveCharWidth};
}

}  // namespace win::grid

// TXBrowse's geometry services: the display columns' widths (GetDisplayColsWidth), a column
// stretched over the free width (ColStretch), going to a cell (SetPos) and what the mouse is
// over (MouseAtHeader, MouseAtFooter).
#include <windows.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_geometry_local {

constexpr int64_t kStretchLast = -1, kStretchPicture = -2;

int64_t displayWidth(const Value& s, std::vector<int64_t>* widths = nullptr) {
    int64_t total = lOf(xsel::lRecordSelector, s) ? kRecordSelector : 0;
    for (const Placed& c : placedColumns(s)) {
        total += c.width + kColumnGap;
        if (widths) widths->push_back(c.width);
    }
    return total;
}

// GetDisplayColsWidth(@aWidths): the total width, and the list of widths when asked.
Value mGetDisplayColsWidth(Frame& f) {
    std::vector<int64_t> widths;
    const int64_t total = displayWidth(f.self(), &widths);
    Value list = Value::array();
    for (int64_t w : widths) list.arr()->items.push_back(num(w));
    if (f.isRef(1)) f.setRef(1, list);
    else if (rt::ArrayData* given = f.arg(1).arr()) given->items = list.arr()->items;
    return num(total);
}

// The column a stretch widens: the one of that creation order, the last display column (-1),
// or (-2) the right-most picture, memo or file column, else the widest text column, else the
// last.
Value stretchTarget(const std::vector<Placed>& cols, int64_t which) {
    if (cols.empty()) return Value();
    if (which > 0) {
        for (const Placed& c : cols)
            if (nOf(xsel::nCreationOrder, c.col) == which) return c.col;
        return Value();
    }
    if (which == kStretchPicture) {
        for (auto c = cols.rbegin(); c != cols.rend(); ++c) {
            const std::string type = xsel::cDataType(c->col).str();
            if (type == "P" || type == "M" || type == "F") return c->col;
        }
        const Placed* widest = nullptr;
        for (const Placed& c : cols)
            if (xsel::cDataType(c.col).str() == "C" && (!widest || c.width > widest->width)) widest = &c;
        if (widest) return widest->col;
    }
    return cols.back().col;
}

}  // namespace txbrowse_geometry_local
}  // namespace

void colStretch(const Value& s, const Value& which) {
    using namespace txbrowse_geometry_local;
    if (!xsel::nRowHeight(s).isNumber() || !windowOf(s)) return;
    // A column widened before gets its own width back first.
    if (const rt::ArrayData* info = xsel::aStretchInfo(s).arr(); info && info->size() >= 2) {
        for (const Value& c : data::xbrw::columns(s).items)
            if (nOf(xsel::nCreationOrder, c) == info->items[0].asInt64()) putN(xsel::set_nWidth, c, info->items[1].asInt64());
        put(xsel::set_aStretchInfo, s, Value());
    }
    const Value n = which.isNumber() ? which : xsel::nStretchCol(s);
    if (!n.isNumber() || n.asInt64() == 0) return;
    const int64_t free = bandsOf(s).width - displayWidth(s);
    const Value col = stretchTarget(placedColumns(s), n.asInt64());
    if (free <= 1 || !col.isObject()) return;
    put(xsel::set_aStretchInfo, s, Value::array({xsel::nCreationOrder(col), num(widthOf(col))}));
    putN(xsel::set_nWidth, col, widthOf(col) + free - 1);
}

namespace {
namespace txbrowse_geometry_local {

Value mColStretch(Frame& f) {
    colStretch(f.self(), f.arg(1));
    repaint(f.self());
    return Value();
}

// SetPos(nRow, nCol, lPixel): to a visible cell; true when anything moved.
Value mSetPos(Frame& f) {
    const Value& s = f.self();
    int64_t row = rt::lib::intOr(f, 1, nOf(xsel::nRowSel, s)), pos = rt::lib::intOr(f, 2, nOf(xsel::nColSel, s));
    if (f.arg(3).asLogical()) {
        row = mouseRowPos(s, row);
        pos = mouseColPos(s, pos);
    }
    const int64_t shown = static_cast<int64_t>(placedColumns(s).size());
    if (pos < 1 || pos > shown || row < 1 || row > rowsOnScreen(s) || row > std::max<int64_t>(1, nOf(xsel::nDataRows, s)))
        return flag(false);
    const int64_t oldRow = nOf(xsel::nRowSel, s), oldPos = nOf(xsel::nColSel, s);
    if (row != oldRow) {
        if (lOf(xsel::lEditMode, s) || lOf(xsel::lEdited, s)) xsel::CancelEdit.sendIf(s);
        put(xsel::set_cSeek, s, Value::string(""));
        if (nOf(xsel::nMarqueeStyle, s) == kMultiSelect) xsel::Select(s, {num(0)});
    }
    moveToCell(s, row, pos);
    if (row != oldRow && nOf(xsel::nMarqueeStyle, s) == kMultiSelect) xsel::Select(s, {num(1)});
    const bool moved = nOf(xsel::nRowSel, s) != oldRow || pos != oldPos;
    if (moved) xsel::Change(s, {flag(nOf(xsel::nRowSel, s) != oldRow)});
    updateBars(s);
    repaint(s);
    return flag(moved);
}

Value mMouseAtHeader(Frame& f) {
    const Value& s = f.self();
    return flag(mouseColPos(s, f.arg(2).asInt64()) > 0 && f.arg(1).asInt64() < bandsOf(s).header);
}

Value mMouseAtFooter(Frame& f) {
    const Value& s = f.self();
    const Bands b = bandsOf(s);
    return flag(mouseColPos(s, f.arg(2).asInt64()) > 0 && b.footer > 0 && f.arg(1).asInt64() > b.height - b.footer);
}

}  // namespace txbrowse_geometry_local
}  // namespace

void addGeometryMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_geometry_local;
    b.method("GetDisplayColsWidth", mGetDisplayColsWidth).method("ColStretch", mColStretch).method("SetPos", mSetPos);
    b.method("MouseAtHeader", mMouseAtHeader).method("MouseAtFooter", mMouseAtFooter);
}

}  // namespace win::xbrowse

// TSBrowse's movement keys, typed search and the header double click, as far as moving needs
// them: arrows, pages, Ctrl+Home/End and Ctrl+PgUp/PgDn, Home/End; a character searches the
// active order; a double click on a header takes that column's order, a right click opens its
// menu. The grid's full key and mouse handling replaces these.
#include <algorithm>

#include "grid/gridbase.h"
#include "grid/paintparts.h"
#include "grid/rowgeometry.h"
#include "grid/tsbrowse.h"
#include "source/base/twindowdata.h"

namespace win {

namespace {
namespace tsbrowse_keys_local {

using grid::D;

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kPageUp("PageUp"), kPageDown("PageDown"), kGoTop("GoTop"),
    kGoBottom("GoBottom"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoHome("GoHome"), kGoEnd("GoEnd"),
    kPanLeft("PanLeft"), kPanRight("PanRight"), kSeek("Seek"), kNAtCol("nAtCol"), kSetOrder("SetOrder"),
    kDeleteRow("DeleteRow"), kNTsbRow("nTSBRow"), kNRowCount("nRowCount"), kHiliteCell("HiliteCell");

bool ctrlDown() { return GetKeyState(VK_CONTROL) < 0; }

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    bool ctrl = ctrlDown();
    switch (f.arg(1).asInt64()) {
        case VK_UP: kGoUp(s); break;
        case VK_DOWN: kGoDown(s); break;
        case VK_PRIOR: (ctrl ? kGoTop : kPageUp)(s); break;
        case VK_NEXT: (ctrl ? kGoBottom : kPageDown)(s); break;
        case VK_HOME: (ctrl ? kGoTop : kGoHome)(s); break;
        case VK_END: (ctrl ? kGoBottom : kGoEnd)(s); break;
        case VK_LEFT: (ctrl ? kPanLeft : kGoLeft)(s); break;
        case VK_RIGHT: (ctrl ? kPanRight : kGoRight)(s); break;
        case VK_DELETE: kDeleteRow(s); break;
        default: return sel::KeyDown.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    }
    return num(0);
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    if (grid::isOn(s, D::lSeek) && key != VK_RETURN && key >= 8 && !grid::isOn(s, D::lAppendMode)) {
        kSeek(s, {f.arg(1)});
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// LDblClick(nRow, nCol): on the header the column's order.
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).asInt64() < grid::count(s, D::nHeightHead)) {
        kSetOrder(s, {kNAtCol(s, {f.arg(2)})});
        return num(0);
    }
    return sel::LDblClick.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// A press on data row `row`: the cursor moves there as for a left press, and the column under
// x becomes the current one.
void takeRowAndColumn(const Value& s, int64_t row, int64_t col, int64_t x) {
    grid::resetSeek(s);
    pressRow(s, row);
    grid::setNum(s, D::nCell, col);
    kHiliteCell(s, {num(col), num(x)});
    grid::drawSelect(s);
}

// RButtonDown(nRow, nCol): on the header the column's menu (frozen columns and lNoMoveCols
// have none); on a data row, not over a frozen column, the row and the column are taken and
// bRClicked answers; nothing on an empty grid.
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    if (windowOf(s)) grid::setFocus(s);
    int64_t y = f.arg(1).asInt64(), x = f.arg(2).asInt64();
    if (y < grid::count(s, D::nHeightHead)) {
        int64_t col = kNAtCol(s, {num(x)}).asInt64();
        if (col > grid::count(s, D::nFreeze) && !grid::isOn(s, D::lNoMoveCols) && grid::columnCount(s) > 0)
            grid::headerMenu(s, col, y, x);
        return num(0);
    }
    if (grid::count(s, D::nLen) == 0) return num(0);
    const int64_t row = kNTsbRow(s, {num(y)}).asInt64();
    if (row > 0 && row != grid::kFooterRow && row <= kNRowCount(s).asInt64() && row <= grid::count(s, D::nLen)) {
        const int64_t col = kNAtCol(s, {num(x)}).asInt64();
        if (col <= grid::count(s, D::nFreeze)) return num(0);
        takeRowAndColumn(s, row, std::clamp<int64_t>(col, 1, grid::columnCount(s)), x);
    }
    return evalBlock(getData(s, WindowData::bRClicked), {f.arg(1), f.arg(2), f.arg(3)});
}

// GetDlgCode: in a dialog the arrows, Enter and Tab stay with the grid.
Value mGetDlgCode(Frame&) { return num(DLGC_WANTALLKEYS); }

}  // namespace tsbrowse_keys_local
}  // namespace

void addSBrowseKeyMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_keys_local;
    b.method("KeyDown", mKeyDown).method("KeyChar", mKeyChar).method("LDblClick", mLDblClick);
    b.method("GetDlgCode", mGetDlgCode).method("RButtonDown", mRButtonDown);
}

}  // namespace win

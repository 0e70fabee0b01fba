// TXBrowse's right button, its column menu (SetColumns: one item per column, ticked when
// shown; choosing one hides or shows it, the only visible column cannot be hidden) and the
// columns' tool tips (a header's cToolTip, or a column's bToolTip over its data), shown once
// per column until the mouse leaves it.
#include <windows.h>

#include <algorithm>
#include <vector>


#include "source/browses/txbrowse.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/popupmenu.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_menus_local {

const rt::Selector kActivate("Activate"), kShowToolTip("ShowToolTip"), kDestroyToolTip("DestroyToolTip"), kSetFocus("SetFocus"),
    kRClickHeader("bRClickHeader"), kRClickFooter("bRClickFooter"), kRClickData("bRClickData"), kColPopUp("bPopUp"),
    kToolTipText("cToolTip"), kToolTipBlock("bToolTip");

bool isVisible(const Value& col) { return !lOf(xsel::lHide, col); }

// SetColumns(nY, nX): the column menu at a client point of the browse.
Value mSetColumns(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    const auto& cols = data::xbrw::columns(s).items;
    int visible = 0;
    for (const Value& c : cols) visible += isVisible(c) ? 1 : 0;
    PopupMenu menu;
    for (size_t i = 0; i < cols.size(); ++i) {
        const bool shown = isVisible(cols[i]);
        menu.add(static_cast<UINT>(i + 1), xsel::cHeader(cols[i]).str().c_str(), !(shown && visible == 1));
        if (shown) CheckMenuItem(menu.h, static_cast<UINT>(i + 1), MF_BYCOMMAND | MF_CHECKED);
    }
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    ClientToScreen(h, &at);
    const int chosen = TrackPopupMenu(menu.h, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, h, nullptr);
    if (chosen < 1 || !IsWindow(h) || static_cast<size_t>(chosen) > cols.size()) return Value();
    const Value col = cols[static_cast<size_t>(chosen - 1)];
    put(xsel::set_lHide, col, flag(isVisible(col)));
    data::xbrw::getDisplayCols(s);
    xsel::Refresh(s);
    return num(chosen);
}

// A press of the right button on a data row: the row and column become current (a selection
// holding the row stays, else the row alone is selected).
void takeCell(const Value& s, int64_t row, int64_t pos) {
    const int64_t step = row - nOf(xsel::nRowSel, s);
    moveToCell(s, row, pos);
    if (nOf(xsel::nMarqueeStyle, s) == kMultiSelect) {
        if (!isSelectedRow(s, xsel::BookMark(s))) {
            xsel::Select(s, {num(0)});
            xsel::Select(s, {num(1)});
        }
    }
    xsel::Change(s, {flag(step != 0)});
    updateBars(s);
    repaint(s);
}

// RButtonDown(nRow, nCol, nFlags): y first.
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    if (lOf(xsel::lEditMode, s)) xsel::CancelEdit.sendIf(s);
    put(xsel::set_cSeek, s, Value::string(""));
    const Bands b = bandsOf(s);
    const int64_t pos = mouseColPos(s, x);
    const bool onHeader = b.header && y <= b.header;
    auto columnMenu = [&] {
        if (lOf(xsel::lAllowColHiding, s)) xsel::SetColumns(s, {num(y), num(x)});
        return num(0);
    };
    if (pos < 0) return onHeader ? columnMenu() : sel::RButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    const Value col = pos > 0 ? data::xbrw::colAtPos(s, pos) : Value();
    const Value args[] = {num(y), num(x), f.arg(3), col};
    if (onHeader) {
        if (!col.isObject()) return columnMenu();
        const Value block = kRClickHeader(col);
        if (!block.isBlock()) return columnMenu();
        rt::runtime().evalBlock(block, args);
        return num(0);
    }
    if (b.footer && y > b.height - b.footer) {
        if (const Value block = col.isObject() ? kRClickFooter(col) : Value(); block.isBlock()) rt::runtime().evalBlock(block, args);
        return num(0);
    }
    const int64_t row = mouseRowPos(s, y);
    if (row < 1 || !col.isObject()) return sel::RButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    kSetFocus(s);
    takeCell(s, row, pos);
    Value popUp = kColPopUp(col);
    if (!popUp.isBlock()) popUp = wsel::bPopUp(s);
    if (popUp.isBlock()) {
        // The block gives the menu, shown under the cell.
        const Value menu = rt::runtime().evalBlock(popUp, {col});
        const Value coor = xsel::aCellCoor(s);
        if (menu.isObject() && coor.isArray()) kActivate(menu, {coor.arr()->items[2], coor.arr()->items[1], s});
    } else if (const Value block = kRClickData(col); block.isBlock()) {
        rt::runtime().evalBlock(block, args);
    }
    return num(0);
}

void hideTip(const Value& s) {
    if (nOf(wsel::nToolTipCol, s) == 0) return;
    putN(wsel::set_nToolTipCol, s, 0);
    kDestroyToolTip.sendIf(s);
}

Value mMouseLeave(Frame& f) {
    hideTip(f.self());
    put(wsel::set_lPressed, f.self(), flag(false));
    repaint(f.self());
    return Value();
}

}  // namespace txbrowse_menus_local
}  // namespace

void columnTip(const Value& s, int64_t x, int64_t y, const Value& flags) {
    using namespace txbrowse_menus_local;
    const Bands b = bandsOf(s);
    const int64_t pos = mouseColPos(s, x);
    const Value col = pos > 0 ? data::xbrw::colAtPos(s, pos) : Value();
    Value tip;
    if (col.isObject() && b.header && y <= b.header) {
        tip = kToolTipText(col);
    } else if (col.isObject() && mouseRowPos(s, y) > 0) {
        if (const Value block = kToolTipBlock(col); block.isBlock()) tip = rt::runtime().evalBlock(block, {s, num(y), num(x), flags});
    }
    if (!tip.isString() || tip.str().empty()) {
        hideTip(s);
        return;
    }
    const int64_t order = nOf(xsel::nCreationOrder, col);
    if (order == nOf(wsel::nToolTipCol, s)) return;
    hideTip(s);
    putN(wsel::set_nToolTipCol, s, order);
    setData(s, WindowData::cToolTip, tip);
    kShowToolTip.sendIf(s);
}

void addMenuMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_menus_local;
    b.method("RButtonDown", mRButtonDown).method("SetColumns", mSetColumns).method("MouseLeave", mMouseLeave);
}

}  // namespace win::xbrowse

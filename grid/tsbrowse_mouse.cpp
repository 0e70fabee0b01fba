// TSBrowse's mouse: a click moves the cursor row and the current cell or runs the header's
// action; on the header it starts sizing a column (the rubber line of VertLine with its
// "Anchura:" tip) or dragging one; the button's release applies the width or moves or
// exchanges the column. A press on a data row of a grid with bDragBegin leaves a drag start
// pending (lGrasp): the first move off the header hands it to the control base, which begins
// the drag and drop; a move onto the header cancels it. Moving over the header shows what a
// press would do there: the west-east cursor on a column's edge, the hand elsewhere.
//
// Sizing state, one for the program (one mouse): the column, its right edge when the drag
// began, the line now shown (0: none), the grab offset, and the tip window.
#include <windows.h>

#include <cstdio>
#include <string>

#include "grid/celleditor.h"
#include "grid/paintparts.h"
#include "grid/rowgeometry.h"
#include "grid/tsbrowse.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/cursors.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tsbrowse_mouse_local {

using namespace grid;

const rt::Selector kNTsbRow("nTSBRow"), kNAtCol("nAtCol"), kHiliteCell("HiliteCell"), kDrawHeaders("DrawHeaders"),
    kVertLine("VertLine"), kMoveColumn("MoveColumn"), kExchange("Exchange"), kNRowCount("nRowCount");

struct Sizing {
    int64_t column = 0;
    int64_t edge = 0;
    int64_t shown = 0;
    int64_t grab = 0;
    HWND tip = nullptr;
};
Sizing& sizing() {
    static Sizing s;
    return s;
}

Value parentOf(const Value& s) { return getData(s, WindowData::oWnd); }

// A 4-pixel band over the grid's height, inverted (a second inversion erases it).
void invertBand(HWND h, int64_t x) {
    RECT c{};
    GetClientRect(h, &c);
    gdi::WindowContext dc(h);
    PatBlt(dc, static_cast<int>(x - 2), 0, 4, c.bottom, DSTINVERT);
}

void showTip(const Value& s, HWND h, int64_t width) {
    Sizing& z = sizing();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%5lld", static_cast<long long>(width));
    const std::wstring text = wideFromAnsi(message(s, 31) + digits);
    POINT at{static_cast<LONG>(z.edge), 0};
    ClientToScreen(h, &at);
    const int height = static_cast<int>(count(s, D::nHeightHead));
    if (!z.tip)
        z.tip = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_BORDER, 0, 0, 0, 0, h, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetWindowTextW(z.tip, text.c_str());
    SetWindowPos(z.tip, HWND_TOPMOST, at.x, at.y - height, 110, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// VertLine(nX, nCol, nGrab): starts (a column given), follows (x only) or ends (nothing given).
Value mVertLine(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    Sizing& z = sizing();
    if (f.arg(2).isNumber()) {
        z = Sizing{f.arg(2).asInt64(), f.arg(1).asInt64(), 0, f.arg(3).asInt64(), z.tip};
        invertBand(h, z.edge - columnWidth(s, z.column));
    }
    int64_t line = 0;
    const int64_t lastShown = z.shown;
    if (f.arg(1).isNumber() && !f.arg(2).isNumber()) line = std::max<int64_t>(f.arg(1).asInt64(), 10) + z.grab;
    if (z.shown && z.shown != line) {
        invertBand(h, z.shown);
        z.shown = 0;
    }
    if (line) {
        const int64_t width = columnWidth(s, z.column) - (z.edge - line);
        showTip(s, h, width);
        invertBand(h, line);
        z.shown = line;
    }
    if (f.count() == 0 && z.column > 0) {
        const int64_t last = lastShown ? lastShown : z.edge;
        const int64_t width = std::max<int64_t>(columnWidth(s, z.column) - (z.edge - last), 1);
        if (Value sizes = get(s, D::aColSizes); sizes.arr() && z.column <= static_cast<int64_t>(sizes.arr()->size()))
            sizes.arr()->items[z.column - 1] = num(width);
        setData(column(s, z.column), C::nWidth, num(width));
        if (z.tip) DestroyWindow(std::exchange(z.tip, nullptr));
        z = Sizing{};
        refresh(s, false);
    }
    return Value();
}

// The column whose right edge lies within 2 pixels of x (edges from nColPos on, after the
// frozen columns), with that edge; column 0 when none.
struct Edge {
    int64_t column = 0, x = 0;
};
Edge edgeNear(const Value& s, int64_t x) {
    for (const PassColumn& c : passColumns(s)) {
        if (c.phantom || c.pos <= count(s, D::nFreeze)) continue;
        const int64_t edge = c.x + c.width;
        if (x >= edge - 2 && x <= edge + 2) return {c.pos, edge};
    }
    return {};
}

void startHeaderGesture(const Value& s, int64_t x) {
    HWND h = windowOf(s);
    if (const Edge e = edgeNear(s, x); e.column) {
        setFlag(s, D::lLineDrag, true);
        kVertLine(s, {num(e.x), num(e.column), num(e.x - x)});
        SetCapture(h);
        setData(s, ControlData::lCaptured, flag(true));
        return;
    }
    setFlag(s, D::lColDrag, true);
    put(s, D::nDragCol, kNAtCol(s, {num(x)}));
    SetCapture(h);
    setData(s, ControlData::lCaptured, flag(true));
}

// LButtonDown(nRow, nCol, nFlags): y and x in pixels.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, WindowData::lDesign).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    const int64_t y = f.arg(1).asInt64(), x = f.arg(2).asInt64();
    if (iconViewClick(s, y, x)) return num(0);
    int64_t row = kNTsbRow(s, {num(y)}).asInt64();
    const bool header = row == 0 && isOn(s, D::lDrawHeaders);
    setFlag(s, D::lFirstFocus, false);
    const bool editing = editorOf(s);
    closeEditor();
    setData(parentOf(s), WindowData::nLastKey, num(editing ? VK_ESCAPE : 0));
    setFlag(s, D::lEditing, false);
    SetFocus(windowOf(s));
    if (editing && isOn(s, D::lAppendMode)) {
        // The click ended the new row's edit as Escape would: the new row goes with it.
        dropNewRow(s);
    }
    if (count(s, D::nLen) == 0 || isTextGrid(s)) {
        if (isOn(s, D::lCanAppend) && !isTextGrid(s) && row > 0 && row != kFooterRow)
            PostMessageW(windowOf(s), WM_KEYDOWN, VK_DOWN, 0);
        return num(0);
    }
    if (header && f.arg(3).isNumber()) {
        const rt::ArrayData* actions = get(s, D::aActions).arr();
        const int64_t col = kNAtCol(s, {num(x)}).asInt64();
        if (actions && col >= 1 && col <= static_cast<int64_t>(actions->size()) && actions->items[col - 1].deref().isBlock()) {
            kDrawHeaders(s);
            rt::runtime().evalBlock(actions->items[col - 1], {s, num(y), num(x)});
            kDrawHeaders(s);
        }
    }
    if (isOn(s, D::lMChange) && header) startHeaderGesture(s, x);
    const int64_t rowPos = count(s, D::nRowPos), cell = count(s, D::nCell);
    const bool dataRow = row > 0 && row != kFooterRow && row <= kNRowCount(s).asInt64();
    if (dataRow && row != rowPos && row <= count(s, D::nLen)) {
        resetSeek(s);
        pressRow(s, row);
    } else if (dataRow && row > count(s, D::nLen)) {
        row = rowPos;
    }
    evaluated(getData(s, WindowData::bLClicked), {f.arg(1), f.arg(2), f.arg(3), s});
    if (dataRow) {
        const int64_t col = kNAtCol(s, {num(x)}).asInt64();
        if (!(isOn(s, D::lLockFreeze) && col <= count(s, D::nFreeze))) kHiliteCell(s, {num(col), num(x)});
    }
    if (dataRow && (row != rowPos || count(s, D::nCell) != cell)) drawSelect(s);
    if (dataRow && getData(s, ControlData::bDragBegin).deref().isBlock()) setFlag(s, D::lGrasp, true);
    // The press point, from which the control base measures the move that begins a drag.
    setData(s, ControlData::nLastRow, num(y));
    setData(s, ControlData::nLastCol, num(x));
    setData(s, ControlData::lMouseDown, flag(true));
    return num(0);
}

// LButtonUp(nRow, nCol, nFlags)
Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    if (getData(s, ControlData::lCaptured).asLogical()) {
        ReleaseCapture();
        setData(s, ControlData::lCaptured, flag(false));
        if (isOn(s, D::lLineDrag)) {
            setFlag(s, D::lLineDrag, false);
            kVertLine(s);
        } else if (isOn(s, D::lColDrag)) {
            setFlag(s, D::lColDrag, false);
            const int64_t y = f.arg(1).asInt64(), x = f.arg(2).asInt64();
            const int64_t to = kNAtCol(s, {num(x)}).asInt64(), from = count(s, D::nDragCol);
            if (kNTsbRow(s, {num(y)}).asInt64() == 0 && x > getData(s, WindowData::nLeft).asInt64() && to != from)
                (isOn(s, D::lMoveCols) ? kMoveColumn : kExchange)(s, {num(from), num(to)});
        }
    }
    setFlag(s, D::lGrasp, false);
    return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
}

// The grid's own header gesture ends when the mouse leaves the header: a sizing drag applies
// its width. A capture the grid did not take (a drag and drop under way) is left alone.
void endHeaderGesture(const Value& s) {
    if (!getData(s, ControlData::lCaptured).asLogical() || !(isOn(s, D::lLineDrag) || isOn(s, D::lColDrag))) return;
    ReleaseCapture();
    setData(s, ControlData::lCaptured, flag(false));
    setFlag(s, D::lColDrag, false);
    if (isOn(s, D::lLineDrag)) {
        setFlag(s, D::lLineDrag, false);
        kVertLine(s);
    }
}

// The control base's MouseMove (drag and drop) with lMChange off for the call.
Value baseMouseMove(Frame& f) {
    const Value& s = f.self();
    const Value change = get(s, D::lMChange);
    setFlag(s, D::lMChange, false);
    Value result = sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
    put(s, D::lMChange, change);
    return result;
}

// MouseMove(nRow, nCol, nFlags): the icon under the mouse in the icon view; the cursors over
// the header, the sizing line, and the start of a pending drag.
Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    const int64_t y = f.arg(1).asInt64(), x = f.arg(2).asInt64();
    if (iconViewMove(s, y, x)) {
        showHandCursor();
        return num(0);
    }
    if (getData(s, WindowData::lDesign).asLogical()) return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
    const bool header = kNTsbRow(s, {num(y)}).asInt64() == 0 && isOn(s, D::lDrawHeaders);
    const int64_t frozen = count(s, D::nFreeze);
    const bool overFrozen = frozen > 0 && kNAtCol(s, {num(x)}).asInt64() <= frozen;
    const bool grasp = isOn(s, D::lGrasp), change = isOn(s, D::lMChange);
    if (!grasp && (overFrozen || !header || !change)) {
        cursors::showArrow();
        endHeaderGesture(s);
        return baseMouseMove(f);
    }
    if (!change) return num(0);
    if (header) {
        if (grasp) {
            setFlag(s, D::lGrasp, false);
            cursors::showArrow();
        } else if (isOn(s, D::lColDrag)) {
            cursors::showSizeAll();
        } else if (isOn(s, D::lLineDrag)) {
            kVertLine(s, {num(x)});
            cursors::showSizeWestEast();
        } else if (edgeNear(s, x).column) {
            cursors::showSizeWestEast();
        } else {
            showHandCursor();
        }
        return num(0);
    }
    // Off the header with a drag pending: the control base begins the drag (past its threshold).
    setData(s, ControlData::lCaptured, flag(false));
    setFlag(s, D::lColDrag, false);
    setFlag(s, D::lLineDrag, false);
    setData(s, ControlData::lMouseDown, flag(true));
    return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
}

Value mMButtonDown(Frame& f) {
    evaluated(getData(f.self(), WindowData::bMButtonDown), {f.arg(1), f.arg(2), f.arg(3)});
    return num(0);
}

}  // namespace tsbrowse_mouse_local
}  // namespace

void pressRow(const Value& s, int64_t row) {
    using namespace grid;
    const int64_t rowPos = count(s, D::nRowPos);
    if (row == rowPos) return;
    drawLine(s, num(rowPos));
    skipRows(s, row - rowPos);
    setNum(s, D::nRowPos, row);
    barTo(s, evaluated(get(s, D::bKeyNo), {s}).asInt64());
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    setFlag(s, D::lAppendMode, false);
    changed(s);
}

void addSBrowseMouseMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_mouse_local;
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("MouseMove", mMouseMove);
    b.method("VertLine", mVertLine).method("MButtonDown", mMButtonDown);
}

}  // namespace win

// TWBrowse's mouse: clicks on rows and headers, column resizing by a header border, the drag
// that scrolls with the mouse and the kinetic scroll after a fast flick (bounded: at most
// nMaxRowToAdvance steps of at most 120 ms, ended by a mouse button or the window's end).
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "source/browses/twbrowse.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win::wbrowse {

namespace {
namespace twbrowse_mouse_local {

const rt::Selector kNAtCol("nAtCol"), kVertLine("VertLine"), kSetFocus("SetFocus"), kEdit("Edit"), kGoLeft("GoLeft"),
    kGoRight("GoRight"), kToggle("Toggle"), kLKinetic("lKinetic");

// Only the low 16 bits count, read as signed: 65535 becomes -1. Positions left of or above the
// window, which arrive while the mouse is captured, thus stay negative.
int64_t signed16(const Value& v) { return static_cast<int16_t>(static_cast<uint16_t>(v.asInt64() & 0xFFFF)); }

// Row 0 is the header. With 20-pixel rows, y = 45 gives row 2. The max keeps a row height of 0
// from dividing by zero.
int64_t rowAt(const Value& s, int64_t y) { return y / std::max<int64_t>(rowHeight(s), 1); }

// The column whose right border lies within `slack` pixels of x (borders from nColPos); 0: none.
int64_t borderAt(const Value& s, int64_t x, int64_t slack) {
    const Value sizes = columnSizes(s);
    // Starting at -1 makes the first border fall on the column's own width, since each column
    // takes its size plus one pixel: sizes 50 and 30 put the borders at 50 and 81. The loop stops
    // before the last column, so its border is never reported.
    int64_t right = -1;
    const int64_t cols = static_cast<int64_t>(sizes.arr()->size());
    for (int64_t i = count(s, W::nColPos); i < cols; ++i) {
        right += columnSize(sizes, i) + 1;
        if (std::abs(right - x) <= slack) return i;
        if (right > x) break;
    }
    return 0;
}

void beep() {
    // Absent: an application's MSGBEEP wins; with none the system beep below.
    if (callIfDefined("MSGBEEP", {}).isNil()) MessageBeep(0);
}

// VertLine(nX, nCol) starts the resize line, VertLine(nX) moves it, VertLine() applies it: the
// column keeps at least 5 pixels.
Value mVertLine(Frame& f) {
    const Value& s = f.self();
    const ResizeEnd end = resizeLine(s, f, 2, 5);
    if (end.col < 1) return Value();
    Value sizes = get(s, W::aColSizes);
    // Columns count from 1 and the array from 0. A column beyond the array is skipped, though the
    // repaint still runs. A size of 60 with a gain of -58 would be 2 and becomes 5.
    if (rt::ArrayData* a = sizes.arr(); a && end.col <= static_cast<int64_t>(a->size())) {
        Value& cell = a->items[static_cast<size_t>(end.col - 1)];
        cell = num(std::max<int64_t>(cell.asInt64() + end.gain, 5));
    }
    repaint(s);
    return Value();
}

bool resizing(const Value& s) { return count(s, W::nLineCol) > 0; }

// Records where the press began before deciding what it means. nRowAdvance and nColAdvance are the
// last position dragTo has handled; nStartMRow and nStartTime are the origin from which mLButtonUp
// computes the speed of a flick.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2)), row = rowAt(s, y);
    const int64_t col = kNAtCol(s, {num(x)}).asInt64();
    setNum(s, W::nRowAdvance, row);
    setNum(s, W::nColAdvance, col);
    setNum(s, W::nStartMRow, row);
    // Without lKinetic the press is not remembered, so mMouseMove never drags and mLButtonUp never
    // starts a kinetic scroll.
    setFlag(s, W::lPressed, kLKinetic(s).asLogical());
    setNum(s, W::nStartTime, static_cast<int64_t>(GetTickCount()));
    if (getData(s, WindowData::lDesign).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    if (row > 0 && count(s, W::nLen) < 1) return num(0);
    if (isOn(s, W::lMChange)) {
        if (int64_t border = borderAt(s, x, 1); border > 0) {
            // The capture keeps moves and the button's release coming when the pointer leaves the
            // window. lPressed is cleared so that the same press cannot also drag the rows;
            // mLButtonUp releases the capture.
            SetCapture(windowOf(s));
            setData(s, ControlData::lCaptured, flag(true));
            setFlag(s, W::lPressed, false);
            kVertLine(s, {num(x), num(border)});
            return num(0);
        }
    }
    kSetFocus(s);
    if (row == 0) {
        const Value actions = get(s, W::aActions);
        const rt::ArrayData* a = actions.arr();
        // A header action runs only when the third argument is a number. A column with no block in
        // aActions beeps instead. The block receives the browse, then y before x.
        if (f.arg(3).isNumber()) {
            if (a && col >= 1 && col <= static_cast<int64_t>(a->size()) && a->items[static_cast<size_t>(col - 1)].deref().isBlock()) {
                repaint(s);
                evalBlock(a->items[static_cast<size_t>(col - 1)], {s, num(y), num(x)});
                repaint(s);
            } else {
                beep();
            }
        }
        return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    }
    const int64_t rows = visibleRows(s), at = count(s, W::nRowPos);
    if (row > rows || row > count(s, W::nLen)) return num(0);
    if (row != at) {
        // The old row is drawn before the skip, while the data position still matches nRowPos.
        // skipRows returns the rows really moved, so a click from row 3 on row 7 that can move
        // only 2 leaves nRowPos at 5.
        drawLine(s, at);
        const int64_t moved = skipRows(s, row - at);
        setNum(s, W::nRowPos, at + moved);
        barBy(s, moved);
        if (isOn(s, W::lCellStyle)) setNum(s, W::nColAct, col);
        drawSelect(s);
        setFlag(s, W::lHitTop, false);
        setFlag(s, W::lHitBottom, false);
        changed(s);
    } else if (isOn(s, W::lCellStyle)) {
        setNum(s, W::nColAct, col);
        drawSelect(s);
    }
    return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
}

// The drag: the content follows the mouse row by row; columns move the other way.
void dragTo(const Value& s, int64_t row, int64_t col) {
    const int64_t delta = row - count(s, W::nRowAdvance);
    if (delta != 0) {
        const bool down = delta > 0;
        // A change of direction restarts the row and time of the flick, so its speed covers only
        // the last stretch and not the way back.
        if (down != isOn(s, W::lDown)) {
            setNum(s, W::nStartMRow, row);
            setNum(s, W::nStartTime, static_cast<int64_t>(GetTickCount()));
        }
        setFlag(s, W::lDown, down);
        // The sign is turned: dragging down by 2 rows skips 2 records back, which makes the
        // content follow the pointer.
        const int64_t moved = skipRows(s, -delta);
        barBy(s, moved);
        setFlag(s, W::lHitTop, false);
        setFlag(s, W::lHitBottom, false);
        setNum(s, W::nRowAdvance, row);
        setFlag(s, W::lMoved, true);
        repaint(s);
    }
    const int64_t dc = col - count(s, W::nColAdvance);
    if (dc != 0) {
        // One column step is made per change, however many columns the pointer crossed.
        dc < 0 ? kGoRight(s) : kGoLeft(s);
        setNum(s, W::nColAdvance, col);
    }
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    HWND h = windowOf(s);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, h, 0};
    // Windows drops the leave request once it has posted WM_MOUSELEAVE, so each move asks again.
    // mMouseLeave depends on it to end a drag.
    if (h) TrackMouseEvent(&track);
    if (resizing(s)) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        kVertLine(s, {num(x)});
        return num(0);
    }
    // The button flag is tested besides lPressed, so a press whose release never arrived here does
    // not scroll.
    if (isOn(s, W::lPressed) && (f.arg(3).asInt64() & MK_LBUTTON)) {
        if (!get(s, W::hCursorHand).isNumber()) put(s, W::hCursorHand, handleValue(LoadCursorW(nullptr, IDC_HAND)));
        SetCursor(toHandle<HCURSOR>(get(s, W::hCursorHand)));
        dragTo(s, rowAt(s, y), kNAtCol(s, {num(x)}).asInt64());
        return num(0);
    }
    if (isOn(s, W::lMChange) && rowAt(s, y) == 0 && borderAt(s, x, 1) > 0) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return num(0);
    }
    return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
}

void kineticScroll(const Value& s, int64_t rows, int64_t velocity) {
    HWND h = windowOf(s);
    const int64_t most = std::max<int64_t>(count(s, W::nMaxRowToAdvance), 1);
    // An eighth of the velocity gives the steps, held between 1 and nMaxRowToAdvance. The pause
    // grows with each step, which slows the scroll down: velocity 64, a maximum of 16 and
    // nStopRatio 5 give 8 steps and a unit of 10, so pauses of 10, 20 up to 80 ms.
    const int64_t steps = std::max<int64_t>(std::min<int64_t>(most, static_cast<int64_t>(velocity * 0.125)), 1);
    const double unit = static_cast<double>(count(s, W::nStopRatio)) * static_cast<double>(most) / static_cast<double>(steps);
    // The selection goes to the edge where new rows appear, the top after a downward flick and the
    // last row after an upward one, so that each skip of one record brings in one row.
    setNum(s, W::nRowPos, rows > 0 ? 1 : std::max<int64_t>(visibleRows(s), 1));
    for (int64_t step = 1; step <= steps; ++step) {
        const int64_t moved = skipRows(s, rows > 0 ? -1 : 1);
        if (moved == 0) break;
        barBy(s, moved);
        repaint(s);
        if (!pauseServing(h, static_cast<DWORD>(std::min<double>(120.0, static_cast<double>(step) * unit)))) break;
    }
}

Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    const int64_t y = signed16(f.arg(1));
    if (isOn(s, W::lPressed) && !resizing(s)) {
        const int64_t rows = rowAt(s, y) - count(s, W::nStartMRow);
        // Milliseconds are divided by 4000, so the velocity is in rows per four seconds: 8 rows in
        // 500 ms give 64. A time of zero, or a negative one after the tick count wraps, gives
        // velocity 0 and no scroll.
        const double time = static_cast<double>(static_cast<int64_t>(GetTickCount()) - count(s, W::nStartTime)) / 4000.0;
        const int64_t velocity = time > 0 ? static_cast<int64_t>(std::abs(static_cast<double>(rows)) / time) : 0;
        // Cleared before the scroll because pauseServing dispatches messages, and these handlers
        // can be entered again meanwhile.
        setFlag(s, W::lPressed, false);
        if (velocity > count(s, W::nMinVelocity) && rows != 0) {
            kineticScroll(s, rows, velocity);
            // A message served during the scroll may have destroyed the window, so nothing more is
            // done with the browse then.
            if (!IsWindow(h)) return num(0);
            setFlag(s, W::lMoved, false);
            repaint(s);
        }
    }
    setFlag(s, W::lPressed, false);
    if (resizing(s)) {
        ReleaseCapture();
        setData(s, ControlData::lCaptured, flag(false));
        kVertLine(s);
    }
    return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
}

Value mMouseLeave(Frame& f) {
    setFlag(f.self(), W::lPressed, false);
    repaint(f.self());
    return Value();
}

// LDblClick(nY, nX, nFlags): on the selected row a tree item opens or closes, or with
// lAutoEdit the cell is edited; else the control's handling (bLDblClick).
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    const int64_t y = signed16(f.arg(1)), x = signed16(f.arg(2));
    if (count(s, W::nLen) > 0 && rowAt(s, y) == count(s, W::nRowPos)) {
        Value item = getData(s, WindowData::Cargo);
        // Cargo is taken for a tree item only when the browse shows neither an alias nor an array.
        // Toggling changes the number of rows, hence the recount before the bar range and the
        // repaint.
        if (!isAliasBrowse(s) && !isArrayBrowse(s) && item.isObject() && rt::upperName(rt::className(item)) == "TTREEITEM") {
            kToggle(item);
            countRows(s);
            resetBarRange(s);
            repaint(s);
            return num(0);
        }
        if (isOn(s, W::lAutoEdit)) {
            kEdit(s, {kNAtCol(s, {num(x)})});
            return num(0);
        }
    }
    return sel::LDblClick.sendSuper(s, f.methodClass, allArgs(f));
}

}  // namespace twbrowse_mouse_local
}  // namespace

// Waits while the program's messages go on being served. True means that the whole time passed and
// the window still exists; false tells kineticScroll to stop.
bool pauseServing(HWND h, DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    for (;;) {
        MSG m;
        // Messages are looked at before they are removed, so the button message or WM_QUIT that
        // ends the wait stays queued for the normal message loop.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            if (m.hwnd == h && (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)) return false;
            if (m.message == WM_QUIT) return false;
            PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
            TranslateMessage(&m);
            DispatchMessageW(&m);
            if (!IsWindow(h)) return false;
        }
        const DWORD now = GetTickCount();
        // The signed difference stays right when the tick count wraps: until = 5 and now =
        // 0xFFFFFFFB still leave 10 ms.
        if (static_cast<int32_t>(until - now) <= 0) return IsWindow(h) != 0;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
        if (!IsWindow(h)) return false;
    }
}

void addMouseMethods(rt::ClassBuilder& b) {
    using namespace twbrowse_mouse_local;
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("MouseMove", mMouseMove);
    b.method("MouseLeave", mMouseLeave).method("LDblClick", mLDblClick).method("VertLine", mVertLine);
}

}  // namespace win::wbrowse

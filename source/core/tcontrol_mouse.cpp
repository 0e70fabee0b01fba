// TControl's mouse: design mode (a control moved or resized on a grid with the mouse, with
// eight resize handles) and drag and drop between windows.
#include <windows.h>

#include <cstdlib>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/base/winmsg.h"
#include "source/core/corestate.h"
#include "source/core/messageloop.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/base/windowtable.h"

namespace win {

namespace {
namespace tcontrol_mouse_local {

// The distance must be exceeded, so 5 pixels is still a click and 6 starts a drag.
constexpr int kDragThreshold = 5;
constexpr int kDotCount = 8;

// A position read from a mouse message: 32768 and above stand for negative values.
int64_t signedPos(const Value& v) {
    // Message positions are 16-bit, and a captured mouse can be left of or above the control.
    // 65533 becomes -3, while 32767 stays as it is.
    int64_t n = v.asInt64();
    return n >= 32768 ? n - 65536 : n;
}

// Rounds down to a multiple of the step, also below zero, where plain division would round towards
// zero. With a step of 8, 13 gives 8 and -3 gives -8. A step of zero or less counts as 1, which
// avoids a division by zero.
int snap(int64_t v, int step) {
    int64_t s = step > 0 ? step : 1;
    return static_cast<int>(v >= 0 ? v / s * s : -((-v + s - 1) / s) * s);
}

bool designMode(const Value& s) { return getData(s, ControlData::lDrag).asLogical(); }

RECT rectInParent(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The XOR frame of a design drag: the control's rectangle moved by (dx, dy), or with the
// handle's edge or corner following the point.
void drawFrame(HWND h, int dy, int dx, int y, int x, int64_t handle) {
    // The window itself stays put until the drag ends, so its rectangle is a fixed base for each
    // drawing. Handle 0 uses only dx and dy; the other handles use only the point x, y.
    RECT r = rectInParent(h);
    if (handle == 0) {
        OffsetRect(&r, dx, dy);
    } else {
        POINT p{x, y};
        MapWindowPoints(h, GetParent(h), &p, 1);
        // Handles count clockwise from the top-left corner: 1, 3, 5 and 7 are corners and move two
        // edges, while 2, 4, 6 and 8 are sides and move one.
        if (handle == 1 || handle == 7 || handle == 8) r.left = p.x;
        if (handle == 3 || handle == 4 || handle == 5) r.right = p.x;
        if (handle == 1 || handle == 2 || handle == 3) r.top = p.y;
        if (handle == 5 || handle == 6 || handle == 7) r.bottom = p.y;
    }
    gdi::WindowContext dc(GetParent(h));
    int oldRop = SetROP2(dc, R2_XORPEN);
    HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    // FrameRect draws a border one unit wide, so a second pass one pixel further in makes it two.
    for (int i = 0; i < 2; ++i) {
        FrameRect(dc, &r, grey);
        InflateRect(&r, -1, -1);
    }
    SetROP2(dc, oldRop);
}

Value& dots() { return coreState().designDots; }

// In design mode a press starts a move and never reaches the parent class. Otherwise the raw
// position is kept as the starting point for the drag threshold in mMouseMove, and the press is
// passed on.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    int64_t row = signedPos(f.arg(1)), col = signedPos(f.arg(2));
    if (designMode(s)) {
        CoreState& st = coreState();
        sel::HideDots(s);
        SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
        // The snapped press point is the origin that later moves are measured from. It lives in
        // the shared core state, while the last position drawn is kept in the control's own data.
        st.designRow = snap(row, st.gridHeight);
        st.designCol = snap(col, st.gridWidth);
        setData(s, ControlData::nLastRow, num(st.designRow));
        setData(s, ControlData::nLastCol, num(st.designCol));
        drawFrame(h, 0, 0, st.designRow, st.designCol, getData(s, ControlData::nMResize).asInt64());
        SetCapture(h);
        setData(s, ControlData::lCaptured, Value::logical(true));
        return num(0);
    }
    setData(s, ControlData::lMouseDown, Value::logical(true));
    setData(s, ControlData::nLastRow, num(row));
    setData(s, ControlData::nLastCol, num(col));
    std::span<const Value> args = allArgs(f);
    return sel::LButtonDown.sendSuper(s, f.methodClass, args);
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    int64_t row = signedPos(f.arg(1)), col = signedPos(f.arg(2));
    CoreState& st = coreState();
    if (designMode(s) && getData(s, ControlData::lCaptured).asLogical()) {
        // Both positions are snapped before they are compared, so nothing is redrawn until the
        // pointer enters another grid cell. With a grid height of 8, a press at row 13 gives
        // origin 8, and a move to row 30 gives 24, an offset of 16.
        int r = snap(row, st.gridHeight), c = snap(col, st.gridWidth);
        int lastRow = static_cast<int>(getData(s, ControlData::nLastRow).asInt64()),
            lastCol = static_cast<int>(getData(s, ControlData::nLastCol).asInt64());
        if (r != lastRow || c != lastCol) {
            int64_t handle = getData(s, ControlData::nMResize).asInt64();
            // The first call covers the stored last position and the second the new one. The
            // stored values may be replaced only after both calls.
            drawFrame(h, lastRow - st.designRow, lastCol - st.designCol, lastRow, lastCol, handle);
            drawFrame(h, r - st.designRow, c - st.designCol, r, c, handle);
            setData(s, ControlData::nLastRow, num(r));
            setData(s, ControlData::nLastCol, num(c));
        }
        return num(0);
    }
    bool leftDown = (f.arg(3).asInt64() & MK_LBUTTON) != 0;
    // Drag and drop needs a drag cursor object, the left button held and a press that began on
    // this control. A button already down when the pointer arrives does not count.
    if (getData(s, WindowData::oDragCursor).isObject() && leftDown && getData(s, ControlData::lMouseDown).asLogical()) {
        bool beyond = std::llabs(row - getData(s, ControlData::nLastRow).asInt64()) > kDragThreshold ||
                      std::llabs(col - getData(s, ControlData::nLastCol).asInt64()) > kDragThreshold;
        // The shared dragging flag is set before DragBegin is sent, so that message goes out once
        // per drag. Until the threshold is passed, moves fall through to the parent class.
        if (!st.dragging && beyond) {
            st.dragging = true;
            sel::DragBegin(s, {num(row), num(col), f.arg(3)});
        }
        if (st.dragging) {
            evalIfBlock(s, WindowData::bMMoved, {num(row), num(col), f.arg(3), Value::logical(true)});
            POINT p{static_cast<LONG>(col), static_cast<LONG>(row)};
            ClientToScreen(h, &p);
            HWND under = WindowFromPoint(p);
            Value target = objectFromHwnd(under);
            // A window accepts the drop if it is the source itself or its object has a bDropOver
            // block. If it does not, or the drag cursor has no handle, the "no" cursor is shown.
            bool accepts = under == h || isBlockData(target, WindowData::bDropOver);
            Value cursor = sendIf(getData(s, WindowData::oDragCursor), sel::hCursor);
            SetCursor(accepts && cursor.asInt64() ? toHandle<HCURSOR>(cursor) : LoadCursorW(nullptr, IDC_NO));
            return num(0);
        }
    }
    std::span<const Value> args = allArgs(f);
    return sel::MouseMove.sendSuper(s, f.methodClass, args);
}

// A design drag ends: the control moves by the snapped distance or resizes by its handle.
void finishDesignDrag(const Value& s, int64_t row, int64_t col) {
    CoreState& st = coreState();
    HWND h = windowOf(s);
    // The release point is snapped against the same grid as the origin, so the control moves by
    // whole grid steps.
    int r = snap(row, st.gridHeight), c = snap(col, st.gridWidth);
    int64_t handle = getData(s, ControlData::nMResize).asInt64();
    int lastRow = static_cast<int>(getData(s, ControlData::nLastRow).asInt64()),
        lastCol = static_cast<int>(getData(s, ControlData::nLastCol).asInt64());
    drawFrame(h, lastRow - st.designRow, lastCol - st.designCol, lastRow, lastCol, handle);
    ReleaseCapture();
    setData(s, ControlData::lCaptured, Value::logical(false));
    RECT rc = rectInParent(h);
    if (handle == 0) {
        OffsetRect(&rc, c - st.designCol, r - st.designRow);
    } else {
        // The pointer is in the control's client coordinates but the rectangle is in the parent's,
        // so the point is mapped before it replaces an edge.
        POINT p{c, r};
        MapWindowPoints(h, GetParent(h), &p, 1);
        if (handle == 1 || handle == 7 || handle == 8) rc.left = p.x;
        if (handle == 3 || handle == 4 || handle == 5) rc.right = p.x;
        if (handle == 1 || handle == 2 || handle == 3) rc.top = p.y;
        if (handle == 5 || handle == 6 || handle == 7) rc.bottom = p.y;
        // Back to 0, so that the next press on the control moves it instead of resizing it.
        setData(s, ControlData::nMResize, num(0));
    }
    MoveWindow(h, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    setRectData(s, rc.top, rc.left, rc.bottom - 1, rc.right - 1);
    Value parent = getData(s, WindowData::oWnd);
    // Above 1 means the control sits in one of its parent's docking slots, so the parent is asked
    // to lay out again after the change.
    if (parent.isObject() && sel::nAlign(s).asInt64() > 1) sel::ReSize(parent);
    sel::ShowDots(s);
    SetFocus(h);
}

// A release has three outcomes: it ends a design drag, drops a drag on the window under the
// pointer, or goes on to the parent class.
Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    int64_t row = signedPos(f.arg(1)), col = signedPos(f.arg(2));
    setData(s, ControlData::lMouseDown, Value::logical(false));
    if (designMode(s) && getData(s, ControlData::lCaptured).asLogical()) {
        finishDesignDrag(s, row, col);
        return num(0);
    }
    CoreState& st = coreState();
    if (st.dragging) {
        // The drag state and the capture are cleared before the drop is sent. SendMessageW waits
        // for the receiver, which would otherwise run with the drag still on.
        st.dragging = false;
        ReleaseCapture();
        setData(s, ControlData::lCaptured, Value::logical(false));
        POINT p{static_cast<LONG>(col), static_cast<LONG>(row)};
        ClientToScreen(h, &p);
        HWND under = WindowFromPoint(p);
        // Row goes in the low word and column in the high word, both relative to this control's
        // client area and not to the receiver's. The key flags travel in wParam.
        SendMessageW(under, kMsgDropOver, static_cast<WPARAM>(f.arg(3).asInt64()),
                     static_cast<LPARAM>(MAKELONG(static_cast<WORD>(row), static_cast<WORD>(col))));
        return num(0);
    }
    std::span<const Value> args = allArgs(f);
    return sel::LButtonUp.sendSuper(s, f.methodClass, args);
}

Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    if (!designMode(s)) {
        std::span<const Value> args = allArgs(f);
        return sel::LDblClick.sendSuper(s, f.methodClass, args);
    }
    evalIfBlock(s, WindowData::bLDblClick, {f.arg(1), f.arg(2), f.arg(3), s});
    // A design drag may still hold the capture here, so it is finished at the double-click
    // position.
    if (getData(s, ControlData::lCaptured).asLogical()) finishDesignDrag(s, signedPos(f.arg(1)), signedPos(f.arg(2)));
    return num(0);
}

// The capture is what keeps moves and the release coming once the pointer leaves the control. It
// is taken before bDragBegin runs, and lCaptured records it.
Value mDragBegin(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, ControlData::lCaptured).asLogical()) {
        SetCapture(windowOf(s));
        setData(s, ControlData::lCaptured, Value::logical(true));
    }
    evalIfBlock(s, ControlData::bDragBegin, {f.arg(1), f.arg(2), f.arg(3), s});
    return Value();
}

// MResize(nHandle): a handle was pressed; the focused control resizes from that edge.
Value mMResize(Frame& f) {
    const Value& s = f.self();
    sel::HideDots(s);
    setData(s, ControlData::nMResize, f.arg(1));
    // The press arrived at the handle's own window, so the position is taken from the cursor and
    // converted to this control's client area.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(windowOf(s), &p);
    CoreState& st = coreState();
    st.designRow = snap(p.y, st.gridHeight);
    st.designCol = snap(p.x, st.gridWidth);
    setData(s, ControlData::nLastRow, num(st.designRow));
    setData(s, ControlData::nLastCol, num(st.designCol));
    // Moving the capture from the handle to this control lets mMouseMove and mLButtonUp carry on
    // the resize.
    SetCapture(windowOf(s));
    setData(s, ControlData::lCaptured, Value::logical(true));
    return Value();
}

// The handles do not record which control they surround; the one with the focus is taken.
// finishDesignDrag sets that focus after each drag. If no focused object answers MResize, the
// press does nothing.
Value dotPress(int n) {
    Value focused = objectFromHwnd(GetFocus());
    if (focused.isObject() && sel::MResize.answeredBy(focused)) sel::MResize(focused, {num(n)});
    return num(0);
}

// A method table entry receives only the Frame, so the handle number is fixed at compile time,
// with one function per handle.
template <int N>
Value dotPressN(Frame&) {
    return dotPress(N);
}

const rt::NativeFn kDotPress[kDotCount] = {dotPressN<1>, dotPressN<2>, dotPressN<3>, dotPressN<4>,
                                           dotPressN<5>, dotPressN<6>, dotPressN<7>, dotPressN<8>};

// The eight handles around a control, clockwise from the top-left corner.
void placeDots(HWND h) {
    rt::ArrayData* a = dots().arr();
    if (!a) return;
    RECT r = rectInParent(h);
    // Both arrays follow the handle numbers, so entry 0 is handle 1. For a control from left 100
    // to right 200, the 5-pixel dots start at 98, 148 or 197, which makes them straddle the
    // border.
    int xs[] = {r.left - 2, (r.left + r.right) / 2 - 2, r.right - 3, r.right - 3, r.right - 3, (r.left + r.right) / 2 - 2, r.left - 2, r.left - 2};
    int ys[] = {r.top - 2, r.top - 2, r.top - 2, (r.top + r.bottom) / 2 - 2, r.bottom - 3, r.bottom - 3, r.bottom - 3, (r.top + r.bottom) / 2 - 2};
    for (int i = 0; i < kDotCount && static_cast<size_t>(i) < a->size(); ++i)
        SetWindowPos(windowOf(a->items[static_cast<size_t>(i)]), HWND_TOP, xs[i], ys[i], 5, 5, SWP_NOACTIVATE);
}

// Aligns the control's top-left corner to the grid at its present size, then creates the handles
// if there are none yet. One set of eight is shared by the controls.
Value mCheckDots(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    CoreState& st = coreState();
    RECT r = rectInParent(h);
    MoveWindow(h, snap(r.left, st.gridWidth), snap(r.top, st.gridHeight), r.right - r.left, r.bottom - r.top, TRUE);
    if (dots().isArray()) return Value();
    static const LPCWSTR kCursors[kDotCount] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE,
                                                IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
    Value list = Value::array();
    for (int i = 0; i < kDotCount; ++i) {
        // Each handle gets a class of its own because its LButtonDown method carries its number.
        rt::ClassBuilder b("TDesignDot" + std::to_string(i + 1), {"TWindow"});
        b.method("LButtonDown", kDotPress[i]);
        const rt::ClassDef* cls = b.build();
        Value dot = rt::newObject(cls);
        setData(dot, WindowData::oWnd, getData(s, WindowData::oWnd));
        setData(dot, WindowData::nStyle, num(WS_CHILD | WS_CLIPSIBLINGS));
        setData(dot, WindowData::nClrPane, num(0));
        setData(dot, WindowData::nRight, num(4));
        setData(dot, WindowData::nBottom, num(4));
        sel::Register(dot);
        sel::Create(dot);
        // SetClassLongPtrW changes the window class rather than a single window, and works only
        // once Create has made the window.
        SetClassLongPtrW(windowOf(dot), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, kCursors[i])));
        SetClassLongPtrW(windowOf(dot), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(BLACK_BRUSH)));
        list.arr()->items.push_back(dot);
    }
    // Stored only when the list is complete, since an existing array makes later calls skip the
    // creation.
    dots() = list;
    return Value();
}

Value mShowDots(Frame& f) {
    const Value& s = f.self();
    sel::CheckDots(s);
    rt::ArrayData* a = dots().arr();
    if (!a) return Value();
    HWND parent = GetParent(windowOf(s));
    // The shared handles may still belong to another control's parent. They must change parent
    // before placeDots, whose coordinates are relative to the parent of the control.
    for (const Value& d : a->items)
        if (GetParent(windowOf(d)) != parent) SetParent(windowOf(d), parent);
    placeDots(windowOf(s));
    // SW_SHOWNA shows the handles without activating them, so the focus that dotPress relies on
    // stays where it is.
    for (const Value& d : a->items) ShowWindow(windowOf(d), SW_SHOWNA);
    return Value();
}

Value mHideDots(Frame&) {
    if (rt::ArrayData* a = dots().arr())
        for (const Value& d : a->items) ShowWindow(windowOf(d), SW_HIDE);
    sysRefresh();
    return Value();
}

}  // namespace tcontrol_mouse_local
}  // namespace

// CheckDots, ShowDots, HideDots, MResize and DragBegin are registered as methods because the code
// above calls them as messages to the object.
void addControlMouseMethods(rt::ClassBuilder& b) {
    using namespace tcontrol_mouse_local;
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("MouseMove", mMouseMove);
    b.method("LDblClick", mLDblClick).method("DragBegin", mDragBegin).method("MResize", mMResize);
    b.method("CheckDots", mCheckDots).method("ShowDots", mShowDots).method("HideDots", mHideDots);
}

}  // namespace win

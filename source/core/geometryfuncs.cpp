// Window geometry: MOVEWINDOW, SETWINDOWPOS, WNDSETSIZE, WNDWIDTH, WNDHEIGHT, WNDTOP, WNDLEFT and
// SETWINDOWORG. Row first, then column: x is always the column.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/base/gdiargs.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::boolOr;
using rt::lib::intOr;

namespace {

using args::arg;

RECT windowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// The window's top-left corner, in its parent's client coordinates for a child.
POINT topLeft(HWND h) {
    RECT r = windowRect(h);
    POINT p{r.left, r.top};
    if (HWND parent = GetParent(h); parent && (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &p);
    return p;
}

// MOVEWINDOW(hWnd, nTop, nLeft, nWidth, nHeight, lRepaint): nWidth 0 keeps the size.
Value fnMoveWindow(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    if (!IsWindow(h)) return Value::logical(false);
    int width = arg(f, 4), height = arg(f, 5);
    if (width == 0) {
        RECT r = windowRect(h);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    return Value::logical(MoveWindow(h, arg(f, 3), arg(f, 2), width, height, boolOr(f, 6, true)) != 0);
}

// SETWINDOWPOS(hWnd, hWndAfter, nRow, nCol, nWidth, nHeight, nFlags)
Value fnSetWindowPos(Frame& f) {
    return Value::logical(SetWindowPos(toHwnd(f.arg(1)), toHwnd(f.arg(2)), arg(f, 4), arg(f, 3), arg(f, 5), arg(f, 6),
                                       static_cast<UINT>(intOr(f, 7, 0))) != 0);
}

// Resizes keeping the position; a width or height of 0 keeps that dimension.
bool resize(HWND h, int width, int height, bool repaint) {
    RECT r = windowRect(h);
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(h, nullptr, 0, 0, width ? width : r.right - r.left, height ? height : r.bottom - r.top, flags) != 0;
}

Value fnWndSetSize(Frame& f) {
    return Value::logical(resize(toHwnd(f.arg(1)), arg(f, 2), arg(f, 3), boolOr(f, 4, true)));
}

LONG width(const RECT& r) { return r.right - r.left; }
LONG height(const RECT& r) { return r.bottom - r.top; }

// WNDWIDTH / WNDHEIGHT(hWnd, nNew): the size; with nNew, resized to it, the other size kept.
template <LONG (*Size)(const RECT&), bool Width>
Value wndSize(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    if (f.count() >= 2 && f.arg(2).isNumber()) resize(h, Width ? arg(f, 2) : 0, Width ? 0 : arg(f, 2), true);
    return Value::integer(Size(windowRect(h)));
}

// WNDTOP / WNDLEFT(hWnd, nNew): the position in the parent's client area; with nNew, moved there.
template <LONG POINT::*Axis>
Value wndPosition(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    POINT p = topLeft(h);
    if (f.count() >= 2 && f.arg(2).isNumber()) {
        p.*Axis = arg(f, 2);
        SetWindowPos(h, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return Value::integer(p.*Axis);
}

// SETWINDOWORG(hDC, nX, nY): the previous origin {x, y}.
Value fnSetWindowOrg(Frame& f) {
    POINT old{};
    SetWindowOrgEx(toHandle<HDC>(f.arg(1)), arg(f, 2), arg(f, 3), &old);
    return Value::array({Value::integer(old.x), Value::integer(old.y)});
}

}  // namespace

void registerGeometryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MOVEWINDOW", fnMoveWindow}, {"SETWINDOWPOS", fnSetWindowPos}, {"WNDSETSIZE", fnWndSetSize},
        {"WNDWIDTH", wndSize<width, true>}, {"WNDHEIGHT", wndSize<height, false>}, {"WNDTOP", wndPosition<&POINT::y>},
        {"WNDLEFT", wndPosition<&POINT::x>},
        {"SETWINDOWORG", fnSetWindowOrg},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

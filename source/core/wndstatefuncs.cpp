// Window state and structure: SHOWWINDOW, DESTROYWINDOW, ENABLEWINDOW, the IS... tests,
// parents, FINDWINDOW, the window and class longs (pointer-sized), DEFWINDOWPROC and friends.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;

namespace {

// Puts Win32 window calls behind names a program can call. Each function reads its arguments from
// the Frame by position, counting from 1, makes the call and turns the answer into a Value. No
// state is kept here; the windows themselves hold it. Some functions test the handle with
// isWindowArg first and answer false for a dead one, while the others hand it straight to Win32.
// registerWindowStateFunctions ties the names to the functions.
bool isWindowArg(const Frame& f) { return IsWindow(hwndArg(f)) != 0; }

Value fnShowWindow(Frame& f) {
    if (!isWindowArg(f)) return Value::logical(false);
    // ShowWindow answers whether the window was visible before, not whether the call worked, so
    // false can also mean a hidden window was just shown.
    return logicalOf(ShowWindow(hwndArg(f), static_cast<int>(intOr(f, 2, SW_SHOWNORMAL))));
}

Value fnSetForegroundWindow(Frame& f) { return logicalOf(isWindowArg(f) && SetForegroundWindow(hwndArg(f))); }
// For a popup window GetParent answers the owner rather than a parent.
Value fnGetParent(Frame& f) { return handleValue(GetParent(hwndArg(f))); }
// The answer is the former parent. SetParent leaves WS_CHILD and WS_POPUP as they were, so a
// caller that changes the kind of window must set the styles too.
Value fnSetParent(Frame& f) { return handleValue(SetParent(hwndArg(f), hwndArg(f, 2))); }
// DestroyWindow sends its messages before it returns, so window procedures run inside this call.
// It fails for a window that another thread created.
Value fnDestroyWindow(Frame& f) { return logicalOf(isWindowArg(f) && DestroyWindow(hwndArg(f))); }
// CloseWindow minimizes the window; it does not destroy it.
Value fnCloseWindow(Frame& f) { return logicalOf(CloseWindow(hwndArg(f))); }
// True needs the window and its ancestors to have the visible style; a window merely covered by
// others still counts as visible.
Value fnIsWindowVisible(Frame& f) { return logicalOf(IsWindowVisible(hwndArg(f))); }
Value fnIsWindowEnabled(Frame& f) { return logicalOf(IsWindowEnabled(hwndArg(f))); }
Value fnIsIconic(Frame& f) { return logicalOf(IsIconic(hwndArg(f))); }
Value fnIsZoomed(Frame& f) { return logicalOf(IsZoomed(hwndArg(f))); }
// True for a descendant at any depth, not just a direct child.
Value fnIsChild(Frame& f) { return logicalOf(IsChild(hwndArg(f), hwndArg(f, 2))); }

// ENABLEWINDOW(hWnd, lEnable): EnableWindow's answer (true when the window was disabled).
Value fnEnableWindow(Frame& f) {
    if (!isWindowArg(f)) return Value::logical(false);
    return logicalOf(EnableWindow(hwndArg(f), rt::lib::boolOr(f, 2, true)));
}

Value fnBringWindowToTop(Frame& f) { return logicalOf(BringWindowToTop(hwndArg(f))); }

// FINDWINDOW(cClass, cTitle): an argument that is not text is passed as none.
Value fnFindWindow(Frame& f) {
    std::wstring cls = f.arg(1).isString() ? wideFromAnsi(f.arg(1).str()) : std::wstring();
    std::wstring title = f.arg(2).isString() ? wideFromAnsi(f.arg(2).str()) : std::wstring();
    // nullptr matches any class or title, so the pointer is chosen by the argument's type. The
    // strings are locals because their buffers must live until the call returns.
    return handleValue(FindWindowW(f.arg(1).isString() ? cls.c_str() : nullptr, f.arg(2).isString() ? title.c_str() : nullptr));
}

Value fnWindowFromPoint(Frame& f) {
    // Screen coordinates, x before y, unlike ISOVERWND, which takes the row first.
    POINT p{static_cast<LONG>(intOr(f, 1, 0)), static_cast<LONG>(intOr(f, 2, 0))};
    return handleValue(WindowFromPoint(p));
}

// Negative indexes select the system's own fields, and those from 0 up are byte offsets into the
// extra window or class memory.
int index(const Frame& f) { return static_cast<int>(intOr(f, 2, 0)); }
LONG_PTR longValue(const Frame& f) { return static_cast<LONG_PTR>(f.arg(3).asHandle()); }

// The window and class longs are pointer-sized: procedures, instances and user data travel whole.
Value fnGetWindowLong(Frame& f) { return Value::integer(GetWindowLongPtrW(hwndArg(f), index(f))); }
// Answers the previous value. When a procedure is replaced, that value is what CALLWINDOWPROC
// needs to reach the old one, and it may be a special handle that cannot be called directly.
Value fnSetWindowLong(Frame& f) { return Value::integer(SetWindowLongPtrW(hwndArg(f), index(f), longValue(f))); }
Value fnGetClassLong(Frame& f) { return Value::integer(static_cast<int64_t>(GetClassLongPtrW(hwndArg(f), index(f)))); }
Value fnSetClassLong(Frame& f) {
    // Class fields are shared, so a change here reaches beyond the one window given. The previous
    // value is unsigned, hence the cast.
    return Value::integer(static_cast<int64_t>(SetClassLongPtrW(hwndArg(f), index(f), longValue(f))));
}

UINT message(const Frame& f, int i) { return static_cast<UINT>(intOr(f, i, 0)); }
WPARAM wparam(const Frame& f, int i) { return static_cast<WPARAM>(f.arg(i).asHandle()); }
LPARAM lparam(const Frame& f, int i) { return static_cast<LPARAM>(f.arg(i).asHandle()); }

Value fnDefWindowProc(Frame& f) {
    // The wide version is called, so a message whose lParam points to text must point to UTF-16.
    return Value::integer(DefWindowProcW(hwndArg(f), message(f, 2), wparam(f, 3), lparam(f, 4)));
}

// CALLWINDOWPROC(nProc, hWnd, nMsg, nWParam, nLParam); 0 for no procedure.
Value fnCallWindowProc(Frame& f) {
    auto proc = toHandle<WNDPROC>(f.arg(1));
    if (!proc) return Value::integer(0);
    return Value::integer(CallWindowProcW(proc, hwndArg(f, 2), message(f, 3), wparam(f, 4), lparam(f, 5)));
}

Value fnWndHasScrolls(Frame& f) {
    // Tests the window's own scroll bar styles; separate scroll bar controls do not count. A
    // failed lookup gives 0 and so false.
    return Value::logical((GetWindowLongPtrW(hwndArg(f), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0);
}

// ISOVERWND(hWnd, nRow, nCol): the client point lies in the client rectangle.
Value fnIsOverWnd(Frame& f) {
    RECT r{};
    if (!GetClientRect(hwndArg(f), &r)) return Value::logical(false);
    // POINT wants x first, so the column (argument 3) comes before the row (argument 2).
    POINT p{static_cast<LONG>(intOr(f, 3, 0)), static_cast<LONG>(intOr(f, 2, 0))};
    // PtInRect leaves out the right and bottom edges: in a client area 100 wide and 50 high, row
    // 49, column 99 is inside and row 50 is not.
    return logicalOf(PtInRect(&r, p));
}

}  // namespace

void registerWindowStateFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SHOWWINDOW", fnShowWindow}, {"SETFOREGROUNDWINDOW", fnSetForegroundWindow}, {"GETPARENT", fnGetParent},
        {"SETPARENT", fnSetParent}, {"DESTROYWINDOW", fnDestroyWindow}, {"CLOSEWINDOW", fnCloseWindow},
        {"ISWINDOWVISIBLE", fnIsWindowVisible}, {"ISWINDOWENABLED", fnIsWindowEnabled}, {"ISICONIC", fnIsIconic},
        {"ISZOOMED", fnIsZoomed}, {"ISCHILD", fnIsChild}, {"ENABLEWINDOW", fnEnableWindow},
        {"BRINGWINDOWTOTOP", fnBringWindowToTop}, {"FINDWINDOW", fnFindWindow}, {"WINDOWFROMPOINT", fnWindowFromPoint},
        {"GETWINDOWLONG", fnGetWindowLong}, {"SETWINDOWLONG", fnSetWindowLong}, {"GETCLASSLONG", fnGetClassLong},
        {"SETCLASSLONG", fnSetClassLong}, {"DEFWINDOWPROC", fnDefWindowProc}, {"CALLWINDOWPROC", fnCallWindowProc},
        {"WNDHASSCROLLS", fnWndHasScrolls}, {"ISOVERWND", fnIsOverWnd},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

// Window state and structure: SHOWWINDOW, DESTROYWINDOW, ENABLEWINDOW, the IS... tests,
// parents, FINDWINDOW, the window and class longs (pointer-sized), DEFWINDOWPROC and friends.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/wincore.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;

namespace {

// Script calls for windows pass through here to user32: small helpers turn frame arguments into
// handles, indexes and message parameters, one Windows function does the work, and its answer
// returns as a logical, number or handle. Showing, activating, enabling and destroying first test
// the handle with IsWindow and answer false without acting when it fails. The other calls leave a
// bad handle to Windows. No state is kept between calls.
HWND window(const Frame& f, int i = 1) { return toHwnd(f.arg(i)); }
bool isWindowArg(const Frame& f) { return IsWindow(window(f)) != 0; }
// BOOL is an int, so any non-zero answer counts as true.
Value logical(BOOL b) { return Value::logical(b != 0); }

Value fnShowWindow(Frame& f) {
    if (!isWindowArg(f)) return Value::logical(false);
    // ShowWindow tells whether the window was visible before, not whether it succeeded: showing a
    // hidden window answers false.
    return logical(ShowWindow(window(f), static_cast<int>(intOr(f, 2, SW_SHOWNORMAL))));
}

Value fnSetForegroundWindow(Frame& f) { return logical(isWindowArg(f) && SetForegroundWindow(window(f))); }
// For a top-level popup Windows answers the owner rather than a parent.
Value fnGetParent(Frame& f) { return handleValue(GetParent(window(f))); }
// Answers the previous parent; a null second handle makes the desktop the new one.
Value fnSetParent(Frame& f) { return handleValue(SetParent(window(f), window(f, 2))); }
// Windows destroys a window only from the thread that created it; from another thread this answers
// false.
Value fnDestroyWindow(Frame& f) { return logical(isWindowArg(f) && DestroyWindow(window(f))); }
// CloseWindow minimizes the window; it does not destroy it.
Value fnCloseWindow(Frame& f) { return logical(CloseWindow(window(f))); }
// Tests the visible style of the window and its ancestors, so a window wholly covered by others
// still answers true.
Value fnIsWindowVisible(Frame& f) { return logical(IsWindowVisible(window(f))); }
Value fnIsWindowEnabled(Frame& f) { return logical(IsWindowEnabled(window(f))); }
Value fnIsIconic(Frame& f) { return logical(IsIconic(window(f))); }
Value fnIsZoomed(Frame& f) { return logical(IsZoomed(window(f))); }
// The first argument is the ancestor, the second the window tested; grandchildren count too.
Value fnIsChild(Frame& f) { return logical(IsChild(window(f), window(f, 2))); }

// ENABLEWINDOW(hWnd, lEnable): EnableWindow's answer (true when the window was disabled).
Value fnEnableWindow(Frame& f) {
    if (!isWindowArg(f)) return Value::logical(false);
    return logical(EnableWindow(window(f), rt::lib::boolOr(f, 2, true)));
}

Value fnBringWindowToTop(Frame& f) { return logical(BringWindowToTop(window(f))); }

// FINDWINDOW(cClass, cTitle): an argument that is not text is passed as none.
Value fnFindWindow(Frame& f) {
    std::wstring cls = f.arg(1).isString() ? wideFromAnsi(f.arg(1).str()) : std::wstring();
    std::wstring title = f.arg(2).isString() ? wideFromAnsi(f.arg(2).str()) : std::wstring();
    // A null pointer matches any class or any title. The two local strings keep the text alive
    // during the call.
    return handleValue(FindWindowW(f.arg(1).isString() ? cls.c_str() : nullptr, f.arg(2).isString() ? title.c_str() : nullptr));
}

Value fnWindowFromPoint(Frame& f) {
    // Screen coordinates with x first, unlike ISOVERWND, which takes the row first.
    POINT p{static_cast<LONG>(intOr(f, 1, 0)), static_cast<LONG>(intOr(f, 2, 0))};
    return handleValue(WindowFromPoint(p));
}

int index(const Frame& f) { return static_cast<int>(intOr(f, 2, 0)); }
LONG_PTR longValue(const Frame& f) { return static_cast<LONG_PTR>(f.arg(3).asHandle()); }

// The window and class longs are pointer-sized: procedures, instances and user data travel whole.
Value fnGetWindowLong(Frame& f) { return Value::integer(GetWindowLongPtrW(window(f), index(f))); }
// Answers the previous value, so 0 can mean either a failure or that the old value was 0.
Value fnSetWindowLong(Frame& f) { return Value::integer(SetWindowLongPtrW(window(f), index(f), longValue(f))); }
// The unsigned answer becomes signed: a value with its top bit set shows as a negative number.
Value fnGetClassLong(Frame& f) { return Value::integer(static_cast<int64_t>(GetClassLongPtrW(window(f), index(f)))); }
// The change reaches the class, and so the other windows that share it.
Value fnSetClassLong(Frame& f) {
    return Value::integer(static_cast<int64_t>(SetClassLongPtrW(window(f), index(f), longValue(f))));
}

// The position is a parameter because the procedure in front moves CALLWINDOWPROC's message to
// argument 3, while DEFWINDOWPROC has it at 2.
UINT message(const Frame& f, int i) { return static_cast<UINT>(intOr(f, i, 0)); }
WPARAM wparam(const Frame& f, int i) { return static_cast<WPARAM>(f.arg(i).asHandle()); }
LPARAM lparam(const Frame& f, int i) { return static_cast<LPARAM>(f.arg(i).asHandle()); }

Value fnDefWindowProc(Frame& f) {
    return Value::integer(DefWindowProcW(window(f), message(f, 2), wparam(f, 3), lparam(f, 4)));
}

// CALLWINDOWPROC(nProc, hWnd, nMsg, nWParam, nLParam); 0 for no procedure.
Value fnCallWindowProc(Frame& f) {
    auto proc = toHandle<WNDPROC>(f.arg(1));
    if (!proc) return Value::integer(0);
    // A value read by GETWINDOWLONG may be a special handle instead of a real address, which only
    // CallWindowProc can resolve; calling proc directly would then crash.
    return Value::integer(CallWindowProcW(proc, window(f, 2), message(f, 3), wparam(f, 4), lparam(f, 5)));
}

Value fnWndHasScrolls(Frame& f) {
    // Either style bit is enough: a window with only a vertical bar has 0x200000, and masked with
    // 0x300000 that is not zero.
    return Value::logical((GetWindowLongPtrW(window(f), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0);
}

// ISOVERWND(hWnd, nRow, nCol): the client point lies in the client rectangle.
Value fnIsOverWnd(Frame& f) {
    RECT r{};
    if (!GetClientRect(window(f), &r)) return Value::logical(false);
    // The row is y and the column x, hence argument 3 before argument 2.
    POINT p{static_cast<LONG>(intOr(f, 3, 0)), static_cast<LONG>(intOr(f, 2, 0))};
    // PtInRect leaves out the right and bottom edges: in a client area 100 wide and 50 high, row
    // 49, column 99 is inside, but row 50 or column 100 is not.
    return logical(PtInRect(&r, p));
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

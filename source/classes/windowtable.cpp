// Window table, default window and the window core's switches callable by name.
#include "source/classes/windowtable.h"

#include "runtime/runtime.h"
#include "source/classes/prelude.h"
#include "source/classes/winstate.h"
#include "source/winapi/handles.h"

namespace win {

// Owns the single WinState, built on the first call, and maintains the table that links window
// handles to their objects. enterWindow puts an object into a slot, leaveWindow frees it, and
// objectFromHwnd searches the slots by handle. The functions registered at the end expose the
// table, the default window, the switches and the drop data to run-time code by name.
WinState& winState() {
    static WinState state;
    return state;
}

namespace {

// Matches the number 0 that leaveWindow writes, and any other value that is not an object.
bool isFree(const rt::Value& v) { return !v.isObject(); }

rt::Value fnOWndFromHwnd(rt::Frame& f) { return objectFromHwnd(toHwnd(f.arg(1))); }

// The state holds just the handle, so the result is nil when the application window has no entry
// in the table.
rt::Value fnWndMain(rt::Frame&) {
    HWND app = winState().appWindow;
    return app ? objectFromHwnd(app) : rt::Value();
}

// The table itself, as a run-time array the caller may read.
rt::Value fnGetAllWin(rt::Frame&) { return rt::Value::array(winState().windows); }

// Counts slots, not live windows: after three entries and one removal it still returns 3.
rt::Value fnNWindows(rt::Frame&) { return rt::Value::integer(static_cast<int64_t>(winState().windows.size())); }

rt::Value fnSetWndDefault(rt::Frame& f) {
    winState().defaultWindow = f.arg(1);
    return rt::Value();
}

rt::Value fnGetWndDefault(rt::Frame&) { return winState().defaultWindow; }

rt::Value fnSetBalloon(rt::Frame& f) { return switchArg(winState().balloon, f, false); }
rt::Value fnSetSkins(rt::Frame& f) { return switchArg(winState().skins, f, false); }
rt::Value fnSetAlpha(rt::Frame& f) { return switchArg(winState().alpha, f, true); }

rt::Value fnSetDropInfo(rt::Frame& f) {
    winState().dropInfo = f.arg(1);
    return rt::Value();
}

rt::Value fnGetDropInfo(rt::Frame&) {
    rt::Value v = winState().dropInfo;
    // Reading empties the slot, so a second call returns nil until SETDROPINFO stores something
    // again.
    winState().dropInfo = rt::Value();
    return v;
}

// READVAR(): the edit field (TGet) of the library that has the focus, else nil.
rt::Value fnReadVar(rt::Frame&) {
    HWND focus = GetFocus();
    for (const rt::Value& v : winState().windows)
        if (!isFree(v) && windowOf(v) == focus && rt::isKindOf(v, "TGET")) return v;
    return rt::Value();
}

// Accepts a window object, also one passed by reference, or a plain handle.
HWND hwndOfArg(const rt::Value& v) { return v.deref().isObject() ? windowOf(v) : toHwnd(v); }

std::wstring upperClassName(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    CharUpperW(buf);
    return buf;
}

// The chain of parents that WNDPARENTS compares (browses break it, dialogs and frames end it).
std::vector<HWND> parentChain(HWND h) {
    std::vector<HWND> chain;
    // The starting window is not part of its own chain, and a null handle gives an empty chain.
    for (HWND p = GetParent(h); p; p = GetParent(p)) {
        std::wstring cls = upperClassName(p);
        // Tested before the push, so a browse is left out along with everything above it.
        if (cls.find(L"BROWSE") != std::wstring::npos) break;
        chain.push_back(p);
        bool isChild = (GetWindowLongPtrW(p, GWL_STYLE) & WS_CHILD) != 0;
        // Tested after the push, so the dialog or frame that ends the chain is still included and
        // can be the shared parent.
        if (cls == L"#32770" || !isChild || cls == L"TMDICHILD" || cls == L"TWINDOW") break;
    }
    return chain;
}

// True when the two chains share a window: two buttons directly on one dialog both have that
// dialog in their chain. Empty chains give false.
rt::Value fnWndParents(rt::Frame& f) {
    std::vector<HWND> a = parentChain(hwndOfArg(f.arg(1))), b = parentChain(hwndOfArg(f.arg(2)));
    for (HWND h : a)
        for (HWND k : b)
            if (h == k) return rt::Value::logical(true);
    return rt::Value::logical(false);
}

}  // namespace

// Takes the first free slot before growing the table and returns its position from 1, so reusing
// index 1 returns 2.
int64_t enterWindow(const rt::Value& obj) {
    std::vector<rt::Value>& t = winState().windows;
    for (size_t i = 0; i < t.size(); ++i)
        if (isFree(t[i])) {
            t[i] = obj;
            return static_cast<int64_t>(i) + 1;
        }
    t.push_back(obj);
    return static_cast<int64_t>(t.size());
}

int64_t leaveWindow(HWND hWnd) {
    std::vector<rt::Value>& t = winState().windows;
    for (size_t i = 0; i < t.size(); ++i)
        if (!isFree(t[i]) && windowOf(t[i]) == hWnd) {
            // The slot is zeroed rather than erased, so the other windows keep their numbers.
            t[i] = rt::Value::integer(0);
            return static_cast<int64_t>(i) + 1;
        }
    // No slot held this handle; real positions start at 1.
    return 0;
}

rt::Value objectFromHwnd(HWND hWnd) {
    // Without this test a null handle would match an entered object whose own handle is null.
    if (!hWnd) return rt::Value();
    for (const rt::Value& v : winState().windows)
        if (!isFree(v) && windowOf(v) == hWnd) return v;
    return rt::Value();
}

void registerWindowTableFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineLibrary("OWNDFROMHWND", fnOWndFromHwnd);
    s.defineLibrary("WNDMAIN", fnWndMain);
    s.defineLibrary("GETALLWIN", fnGetAllWin);
    s.defineLibrary("NWINDOWS", fnNWindows);
    s.defineLibrary("SETWNDDEFAULT", fnSetWndDefault);
    // A second name for the same function as the line above.
    s.defineLibrary("_SETWNDDEFAUL", fnSetWndDefault);
    s.defineLibrary("GETWNDDEFAULT", fnGetWndDefault);
    s.defineLibrary("WNDPARENTS", fnWndParents);
    s.defineLibrary("SETBALLOON", fnSetBalloon);
    s.defineLibrary("SETSKINS", fnSetSkins);
    s.defineLibrary("SETALPHA", fnSetAlpha);
    s.defineLibrary("SETDROPINFO", fnSetDropInfo);
    s.defineLibrary("GETDROPINFO", fnGetDropInfo);
    s.defineLibrary("READVAR", fnReadVar);
}

}  // namespace win

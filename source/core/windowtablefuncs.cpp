// The window core's functions callable by name: the table of windows, the default window and the
// switches.
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/windowtable.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/core/core.h"
#include "source/core/windowfuncs.h"

namespace win {

namespace {

// Gives scripts access by name to state shared across the process: the window table in
// baseState(), and the application window, switches and drop information in coreState(). Most
// functions are thin; mainWindowObject, shareParent and takeDropInfo hold the work that C++
// callers use too. For WNDPARENTS, each argument, object or handle, becomes an HWND here before
// the two parent chains are compared. Drop information is handed over once: SETDROPINFO stores it
// and GETDROPINFO empties the store.
HWND hwndOfArg(const rt::Value& v) { return v.deref().isObject() ? windowOf(v) : toHwnd(v); }

// Upper case makes the comparisons in parentChain blind to case, so the literals there must be
// upper case. The zeroed buffer gives an empty name when the call fails.
std::wstring upperClassName(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    CharUpperW(buf);
    return buf;
}

// The chain of parents that WNDPARENTS compares (browses break it, dialogs and frames end it).
std::vector<HWND> parentChain(HWND h) {
    // The window itself is not in its chain. A browse is tested before the push and stays out; a
    // dialog or frame is tested after it and is the last entry. An edit on a panel in a dialog
    // gives {panel, dialog}.
    std::vector<HWND> chain;
    for (HWND p = GetParent(h); p; p = GetParent(p)) {
        std::wstring cls = upperClassName(p);
        if (cls.find(L"BROWSE") != std::wstring::npos) break;
        chain.push_back(p);
        // A dialog or an MDI child can carry WS_CHILD as well, so the style alone would not stop
        // the climb; hence the class names.
        bool isChild = (GetWindowLongPtrW(p, GWL_STYLE) & WS_CHILD) != 0;
        if (cls == L"#32770" || !isChild || cls == L"TMDICHILD" || cls == L"TWINDOW") break;
    }
    return chain;
}

rt::Value fnOWndFromHwnd(rt::Frame& f) { return objectFromHwnd(toHwnd(f.arg(1))); }

rt::Value fnWndMain(rt::Frame&) { return mainWindowObject(); }

// The table itself, as a run-time array the caller may read.
rt::Value fnGetAllWin(rt::Frame&) { return rt::Value::array(baseState().windows); }

// Counts table entries, including those that hold no object, which READVAR skips.
rt::Value fnNWindows(rt::Frame&) { return rt::Value::integer(static_cast<int64_t>(baseState().windows.size())); }

rt::Value fnSetWndDefault(rt::Frame& f) {
    defaultWindow() = f.arg(1);
    return rt::Value();
}

rt::Value fnGetWndDefault(rt::Frame&) { return defaultWindow(); }

rt::Value fnSetBalloon(rt::Frame& f) { return switchArg(coreState().balloon, f, false); }

rt::Value fnSetSkins(rt::Frame& f) { return switchArg(coreState().skins, f, false); }

rt::Value fnSetAlpha(rt::Frame& f) { return switchArg(coreState().alpha, f, true); }

rt::Value fnSetDropInfo(rt::Frame& f) {
    coreState().dropInfo = f.arg(1);
    return rt::Value();
}

rt::Value fnGetDropInfo(rt::Frame&) { return takeDropInfo(); }

// READVAR(): the edit field (TGet) of the library that has the focus, else nil.
rt::Value fnReadVar(rt::Frame&) {
    HWND focus = GetFocus();
    for (const rt::Value& v : baseState().windows)
        if (v.isObject() && windowOf(v) == focus && rt::isKindOf(v, "TGET")) return v;
    return rt::Value();
}

rt::Value fnWndParents(rt::Frame& f) { return rt::Value::logical(shareParent(hwndOfArg(f.arg(1)), hwndOfArg(f.arg(2)))); }

}  // namespace

rt::Value mainWindowObject() {
    HWND app = coreState().appWindow;
    return app ? objectFromHwnd(app) : rt::Value();
}

bool shareParent(HWND first, HWND second) {
    // Two controls of one dialog meet at that dialog. A window and its own parent need not meet,
    // since the parent's chain starts one level higher; an empty chain meets nothing.
    std::vector<HWND> a = parentChain(first), b = parentChain(second);
    for (HWND h : a)
        for (HWND k : b)
            if (h == k) return true;
    return false;
}

rt::Value takeDropInfo() {
    // Copied out before the store is cleared; a second call answers nil until SETDROPINFO stores
    // again.
    rt::Value v = coreState().dropInfo;
    coreState().dropInfo = rt::Value();
    return v;
}

void registerWindowTableFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"OWNDFROMHWND", fnOWndFromHwnd}, {"WNDMAIN", fnWndMain}, {"GETALLWIN", fnGetAllWin}, {"NWINDOWS", fnNWindows},
        {"SETWNDDEFAULT", fnSetWndDefault}, {"_SETWNDDEFAUL", fnSetWndDefault}, {"GETWNDDEFAULT", fnGetWndDefault},
        {"WNDPARENTS", fnWndParents}, {"SETBALLOON", fnSetBalloon}, {"SETSKINS", fnSetSkins}, {"SETALPHA", fnSetAlpha},
        {"SETDROPINFO", fnSetDropInfo}, {"GETDROPINFO", fnGetDropInfo}, {"READVAR", fnReadVar},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

// WINRUN, SYSREFRESH, SETWNDAPP, the modeless registry's functions, PEEKMESSAGE, WAITMESSAGE and
// POSTQUITMESSAGE.
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/messageloop.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/core/core.h"
#include "source/menus/menustate.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// These script-callable adapters unpack the frame's arguments, call the loop, the modeless
// registry or Win32, and wrap the result as a value. The application window, running flag and last
// key they report live in coreState(), which the loop itself updates.
Value fnSysRefresh(Frame&) { return Value::logical(sysRefresh()); }

Value fnSetWndApp(Frame& f) {
    // The first non-null window stays: later calls change nothing. runMessageLoop can still
    // replace it for its own duration and puts it back on exit.
    if (!coreState().appWindow) coreState().appWindow = toHwnd(f.arg(1));
    return Value();
}

Value fnGetWndApp(Frame&) { return handleValue(coreState().appWindow); }

Value fnLWRunning(Frame&) { return Value::logical(coreState().running); }

Value fnLastKey(Frame&) { return Value::integer(coreState().lastKey); }

Value fnRegDialog(Frame& f) { return Value::logical(registerDialog(toHwnd(f.arg(1)))); }

Value fnDeRegDialog(Frame& f) { return Value::logical(deregisterDialog(toHwnd(f.arg(1)))); }

Value fnCanRegDialog(Frame&) { return Value::logical(canRegisterDialog()); }

// PEEKMESSAGE(@cMsg, hWnd, nMin, nMax, nRemove): the native MSG record goes to cMsg.
Value fnPeekMessage(Frame& f) {
    // Zeroed first, because the record is copied out even when no message was found.
    MSG m{};
    BOOL got = PeekMessageW(&m, toHwnd(f.arg(2)), static_cast<UINT>(f.arg(3).asInt64()), static_cast<UINT>(f.arg(4).asInt64()),
                            static_cast<UINT>(f.arg(5).asInt64()));
    // The explicit length keeps the record's zero bytes: 48 bytes in a 64-bit build, 28 in a
    // 32-bit one.
    f.setRef(1, Value::string(std::string_view(reinterpret_cast<const char*>(&m), sizeof m)));
    return Value::logical(got != 0);
}

Value fnWaitMessage(Frame&) { return Value::logical(WaitMessage() != 0); }

Value fnPostQuitMessage(Frame& f) {
    // The exit code may not survive: a sysRefresh that takes WM_QUIT while the loop is running
    // posts it again with code 0.
    PostQuitMessage(static_cast<int>(f.arg(1).asInt64()));
    return Value();
}

}  // namespace

void registerMessageLoopFunctions() {
    menuState().refreshLoop = sysRefresh;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"WINRUN", windowCommand<runMessageLoop>}, {"SYSREFRESH", fnSysRefresh}, {"SETWNDAPP", fnSetWndApp},
        {"GETWNDAPP", fnGetWndApp}, {"LWRUNNING", fnLWRunning}, {"_LASTKEY", fnLastKey}, {"REGDIALOG", fnRegDialog},
        {"DEREGDIALOG", fnDeRegDialog}, {"CANREGDIALOG", fnCanRegDialog}, {"PEEKMESSAGE", fnPeekMessage},
        {"WAITMESSAGE", fnWaitMessage}, {"POSTQUITMESSAGE", fnPostQuitMessage},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

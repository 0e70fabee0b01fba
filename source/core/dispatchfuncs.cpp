// The dispatcher _LXH, which sends HandleEvent to a linked window's object, and the
// procedure swaps that link a window to the common window procedure.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/dispatch.h"
#include "source/base/prelude.h"
#include "source/base/basestate.h"
#include "source/core/core.h"
#include "source/core/windowfuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win {

namespace {

// _LXH(nUnused, nMsg, nWParam, nLParam, nSlot) -> {result, nOldProc} or nil.
rt::Value fnLxh(rt::Frame& f) {
    int64_t slot = f.arg(5).asInt64();
    std::vector<rt::Value>& table = baseState().windows;
    if (slot < 1 || static_cast<size_t>(slot) > table.size()) return rt::Value();
    rt::Value obj = table[static_cast<size_t>(slot - 1)];
    if (!obj.isObject()) return rt::Value();
    rt::Value result = sel::HandleEvent(obj, {f.arg(2), f.arg(3), f.arg(4)});
    return rt::Value::array({result, getData(obj, WindowData::nOldProc)});
}

// XCHANGEPROC(hWnd, nSlot): the slot into the user data, our procedure in; the old one out.
rt::Value fnXChangeProc(rt::Frame& f) {
    return rt::Value::handle(static_cast<uint64_t>(linkWindowProc(toHwnd(f.arg(1)), f.arg(2).asInt64())));
}

rt::Value fnRestProc(rt::Frame& f) {
    return rt::Value::handle(static_cast<uint64_t>(restoreWindowProc(toHwnd(f.arg(1)), static_cast<LONG_PTR>(f.arg(2).asInt64()))));
}

}  // namespace

LONG_PTR linkWindowProc(HWND h, int64_t slot) {
    SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(slot));
    return SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&commonWindowProc));
}

LONG_PTR restoreWindowProc(HWND h, LONG_PTR old) { return SetWindowLongPtrW(h, GWLP_WNDPROC, old); }

void registerDispatchFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"_LXH", fnLxh}, {"XCHANGEPROC", fnXChangeProc}, {"RESTPROC", fnRestProc}, {"XFREEPROC", rt::answerNil},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

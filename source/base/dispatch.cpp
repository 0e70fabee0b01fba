// Every message of a linked window passes here: the window procedure reads the object's slot
// from the window's user data and calls _LXH (core/dispatchfuncs.cpp), which sends
// HandleEvent to the object.
#include "source/base/dispatch.h"

#include <stdexcept>

#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/base/basestate.h"
#include "source/base/liberror.h"
#include "source/handles.h"

namespace win {

namespace {
namespace dispatch_local {

// Takes a window message to the dispatcher and turns its answer into an LRESULT. The call runs
// inside guarded, because a C++ exception must not unwind through the system's own frames. A
// failure comes back as nil, which carries no array, so the message ends in DefWindowProcW. What
// could not be reported stays in BaseState's pending slot.
rt::Symbol& dispatcherSymbol() {
    static rt::Symbol& s = rt::runtime().symbols.intern("_LXH");
    return s;
}

// Must run inside a catch block, since current_exception is empty elsewhere. The first exception
// kept wins; a later one is dropped while the slot is full.
void keepPending() {
    BaseState& st = baseState();
    if (!st.pending) st.pending = std::current_exception();
    // The innermost modal dialog of ours ends so that its caller can unwind.
    if (!st.modalStack.empty() && st.modalStack.back().hDlg) EndDialog(st.modalStack.back().hDlg, IDCANCEL);
}

void reportCppError(const char* what) {
    try {
        rt::ErrorInfo e;
        e.description = what;
        e.operation = "_LXH";
        e.canDefault = true;
        // The error block may itself throw, for instance a BREAK. That new exception is the one
        // kept, as leaving the noexcept guarded would end the program.
        handToErrorBlock(rt::newError(e));
    } catch (...) {
        keepPending();
    }
}

}  // namespace dispatch_local
}  // namespace

rt::Value guarded(const std::function<rt::Value()>& fn) noexcept {
    using namespace dispatch_local;
    try {
        return fn();
    } catch (const rt::BreakSignal&) {
        keepPending();
    } catch (const rt::QuitSignal&) {
        keepPending();
        PostQuitMessage(0);
    } catch (const std::exception& e) {
        reportCppError(e.what());
    } catch (...) {
        reportCppError("Unknown exception in a window procedure");
    }
    return rt::Value();
}

LRESULT messageResult(const rt::Value& v) {
    const rt::Value& r = v.deref();
    if (r.isLogical()) return r.asLogical() ? 1 : 0;
    return static_cast<LRESULT>(r.asInt64());
}

LRESULT CALLBACK commonWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    using namespace dispatch_local;
    int64_t slot = static_cast<int64_t>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    rt::Value first = msg == WM_INITDIALOG ? handleValue(hWnd) : rt::Value::integer(lParam);
    rt::Value pair = guarded([&] {
        rt::Value args[] = {first, rt::Value::integer(msg), rt::Value::handle(wParam), rt::Value::integer(lParam),
                            rt::Value::integer(slot)};
        return rt::runtime().call(dispatcherSymbol(), args);
    });
    rt::ArrayData* a = pair.arr();
    // A non-nil first item is the answer, even when it is false: {.F., p} returns 0, while {nil,
    // p} with a nonzero p passes the message on to the procedure at p.
    if (a && a->size() >= 1 && !a->items[0].deref().isNil()) return messageResult(a->items[0]);
    if (a && a->size() >= 2 && a->items[1].deref().isNumber() && a->items[1].deref().asInt64() != 0)
        return CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(a->items[1].deref().asHandle())), hWnd,
                               msg, wParam, lParam);
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace win

// Every message of a linked window passes here: the window procedure reads the object's slot
// from the window's user data and calls _LXH, which sends HandleEvent to the object.
#include "source/classes/dispatch.h"

#include <stdexcept>

#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/classes/prelude.h"
#include "source/classes/winstate.h"
#include "source/function/liberror.h"
#include "source/handles.h"

namespace win {

namespace {

// The symbol is interned on the first call and kept in a static reference, so the window procedure
// does not look the name up again for each message.
rt::Symbol& dispatcherSymbol() {
    static rt::Symbol& s = rt::runtime().symbols.intern("_LXH");
    return s;
}

// Must be called from inside a catch handler, since std::current_exception gives nothing
// elsewhere. The exception waits in the window state until a message loop calls rethrowPending
// after its dispatch has returned.
void keepPending() {
    WinState& st = winState();
    // The first exception wins: one raised while the earlier one is still waiting is dropped, so
    // the caller sees the original cause.
    if (!st.pending) st.pending = std::current_exception();
    // The innermost modal dialog of ours ends so that its caller can unwind.
    if (!st.modalStack.empty() && st.modalStack.back().hDlg) EndDialog(st.modalStack.back().hDlg, IDCANCEL);
}

// Turns a C++ exception into a runtime error and gives it to the program's error block. That block
// may itself raise, for example a BREAK, and guarded is noexcept, so whatever comes out is kept
// here for the message loop instead of passing on.
void reportCppError(const char* what) {
    try {
        rt::ErrorInfo e;
        e.description = what;
        e.operation = "_LXH";
        e.canDefault = true;
        handToErrorBlock(rt::newError(e));
    } catch (...) {
        keepPending();
    }
}

// _LXH(nUnused, nMsg, nWParam, nLParam, nSlot) -> {result, nOldProc} or nil.
rt::Value fnLxh(rt::Frame& f) {
    // Slots count from 1, so the 0 in the user data of a window that was never linked fails this
    // test. The nil answer then sends the message on to DefWindowProcW.
    int64_t slot = f.arg(5).asInt64();
    std::vector<rt::Value>& table = winState().windows;
    if (slot < 1 || static_cast<size_t>(slot) > table.size()) return rt::Value();
    // A copy, not a reference into the table: the handler may create or destroy windows, and a
    // table that grows would leave a reference dangling in the middle of the call.
    rt::Value obj = table[static_cast<size_t>(slot - 1)];
    if (!obj.isObject()) return rt::Value();
    rt::Value result = sel::HandleEvent(obj, {f.arg(2), f.arg(3), f.arg(4)});
    // nOldProc is read after HandleEvent has run, so a procedure stored by the handler itself
    // already counts for this message.
    return rt::Value::array({result, getData(obj, WindowData::nOldProc)});
}

// XCHANGEPROC(hWnd, nSlot): the slot into the user data, our procedure in; the old one out.
rt::Value fnXChangeProc(rt::Frame& f) {
    HWND h = toHwnd(f.arg(1));
    // The slot goes in before the procedure is exchanged, so the first message to reach
    // commonWindowProc already finds its object.
    SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(f.arg(2).asInt64()));
    LONG_PTR old = SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&commonWindowProc));
    return rt::Value::handle(static_cast<uint64_t>(old));
}

// RESTPROC(hWnd, nOldProc) puts back the procedure that XCHANGEPROC answered, and answers the one
// it replaces. The slot in the user data stays as it is.
rt::Value fnRestProc(rt::Frame& f) {
    LONG_PTR old = SetWindowLongPtrW(toHwnd(f.arg(1)), GWLP_WNDPROC, static_cast<LONG_PTR>(f.arg(2).asInt64()));
    return rt::Value::handle(static_cast<uint64_t>(old));
}

}  // namespace

// The barrier between runtime code and the system's callback frames, through which no C++
// exception may unwind. BREAK and QUIT are control flow, so they are kept for the message loop;
// their handlers stand before the general ones, which would report them as errors. After an
// exception the result is nil, which commonWindowProc takes as "not handled".
rt::Value guarded(const std::function<rt::Value()>& fn) noexcept {
    try {
        return fn();
    } catch (const rt::BreakSignal&) {
        keepPending();
    } catch (const rt::QuitSignal&) {
        keepPending();
        // The kept signal is only seen by loops that call rethrowPending; WM_QUIT also ends those
        // that do not.
        PostQuitMessage(0);
    } catch (const std::exception& e) {
        reportCppError(e.what());
    } catch (...) {
        reportCppError("Unknown exception in a window procedure");
    }
    return rt::Value();
}

// A logical answer becomes 1 or 0, other values go through asInt64. The dereference lets a handler
// answer with a by-reference value.
LRESULT messageResult(const rt::Value& v) {
    const rt::Value& r = v.deref();
    if (r.isLogical()) return r.asLogical() ? 1 : 0;
    return static_cast<LRESULT>(r.asInt64());
}

// A message has up to three stops: the object's HandleEvent, the procedure the window had before
// it was linked, and DefWindowProcW. The later ones run only when the earlier gave no answer, and
// exactly one of them supplies the result.
LRESULT CALLBACK commonWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    int64_t slot = static_cast<int64_t>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    rt::Value first = msg == WM_INITDIALOG ? handleValue(hWnd) : rt::Value::integer(lParam);
    rt::Value pair = guarded([&] {
        rt::Value args[] = {first, rt::Value::integer(msg), rt::Value::handle(wParam), rt::Value::integer(lParam),
                            rt::Value::integer(slot)};
        return rt::runtime().call(dispatcherSymbol(), args);
    });
    rt::ArrayData* a = pair.arr();
    // Only nil means "not handled". A handler that answers false or 0 ends the message here with
    // result 0, and neither the old procedure nor the default one sees it.
    if (a && a->size() >= 1 && !a->items[0].deref().isNil()) return messageResult(a->items[0]);
    // A pair {nil, 0} comes from an object without an earlier procedure and falls through to the
    // default. A nonzero second item has to go through CallWindowProcW, because the value Windows
    // gives for a procedure may be a handle and not a plain address.
    if (a && a->size() >= 2 && a->items[1].deref().isNumber() && a->items[1].deref().asInt64() != 0)
        return CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(a->items[1].deref().asHandle())), hWnd,
                               msg, wParam, lParam);
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Has to run before the first window is linked, since commonWindowProc reaches fnLxh only through
// the _LXH symbol. XFREEPROC just answers nil: all linked windows share the one static procedure,
// so there is nothing to release per window.
void registerDispatchFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"_LXH", fnLxh}, {"XCHANGEPROC", fnXChangeProc}, {"RESTPROC", fnRestProc}, {"XFREEPROC", rt::answerNil},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

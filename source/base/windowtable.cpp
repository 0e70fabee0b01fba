// The table of live windows and the default window (their functions callable by name are in
// core/windowtablefuncs.cpp).
#include "source/base/windowtable.h"

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/base/basestate.h"
#include "source/handles.h"

namespace win {

// Keeps the window objects in numbered slots of one state object, built on the first call, and
// finds them again from a window handle. enterWindow hands out a 1-based slot and leaveWindow
// frees it; linkedObject goes straight to the slot number in the window's user data, while
// objectFromHwnd walks the table.
BaseState& baseState() {
    static BaseState state;
    return state;
}

rt::Value& defaultWindow() { return baseState().defaultWindow; }

namespace {
namespace windowtable_local {

bool isFree(const rt::Value& v) { return !v.isObject(); }

}  // namespace windowtable_local
}  // namespace

int64_t enterWindow(const rt::Value& obj) {
    using namespace windowtable_local;
    std::vector<rt::Value>& t = baseState().windows;
    for (size_t i = 0; i < t.size(); ++i)
        if (isFree(t[i])) {
            t[i] = obj;
            return static_cast<int64_t>(i) + 1;
        }
    t.push_back(obj);
    return static_cast<int64_t>(t.size());
}

int64_t leaveWindow(HWND hWnd) {
    using namespace windowtable_local;
    std::vector<rt::Value>& t = baseState().windows;
    for (size_t i = 0; i < t.size(); ++i)
        if (!isFree(t[i]) && windowOf(t[i]) == hWnd) {
            // Overwritten, not erased, so later slots keep their numbers: with 1 to 3 taken,
            // leaving 2 makes the next enterWindow return 2 while 3 stays valid.
            t[i] = rt::Value::integer(0);
            return static_cast<int64_t>(i) + 1;
        }
    return 0;
}

rt::Value objectFromHwnd(HWND hWnd) {
    using namespace windowtable_local;
    if (!hWnd) return rt::Value();
    for (const rt::Value& v : baseState().windows)
        if (!isFree(v) && windowOf(v) == hWnd) return v;
    return rt::Value();
}

rt::Value linkedObject(HWND hWnd) {
    if (!hWnd) return rt::Value();
    const auto slot = static_cast<size_t>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    const std::vector<rt::Value>& t = baseState().windows;
    if (slot < 1 || slot > t.size()) return rt::Value();
    const rt::Value& v = t[slot - 1];
    // A freed slot can be taken by another object, so the handle must match too.
    return v.isObject() && windowOf(v) == hWnd ? v : rt::Value();
}

}  // namespace win

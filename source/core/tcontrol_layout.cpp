// TControl's position accessors and docking to an edge or the client area of its parent.
#include <windows.h>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/prelude.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/docking.h"

namespace win {

namespace {
namespace tcontrol_layout_local {

// The docking slots of the parent, by docking value 2 to 6.
constexpr WindowData kDockSlots[] = {WindowData::oTop, WindowData::oLeft, WindowData::oBottom, WindowData::oRight,
                                     WindowData::oClient};

// GetWindowRect answers in screen coordinates, so both corners are mapped to the parent's client
// area. A window with no parent keeps screen coordinates.
RECT rectInParent(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    if (HWND parent = GetParent(h)) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The live window is asked first and the stored nTop serves only while there is no window handle.
// mNLeft does the same for the left edge.
Value mNTop(Frame& f) {
    HWND h = windowOf(f.self());
    return h ? num(rectInParent(h).top) : getData(f.self(), WindowData::nTop);
}

Value mNLeft(Frame& f) {
    HWND h = windowOf(f.self());
    return h ? num(rectInParent(h).left) : getData(f.self(), WindowData::nLeft);
}

Value mSetNTop(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (HWND h = windowOf(s)) {
        // SetWindowPos takes both coordinates at once, so the current left edge is read and passed
        // back unchanged. SWP_NOSIZE makes it ignore the two zero sizes.
        RECT r = rectInParent(h);
        SetWindowPos(h, nullptr, r.left, static_cast<int>(n), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setData(s, WindowData::nTop, num(n));
    return f.arg(1);
}

Value mSetNLeft(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (HWND h = windowOf(s)) {
        RECT r = rectInParent(h);
        SetWindowPos(h, nullptr, static_cast<int>(n), r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setData(s, WindowData::nLeft, num(n));
    return f.arg(1);
}

// Serves both size setters: width tells which dimension takes the argument, and the other is kept
// from the live rectangle. Without a window only the data changes.
Value resize(Frame& f, bool width) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (HWND h = windowOf(s)) {
        RECT r = rectInParent(h);
        SetWindowPos(h, nullptr, 0, 0, width ? static_cast<int>(n) : r.right - r.left, width ? r.bottom - r.top : static_cast<int>(n),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Stored right and bottom edges are inclusive, hence the minus 1: nLeft 10 with a width of 100
    // gives nRight 109. The sum starts from the stored nLeft or nTop, not from the live rectangle.
    if (width) setData(s, WindowData::nRight, num(getData(s, WindowData::nLeft).asInt64() + n - 1));
    else setData(s, WindowData::nBottom, num(getData(s, WindowData::nTop).asInt64() + n - 1));
    return f.arg(1);
}

Value mSetNWidth(Frame& f) { return resize(f, true); }
Value mSetNHeight(Frame& f) { return resize(f, false); }

// The alignment is derived from the parent slot that holds this same object. The value is the
// slot's index plus 2, so oBottom at index 2 gives 4. Without a parent the result is 0, and with a
// parent but no matching slot it is 1.
Value mNAlign(Frame& f) {
    Value parent = getData(f.self(), WindowData::oWnd);
    if (!parent.isObject()) return num(0);
    for (int i = 0; i < 5; ++i)
        if (getData(parent, kDockSlots[i]).identical(f.self())) return num(i + 2);
    return num(1);
}

Value mSetNAlign(Frame& f) {
    const Value& s = f.self();
    Value parent = getData(s, WindowData::oWnd);
    if (!parent.isObject()) return Value();
    int64_t n = f.arg(1).asInt64();
    // The control leaves its other slots first, or mNAlign would keep finding the old one. A value
    // outside 2 to 6 therefore only undocks it.
    for (int i = 0; i < 5; ++i)
        if (getData(parent, kDockSlots[i]).identical(s) && i + 2 != n) setData(parent, kDockSlots[i], Value());
    if (n >= 2 && n <= 6) setData(parent, kDockSlots[n - 2], s);
    sel::ReSize(parent);
    return f.arg(1);
}

HWND hwndOf(const Value& o) { return o.isObject() ? windowOf(o) : nullptr; }

// The neighbours a side or client control docks between.
HWND topNeighbour(const Value& parent) {
    // A bar object wins over the control in oTop. With neither present the result is a null
    // handle.
    Value bar = getData(parent, WindowData::oBar);
    return hwndOf(bar.isObject() ? bar : getData(parent, WindowData::oTop));
}

HWND bottomNeighbour(const Value& parent) {
    Value bar = getData(parent, WindowData::oMsgBar);
    return hwndOf(bar.isObject() ? bar : getData(parent, WindowData::oBottom));
}

// Docks, then keeps the data's rectangle in step with the window.
template <class Dock>
Value docked(Frame& f, Dock dock) {
    Value parent = getData(f.self(), WindowData::oWnd);
    HWND h = windowOf(f.self());
    if (!parent.isObject() || !h) return Value();
    dock(parent, h);
    // The dock call decides the final rectangle, so it is read back afterwards. The minus 1 turns
    // the exclusive Windows edges into the inclusive ones kept in the data.
    RECT r = rectInParent(h);
    setRectData(f.self(), r.top, r.left, r.bottom - 1, r.right - 1);
    return Value();
}

Value mAdjTop(Frame& f) { return docked(f, [](const Value&, HWND h) { dockTop(h); }); }
Value mAdjBottom(Frame& f) { return docked(f, [](const Value&, HWND h) { dockBottom(h); }); }
Value mAdjLeft(Frame& f) {
    return docked(f, [](const Value& p, HWND h) { dockLeft(h, topNeighbour(p), bottomNeighbour(p)); });
}
Value mAdjRight(Frame& f) {
    return docked(f, [](const Value& p, HWND h) { dockRight(h, topNeighbour(p), bottomNeighbour(p)); });
}
// The client area is the only docking that needs all four neighbours. It also passes the bevel and
// whether the parent is a TMDIFRAME.
Value mAdjClient(Frame& f) {
    int bevel = static_cast<int>(getData(f.self(), ControlData::nClientBevel).asInt64());
    return docked(f, [bevel](const Value& p, HWND h) {
        dockClient(h, topNeighbour(p), bottomNeighbour(p), hwndOf(getData(p, WindowData::oLeft)),
                   hwndOf(getData(p, WindowData::oRight)), rt::className(p) == "TMDIFRAME", bevel);
    });
}

}  // namespace tcontrol_layout_local
}  // namespace

void addControlLayoutMethods(rt::ClassBuilder& b) {
    using namespace tcontrol_layout_local;
    b.method("nTop", mNTop).method("_nTop", mSetNTop).method("nLeft", mNLeft).method("_nLeft", mSetNLeft);
    b.method("_nWidth", mSetNWidth).method("_nHeight", mSetNHeight).method("nAlign", mNAlign).method("_nAlign", mSetNAlign);
    b.method("AdjTop", mAdjTop).method("AdjBottom", mAdjBottom).method("AdjLeft", mAdjLeft).method("AdjRight", mAdjRight);
    b.method("AdjClient", mAdjClient);
}

}  // namespace win

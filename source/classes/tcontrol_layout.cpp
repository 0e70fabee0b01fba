// TControl's position accessors and docking to an edge or the client area of its parent.
#include <windows.h>

#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "source/winapi/handles.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

Value num(int64_t n) { return Value::integer(n); }

// The docking slots of the parent, by docking value 2 to 6.
const char* const kDockSlots[] = {"oTop", "oLeft", "oBottom", "oRight", "oClient"};

// GetWindowRect answers screen coordinates; mapping both corners into the parent's client area
// makes them comparable with what MoveWindow and SetWindowPos take for a child. With the parent's
// client origin at screen (100, 50), a child at screen (110, 70) gives left 10 and top 20. A
// window without a parent stays in screen coordinates.
RECT rectInParent(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    if (HWND parent = GetParent(h)) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

Value mNTop(Frame& f) {
    HWND h = windowOf(f.self());
    return h ? num(rectInParent(h).top) : getData(f.self(), "nTop");
}

Value mNLeft(Frame& f) {
    HWND h = windowOf(f.self());
    return h ? num(rectInParent(h).left) : getData(f.self(), "nLeft");
}

// Moves the window, if there is one, and records the rectangle in the data slots either way. The
// stored bottom and right are inclusive: y 10 with height 20 gives nBottom 29, not 30.
void place(const Value& s, int x, int y, int w, int h) {
    if (HWND hw = windowOf(s)) MoveWindow(hw, x, y, w, h, TRUE);
    setData(s, "nTop", num(y));
    setData(s, "nLeft", num(x));
    setData(s, "nBottom", num(y + h - 1));
    setData(s, "nRight", num(x + w - 1));
}

Value mSetNTop(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (HWND h = windowOf(s)) {
        RECT r = rectInParent(h);
        // SetWindowPos takes both coordinates, so the current left is read back and passed
        // unchanged; SWP_NOSIZE makes the two zeros for the size ignored.
        SetWindowPos(h, nullptr, r.left, static_cast<int>(n), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setData(s, "nTop", num(n));
    return f.arg(1);
}

Value mSetNLeft(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (HWND h = windowOf(s)) {
        RECT r = rectInParent(h);
        SetWindowPos(h, nullptr, static_cast<int>(n), r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setData(s, "nLeft", num(n));
    return f.arg(1);
}

// Shared by the width and height setters. The extent that is not being set is taken from the real
// window rectangle, so it is kept.
Value resize(Frame& f, bool width) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    if (HWND h = windowOf(s)) {
        RECT r = rectInParent(h);
        SetWindowPos(h, nullptr, 0, 0, width ? static_cast<int>(n) : r.right - r.left, width ? r.bottom - r.top : static_cast<int>(n),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The far edge is derived from the stored near edge and is inclusive: nLeft 10 and a new width
    // of 50 give nRight 59.
    if (width) setData(s, "nRight", num(getData(s, "nLeft").asInt64() + n - 1));
    else setData(s, "nBottom", num(getData(s, "nTop").asInt64() + n - 1));
    return f.arg(1);
}

Value mSetNWidth(Frame& f) { return resize(f, true); }
Value mSetNHeight(Frame& f) { return resize(f, false); }

// The alignment is not stored in the control but found by looking for it in the parent's docking
// slots. The answer is 0 without a parent, 1 when no slot holds the control, otherwise index + 2,
// so oLeft at index 1 answers 3.
Value mNAlign(Frame& f) {
    Value parent = getData(f.self(), "oWnd");
    if (!parent.isObject()) return num(0);
    for (int i = 0; i < 5; ++i)
        if (getData(parent, kDockSlots[i]).identical(f.self())) return num(i + 2);
    return num(1);
}

Value mSetNAlign(Frame& f) {
    const Value& s = f.self();
    Value parent = getData(s, "oWnd");
    if (!parent.isObject()) return Value();
    int64_t n = f.arg(1).asInt64();
    // The control leaves any other slot first, so that it is never docked twice; a slot that
    // already matches n is left alone. A value outside 2 to 6 therefore just undocks it.
    for (int i = 0; i < 5; ++i)
        if (getData(parent, kDockSlots[i]).identical(s) && i + 2 != n) setData(parent, kDockSlots[i], Value());
    if (n >= 2 && n <= 6) setData(parent, kDockSlots[n - 2], s);
    // The parent lays out its docked children again, which is what actually moves the control.
    rt::send(parent, "ReSize");
    return f.arg(1);
}

// A missing or hidden window counts as 0, so its strip is given to the remaining neighbours.
int heightOf(const Value& o) {
    HWND h = o.isObject() ? windowOf(o) : nullptr;
    if (!h || !IsWindowVisible(h)) return 0;
    RECT r{};
    GetWindowRect(h, &r);
    return r.bottom - r.top;
}

int widthOf(const Value& o) {
    HWND h = o.isObject() ? windowOf(o) : nullptr;
    if (!h || !IsWindowVisible(h)) return 0;
    RECT r{};
    GetWindowRect(h, &r);
    return r.right - r.left;
}

// The client area of the parent left between the docked neighbours of the given edges.
struct Free {
    int top, bottom, left, right;
};

// The bar and the message bar take precedence over oTop and oBottom. In a client area 300 high, a
// bar of 30 and a message bar of 20 leave top 30 and bottom 280. Without withSides the full width
// is answered, as the side controls need only the vertical limits.
Free freeArea(const Value& parent, bool withSides) {
    RECT c{};
    GetClientRect(windowOf(parent), &c);
    Value topN = getData(parent, "oBar").isObject() ? getData(parent, "oBar") : getData(parent, "oTop");
    Value bottomN = getData(parent, "oMsgBar").isObject() ? getData(parent, "oMsgBar") : getData(parent, "oBottom");
    Free a{heightOf(topN), c.bottom - heightOf(bottomN), 0, c.right};
    if (withSides) {
        a.left = widthOf(getData(parent, "oLeft"));
        a.right = c.right - widthOf(getData(parent, "oRight"));
    }
    return a;
}

Value mAdjTop(Frame& f) {
    Value parent = getData(f.self(), "oWnd");
    if (!parent.isObject()) return Value();
    RECT c{};
    GetClientRect(windowOf(parent), &c);
    place(f.self(), 0, 0, c.right, heightOf(f.self()));
    return Value();
}

Value mAdjBottom(Frame& f) {
    Value parent = getData(f.self(), "oWnd");
    if (!parent.isObject()) return Value();
    RECT c{};
    GetClientRect(windowOf(parent), &c);
    int h = heightOf(f.self());
    // The control keeps its own height and sits on the lower edge: 20 high in a client area of
    // 300, it starts at 280.
    place(f.self(), 0, c.bottom - h, c.right, h);
    return Value();
}

Value mAdjLeft(Frame& f) {
    Value parent = getData(f.self(), "oWnd");
    if (!parent.isObject()) return Value();
    Free a = freeArea(parent, false);
    place(f.self(), 0, a.top, widthOf(f.self()), a.bottom - a.top);
    return Value();
}

Value mAdjRight(Frame& f) {
    Value parent = getData(f.self(), "oWnd");
    if (!parent.isObject()) return Value();
    Free a = freeArea(parent, false);
    int w = widthOf(f.self());
    // The control keeps its own width and ends at the right edge: 80 wide in a client area of 400,
    // it starts at 320.
    place(f.self(), a.right - w, a.top, w, a.bottom - a.top);
    return Value();
}

Value mAdjClient(Frame& f) {
    Value parent = getData(f.self(), "oWnd");
    if (!parent.isObject()) return Value();
    Free a = freeArea(parent, true);
    // The bevel is left free on all four sides, hence twice in each extent: left 60, right 400 and
    // a bevel of 2 give x 62 and width 336.
    int bevel = static_cast<int>(getData(f.self(), "nClientBevel").asInt64());
    place(f.self(), a.left + bevel, a.top + bevel, a.right - a.left - 2 * bevel, a.bottom - a.top - 2 * bevel);
    return Value();
}

}  // namespace

void addControlLayoutMethods(rt::ClassBuilder& b) {
    b.method("nTop", mNTop).method("_nTop", mSetNTop).method("nLeft", mNLeft).method("_nLeft", mSetNLeft);
    b.method("_nWidth", mSetNWidth).method("_nHeight", mSetNHeight).method("nAlign", mNAlign).method("_nAlign", mSetNAlign);
    b.method("AdjTop", mAdjTop).method("AdjBottom", mAdjBottom).method("AdjLeft", mAdjLeft).method("AdjRight", mAdjRight);
    b.method("AdjClient", mAdjClient);
}

}  // namespace win

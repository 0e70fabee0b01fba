// TWindow's position, size and show state. The coordinates nTop, nLeft, nBottom, nRight are
// inclusive, in the parent's client coordinates (the screen's for a top-level window), and are
// read back from the window after every move.
#include <windows.h>

#include "source/base/prelude.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/graphics/tbrush.h"

namespace win {

namespace {
namespace twindow_geometry_local {

const rt::Selector kSetSize("SetSize");

// The window's rectangle in its parent's client coordinates (right and bottom exclusive).
RECT placedRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    if (HWND parent = GetParent(h); parent && (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// CoorsUpdate: the rectangle from the window.
Value mCoorsUpdate(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    RECT r = placedRect(h);
    setRectData(s, r.top, r.left, r.bottom - 1, r.right - 1);
    return Value();
}

// Move(nTop, nLeft, nWidth, nHeight, lRepaint = true): missing values keep the current ones.
Value mMove(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    RECT r = placedRect(h);
    auto orNow = [&](int i, LONG now) { return f.arg(i).isNumber() ? static_cast<int>(f.arg(i).asInt64()) : static_cast<int>(now); };
    MoveWindow(h, orNow(2, r.left), orNow(1, r.top), orNow(3, r.right - r.left), orNow(4, r.bottom - r.top),
               rt::lib::boolOr(f, 5, true));
    sel::CoorsUpdate(s);
    return Value();
}

// SetSize(nWidth, nHeight, lRepaint): the position kept; a 0 width or height keeps that one.
Value mSetSize(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (!h) return Value();
    RECT r{};
    GetWindowRect(h, &r);
    int width = static_cast<int>(f.arg(1).asInt64()), height = static_cast<int>(f.arg(2).asInt64());
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (rt::lib::boolOr(f, 3, true) ? 0 : SWP_NOREDRAW);
    SetWindowPos(h, nullptr, 0, 0, width ? width : r.right - r.left, height ? height : r.bottom - r.top, flags);
    sel::CoorsUpdate(s);
    return Value();
}

// SetBounds(nLeft, nTop, nRight, nBottom), in pixels, the z-order kept.
Value mSetBounds(Frame& f) {
    const Value& s = f.self();
    int left = static_cast<int>(f.arg(1).asInt64()), top = static_cast<int>(f.arg(2).asInt64());
    SetWindowPos(windowOf(s), nullptr, left, top, static_cast<int>(f.arg(3).asInt64()) - left,
                 static_cast<int>(f.arg(4).asInt64()) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    sel::CoorsUpdate(s);
    return Value();
}

// SetCoors(oRect): the window placed on the rectangle, whose coordinates are stored.
Value mSetCoors(Frame& f) {
    const Value& s = f.self();
    const Value& rect = f.arg(1);
    int64_t top = getData(rect, RectData::nTop).asInt64(), left = getData(rect, RectData::nLeft).asInt64();
    int64_t bottom = getData(rect, RectData::nBottom).asInt64(), right = getData(rect, RectData::nRight).asInt64();
    SetWindowPos(windowOf(s), nullptr, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                 static_cast<int>(bottom - top + 1), SWP_NOZORDER | SWP_NOACTIVATE);
    setRectData(s, top, left, bottom, right);
    return Value();
}

// nWidth / nHeight: from the window (from the data without one); with an argument, resize.
Value extent(Frame& f, bool width) {
    const Value& s = f.self();
    if (f.arg(1).isNumber()) kSetSize(s, {width ? f.arg(1) : num(0), width ? num(0) : f.arg(1)});
    HWND h = windowOf(s);
    if (!h) {
        return width ? num(getData(s, WindowData::nRight).asInt64() - getData(s, WindowData::nLeft).asInt64() + 1)
                     : num(getData(s, WindowData::nBottom).asInt64() - getData(s, WindowData::nTop).asInt64() + 1);
    }
    RECT r{};
    GetWindowRect(h, &r);
    return num(width ? r.right - r.left : r.bottom - r.top);
}

Value mNWidth(Frame& f) { return extent(f, true); }
Value mNHeight(Frame& f) { return extent(f, false); }

Value rectObject(const RECT& r) {
    return trect::make({num(r.top), num(r.left), num(r.bottom), num(r.right)});
}

Value mGetRect(Frame& f) {
    RECT r{};
    GetWindowRect(windowOf(f.self()), &r);
    return rectObject(r);
}

Value mGetCliRect(Frame& f) {
    RECT r{};
    GetClientRect(windowOf(f.self()), &r);
    return rectObject(r);
}

Value mCenter(Frame& f) {
    centerWindow(windowOf(f.self()), f.arg(1).isObject() ? windowOf(f.arg(1)) : nullptr);
    return Value();
}

template <int Show>
Value showAs(Frame& f) {
    ShowWindow(windowOf(f.self()), Show);
    return Value();
}

Value mIsIconic(Frame& f) { return flag(IsIconic(windowOf(f.self())) != 0); }

Value mGoTop(Frame& f) {
    BringWindowToTop(windowOf(f.self()));
    return Value();
}

Value mCapture(Frame& f) { return handleValue(SetCapture(windowOf(f.self()))); }

template <LONG_PTR ExStyle>
Value addExStyle(Frame& f) {
    HWND h = windowOf(f.self());
    SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | ExStyle);
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Value();
}

// Shadow: the drop-shadow class style (shared by every window of the class).
Value mShadow(Frame& f) {
    HWND h = windowOf(f.self());
    SetClassLongPtrW(h, GCL_STYLE, GetClassLongPtrW(h, GCL_STYLE) | CS_DROPSHADOW);
    return Value();
}

template <bool On>
Value enable(Frame& f) {
    setData(f.self(), WindowData::lActive, flag(On));
    if (HWND h = windowOf(f.self())) EnableWindow(h, On);
    return Value();
}

}  // namespace twindow_geometry_local
}  // namespace

void addWindowGeometryMethods(rt::ClassBuilder& b) {
    using namespace twindow_geometry_local;
    b.method("CoorsUpdate", mCoorsUpdate).method("Move", mMove).method("SetSize", mSetSize);
    b.method("SetBounds", mSetBounds).method("SetCoors", mSetCoors).method("nWidth", mNWidth).method("_nWidth", mNWidth);
    b.method("nHeight", mNHeight).method("_nHeight", mNHeight).method("GetRect", mGetRect).method("GetCliRect", mGetCliRect);
    b.method("Center", mCenter).method("Hide", showAs<SW_HIDE>).method("Show", showAs<SW_SHOWNA>);
    b.method("Maximize", showAs<SW_MAXIMIZE>).method("Minimize", showAs<SW_MINIMIZE>);
    b.method("Normal", showAs<SW_SHOWNORMAL>).method("Restore", showAs<SW_RESTORE>).method("Iconize", showAs<SW_MINIMIZE>);
    b.method("IsIconic", mIsIconic).method("GoTop", mGoTop).method("Capture", mCapture);
    b.method("ToolWindow", addExStyle<WS_EX_TOOLWINDOW>).method("ClientEdge", addExStyle<WS_EX_CLIENTEDGE>);
    b.method("Shadow", mShadow).method("Enable", enable<true>).method("Disable", enable<false>);
}

}  // namespace win

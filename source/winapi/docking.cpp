// WNDADJTOP, WNDADJBOTTOM, WNDADJLEFT, WNDADJRIGHT, WNDADJCLIENT and SETMINMAX. The offsets
// of one or two pixels let the docked bars' borders overlap the parent's edges.
#include "source/winapi/docking.h"

#include "runtime/runtime.h"
#include "source/winapi/handles.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

struct Size {
    int w = 0, h = 0;
};

Size sizeOf(HWND h) {
    RECT r{};
    if (!h || !IsWindow(h)) return {};
    GetWindowRect(h, &r);
    return {r.right - r.left, r.bottom - r.top};
}

RECT clientOfParent(HWND h) {
    RECT c{};
    GetClientRect(GetParent(h), &c);
    return c;
}

bool topLevelParent(HWND h) { return GetParent(GetParent(h)) == nullptr; }

std::wstring classOf(HWND h) {
    wchar_t buf[64] = {};
    if (h) GetClassNameW(h, buf, 64);
    return buf;
}

Value fnTop(Frame& f) {
    dockTop(toHwnd(f.arg(1)));
    return Value();
}
Value fnBottom(Frame& f) {
    dockBottom(toHwnd(f.arg(1)));
    return Value();
}
Value fnLeft(Frame& f) {
    dockLeft(toHwnd(f.arg(1)), toHwnd(f.arg(2)), toHwnd(f.arg(3)));
    return Value();
}
Value fnRight(Frame& f) {
    dockRight(toHwnd(f.arg(1)), toHwnd(f.arg(2)), toHwnd(f.arg(3)));
    return Value();
}
Value fnClient(Frame& f) {
    dockClient(toHwnd(f.arg(1)), toHwnd(f.arg(2)), toHwnd(f.arg(3)), toHwnd(f.arg(4)), toHwnd(f.arg(5)), f.arg(6).asLogical(),
               static_cast<int>(f.arg(7).asInt64()));
    return Value();
}

// SETMINMAX(pMinMaxInfo, aInfo): max size, max position, min and max tracking sizes.
Value fnSetMinMax(Frame& f) {
    auto* info = reinterpret_cast<MINMAXINFO*>(static_cast<intptr_t>(f.arg(1).asInt64()));
    const rt::ArrayData* a = f.arg(2).arr();
    if (!info || !a) return Value::integer(0);
    LONG* fields[] = {&info->ptMaxSize.x, &info->ptMaxSize.y, &info->ptMaxPosition.x, &info->ptMaxPosition.y,
                      &info->ptMinTrackSize.x, &info->ptMinTrackSize.y, &info->ptMaxTrackSize.x, &info->ptMaxTrackSize.y};
    for (size_t i = 0; i < 8 && i < a->size(); ++i)
        if (a->items[i].isNumber()) *fields[i] = static_cast<LONG>(a->items[i].asInt64());
    return Value::integer(0);
}

}  // namespace

void dockTop(HWND h) {
    RECT c = clientOfParent(h);
    std::wstring cls = classOf(h);
    int xy = cls == L"ReBarWindow32" || cls == L"ToolbarWindow32" ? 0 : -1;
    MoveWindow(h, xy, xy, c.right + 2, sizeOf(h).h, TRUE);
}

void dockBottom(HWND h) {
    RECT c = clientOfParent(h);
    int own = sizeOf(h).h;
    MoveWindow(h, -1, c.bottom + (topLevelParent(h) ? 1 : 0) - own, c.right + 2, own, TRUE);
}

void dockLeft(HWND h, HWND top, HWND bottom) {
    RECT c = clientOfParent(h);
    bool topLevel = topLevelParent(h);
    int t = sizeOf(top).h, b = sizeOf(bottom).h;
    MoveWindow(h, 0, t - (topLevel ? 0 : 1) - 2, sizeOf(h).w, c.bottom + 1 + (topLevel ? 1 : 0) - t - b, TRUE);
}

void dockRight(HWND h, HWND top, HWND bottom) {
    RECT c = clientOfParent(h);
    bool topLevel = topLevelParent(h);
    int t = sizeOf(top).h, b = sizeOf(bottom).h, own = sizeOf(h).w;
    MoveWindow(h, c.right - own, t - (topLevel ? 0 : 1), own, c.bottom + 1 + (topLevel ? 1 : 0) - t - b, TRUE);
}

void dockClient(HWND h, HWND top, HWND bottom, HWND left, HWND right, bool mdi, int bevel) {
    RECT c = clientOfParent(h);
    int cw = c.right, ch = c.bottom;
    int t = sizeOf(top).h + (top && classOf(top) == L"ToolbarWindow32" ? 2 : 0);
    int b = sizeOf(bottom).h;
    int l = left ? sizeOf(left).w - 1 : 0;
    int r = sizeOf(right).w;
    if (bevel > 0) {
        t += bevel;
        b += bevel;
        l += bevel;
        r += bevel;
        MoveWindow(h, l, t, cw - l - r, ch - t - b, TRUE);
    } else if (!topLevelParent(h)) {
        MoveWindow(h, l, t - (t ? 2 : 0), cw - l - r, ch - t + (t ? 1 : 0) - b + 1, TRUE);
    } else {
        int m = mdi ? 1 : 0;
        int y = t ? t - (2 - m) : -1;
        int height = ch - t + (t ? 1 : 0) - b + (!t && !mdi ? 1 : 0) + 3 - (mdi ? 2 : 1);
        MoveWindow(h, l - 1, y, cw - l - r + 2, height, TRUE);
    }
}

void registerDockingFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineLibrary("WNDADJTOP", fnTop);
    s.defineLibrary("WNDADJBOTTOM", fnBottom);
    s.defineLibrary("WNDADJLEFT", fnLeft);
    s.defineLibrary("WNDADJRIGHT", fnRight);
    s.defineLibrary("WNDADJCLIENT", fnClient);
    s.defineLibrary("SETMINMAX", fnSetMinMax);
}

}  // namespace win

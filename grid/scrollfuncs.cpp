// The scroll-bar functions callable by name: a window handle (a 64-bit number) and the bar kind
// (0 horizontal, 1 vertical, 2 a scroll-bar control), then the values.
#include <windows.h>

#include "grid/gridlib.h"
#include "source/base/prelude.h"
#include "source/handles.h"

namespace win {

namespace {
namespace scrollfuncs_local {

using rt::lib::intOr;

int barKind(const Frame& f) {
    switch (f.arg(2).asInt64()) {
        case 0: return SB_HORZ;
        case 2: return SB_CTL;
        default: return SB_VERT;
    }
}

UINT disableMask(const Frame& f, int arg) { return f.arg(arg).asLogical() ? SIF_DISABLENOSCROLL : 0; }

// SETSCROLLRANGE(hWnd, nKind, nMin, nMax, lRedraw, lDisableNoScroll, lInfoCall)
Value fSetScrollRange(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    BOOL redraw = rt::lib::boolOr(f, 5, true);
    if (f.arg(7).asLogical()) {
        SCROLLINFO si{sizeof si, SIF_RANGE | disableMask(f, 6), static_cast<int>(f.arg(3).asInt64()),
                      static_cast<int>(f.arg(4).asInt64()), 0, 0, 0};
        SetScrollInfo(h, barKind(f), &si, redraw);
        return flag(true);
    }
    return num(SetScrollRange(h, barKind(f), static_cast<int>(f.arg(3).asInt64()), static_cast<int>(f.arg(4).asInt64()),
                              redraw));
}

// SETSCROLLPOS(hWnd, nKind, nPos, lRedraw, lDisableNoScroll, lInfoCall)
Value fSetScrollPos(Frame& f) {
    HWND h = toHwnd(f.arg(1));
    BOOL redraw = rt::lib::boolOr(f, 4, true);
    int pos = static_cast<int>(f.arg(3).asInt64());
    if (f.arg(6).asLogical()) {
        SCROLLINFO si{sizeof si, SIF_POS | disableMask(f, 5), 0, 0, 0, pos, 0};
        SetScrollInfo(h, barKind(f), &si, redraw);
    } else {
        SetScrollPos(h, barKind(f), pos, redraw);
    }
    return flag(true);
}

// GETSCROLLRANGE(hWnd, nKind): {nMin, nMax}
Value fGetScrollRange(Frame& f) {
    int lo = 0, hi = 0;
    GetScrollRange(toHwnd(f.arg(1)), barKind(f), &lo, &hi);
    return Value::array({num(lo), num(hi)});
}

// GETSCROLLPOS(hWnd, nKind)
Value fGetScrollPos(Frame& f) { return num(GetScrollPos(toHwnd(f.arg(1)), barKind(f))); }

// SETSCROLLINFO(hWnd, nKind, nPage, lRedraw, lDisableNoScroll)
Value fSetScrollInfo(Frame& f) {
    SCROLLINFO si{sizeof si, SIF_PAGE | disableMask(f, 5), 0, 0, static_cast<UINT>(intOr(f, 3, 0)), 0, 0};
    SetScrollInfo(toHwnd(f.arg(1)), barKind(f), &si, rt::lib::boolOr(f, 4, false));
    return flag(true);
}

}  // namespace scrollfuncs_local
}  // namespace

void registerScrollFunctions() {
    using namespace scrollfuncs_local;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SETSCROLLRANGE", fSetScrollRange}, {"SETSCROLLPOS", fSetScrollPos}, {"GETSCROLLRANGE", fGetScrollRange},
        {"GETSCROLLPOS", fGetScrollPos},     {"SETSCROLLINFO", fSetScrollInfo},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

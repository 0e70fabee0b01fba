// Windows, rectangles and regions callable by name; rectangles as {top, left, bottom, right}.
#include <windows.h>

#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

Value fnGetClientRect(Frame& f) {
    RECT r{};
    if (HWND w = toHwnd(f.arg(1))) GetClientRect(w, &r);
    return rectArray(r);
}

Value fnGetWndRect(Frame& f) {
    RECT r{};
    if (HWND w = toHwnd(f.arg(1))) GetWindowRect(w, &r);
    return rectArray(r);
}

// GETCOORS(hWnd): the window rectangle in its parent's client coordinates.
Value fnGetCoors(Frame& f) {
    RECT r{};
    if (HWND w = toHwnd(f.arg(1))) {
        GetWindowRect(w, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    }
    return rectArray(r);
}

// INVALIDATERECT(hWnd, aRect | lErase, lErase): erasing unless a logical says otherwise.
Value fnInvalidateRect(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    if (!w) return Value();
    bool erase = true;
    if (f.arg(2).isLogical()) erase = f.arg(2).asLogical();
    if (f.arg(3).isLogical()) erase = f.arg(3).asLogical();
    RECT r{};
    InvalidateRect(w, rectFromArray(f.arg(2), r) ? &r : nullptr, erase);
    return Value();
}

Value fnUpdateWindow(Frame& f) { return Value::logical(UpdateWindow(toHwnd(f.arg(1))) != 0); }

Value fnGetClassName(Frame& f) {
    wchar_t name[49] = {};
    GetClassNameW(toHwnd(f.arg(1)), name, 49);
    return Value::string(ansiFromWide(name));
}

// SCROLLWINDOW(hWnd, nDX, nDY, aRect, aClip): a given rectangle is scrolled without clipping;
// otherwise the client area, clipped to aClip when given.
Value fnScrollWindow(Frame& f) {
    RECT r{}, clip{};
    bool hasRect = rectFromArray(f.arg(4), r);
    bool hasClip = !hasRect && rectFromArray(f.arg(5), clip);
    return Value::logical(ScrollWindow(toHwnd(f.arg(1)), intArg(f, 2), intArg(f, 3), hasRect ? &r : nullptr,
                                       hasClip ? &clip : nullptr) != 0);
}

Value fnSetWindowRgn(Frame& f) {
    return Value::integer(SetWindowRgn(toHwnd(f.arg(1)), toHandle<HRGN>(f.arg(2)), TRUE));
}

// MOVEGET(hWnd): an edit control's formatting rectangle becomes its client rectangle.
Value fnMoveGet(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    RECT r{};
    GetClientRect(w, &r);
    SendMessageW(w, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    return Value();
}

}  // namespace

void registerRectFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETCLIENTRECT", fnGetClientRect}, {"GETWNDRECT", fnGetWndRect}, {"GETCOORS", fnGetCoors},
        {"INVALIDATERECT", fnInvalidateRect}, {"UPDATEWINDOW", fnUpdateWindow}, {"GETCLASSNAME", fnGetClassName},
        {"SCROLLWINDOW", fnScrollWindow}, {"SETWINDOWRGN", fnSetWindowRgn}, {"MOVEGET", fnMoveGet},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

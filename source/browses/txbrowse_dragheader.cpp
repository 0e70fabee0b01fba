// The header being dragged to another place: once the pressed header leaves its cell, a
// borderless child window of the browse's parent shows it raised and follows the mouse,
// centred on it, until the button is released. The window (hDragWnd) and its picture
// (hDragBmp) are the browse's while they live; the release and the browse's end take both away.
#include <windows.h>

#include <algorithm>

#include "source/browses/txbrowse.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_dragheader_local {

// The header as the drag shows it: its colours, its text centred, a raised frame.
HBITMAP headerPicture(const Value& s, const Value& col, int width, int height) {
    gdi::WindowContext screen(nullptr);
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(screen);
    gdi::Bitmap picture(CreateCompatibleBitmap(screen, width, height));
    if (!picture || !mem.get()) return nullptr;
    {
        gdi::Selection bitmap(mem, picture.get());
        gdi::Selection font(mem, fontOf(s));
        const Colours look = coloursOf(s, col, xsel::bClrHeader, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
        paint::fill(mem, RECT{0, 0, width, height}, look.back);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, look.text);
        const std::wstring text = wideFromAnsi(xsel::cHeader(col).str());
        RECT inner{3, 2, width - 3, height - 2};
        DrawTextW(mem, text.c_str(), static_cast<int>(text.size()), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        paint::frame3D(mem, 0, 0, width - 1, height - 1, paint::Look::Raised);
    }
    return picture.release();
}

}  // namespace txbrowse_dragheader_local
}  // namespace

void dragHeader(const Value& s, const Value& col, int64_t x, int64_t y) {
    using namespace txbrowse_dragheader_local;
    HWND browse = windowOf(s);
    HWND parent = browse ? GetParent(browse) : nullptr;
    if (!parent) return;
    const int width = static_cast<int>(widthOf(col)), height = static_cast<int>(std::max<int64_t>(bandsOf(s).header - 3, 8));
    // A repaint of the browse still pending would draw over its sibling: it goes first.
    UpdateWindow(browse);
    POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
    MapWindowPoints(browse, parent, &at, 1);
    const int left = at.x - width / 2, top = at.y - height / 2;
    HWND shown = toHwnd(wsel::hDragWnd(s));
    if (shown && IsWindow(shown)) {
        SetWindowPos(shown, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    // The browse leaves its sibling's place alone from now on, whatever repaints it.
    SetWindowLongPtrW(browse, GWL_STYLE, GetWindowLongPtrW(browse, GWL_STYLE) | WS_CLIPSIBLINGS);
    HBITMAP picture = headerPicture(s, col, width, height);
    if (!picture) return;
    shown = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_BITMAP, left, top, width, height, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!shown) {
        DeleteObject(picture);
        return;
    }
    SendMessageW(shown, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    put(wsel::set_hDragWnd, s, handleValue(shown));
    put(wsel::set_hDragBmp, s, handleValue(picture));
    SetWindowPos(shown, HWND_TOP, left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool dropHeader(const Value& s) {
    HWND shown = toHwnd(wsel::hDragWnd(s));
    HBITMAP picture = toHandle<HBITMAP>(wsel::hDragBmp(s));
    put(wsel::set_hDragWnd, s, Value());
    put(wsel::set_hDragBmp, s, Value());
    if (shown && IsWindow(shown)) DestroyWindow(shown);
    if (picture) DeleteObject(picture);
    return shown != nullptr;
}

}  // namespace win::xbrowse

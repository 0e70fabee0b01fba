// A hidden main window shown maximised, its children laid out before it shows.
#include "source/winapi/showmaximized.h"

namespace win {

namespace {

// Where the system puts a maximised window with a caption on its monitor: the work area, the
// sizing border outside it. A window that asks for another place when maximised is still laid
// out right by its WM_SIZE, only once more.
bool maximisedPlace(HWND h, LONG_PTR style, RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTOPRIMARY), &monitor)) return false;
    place = monitor.rcWork;
    const auto border = static_cast<DWORD>(style & ~static_cast<LONG_PTR>(WS_BORDER));
    return AdjustWindowRectEx(&place, border, FALSE, static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE))) != 0;
}

bool shownAlready(HWND h, LONG_PTR style) {
    return IsWindowVisible(h) || (style & (WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE)) ||
           (style & WS_CAPTION) != WS_CAPTION || !(style & WS_MAXIMIZEBOX);
}

}  // namespace

void showMaximized(HWND h) {
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    RECT place{};
    if (shownAlready(h, style) || !maximisedPlace(h, style, place)) {
        ShowWindow(h, SW_SHOWMAXIMIZED);
        return;
    }
    // The place to restore to is taken from the window as it is now (asking for the placement
    // records it); marked maximised, the window keeps it while it takes its maximised place,
    // which the show then finds it in.
    WINDOWPLACEMENT restored{};
    restored.length = sizeof restored;
    GetWindowPlacement(h, &restored);
    SetWindowLongPtrW(h, GWL_STYLE, style | WS_MAXIMIZE);
    SetWindowPos(h, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(h, SW_SHOWMAXIMIZED);
}

}  // namespace win

// The MDI frame procedure and the creation records of the client and its children.
#include "source/winapi/mdi.h"

#include "source/winapi/winfuncs.h"

namespace win {

// Only direct children of the frame are searched, and the first of the class in Z order is taken;
// null when there is none.
HWND mdiClientOf(HWND frame) { return frame ? FindWindowExW(frame, nullptr, L"MDICLIENT", nullptr) : nullptr; }

LRESULT CALLBACK mdiFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefFrameProcW(hWnd, mdiClientOf(hWnd), msg, wParam, lParam);
}

namespace {

int coord(int64_t v) { return v == kDefaultCoord ? CW_USEDEFAULT : static_cast<int>(v); }

}  // namespace

// Arguments come as top, left, bottom, right, while the record wants a corner and a size.
MDICREATESTRUCTW mdiCreateRecord(const wchar_t* cls, const wchar_t* title, int64_t top, int64_t left, int64_t bottom,
                                 int64_t right, int64_t style, LPARAM param) {
    MDICREATESTRUCTW r{};
    r.szClass = cls;
    r.szTitle = title;
    r.hOwner = programInstance();
    r.x = coord(left);
    r.y = coord(top);
    // The right edge decides how bottom is read: here bottom is already a height, in the other
    // branch an edge.
    if (right == kDefaultCoord) {
        r.cx = coord(right);
        r.cy = coord(bottom);
    } else {
        // Both edges belong to the window: left 10 and right 109 make a width of 100.
        r.cx = static_cast<int>(right - left + 1);
        r.cy = bottom == kDefaultCoord ? CW_USEDEFAULT : static_cast<int>(bottom - top + 1);
    }
    r.style = static_cast<DWORD>(style);
    r.lParam = param;
    return r;
}

CLIENTCREATESTRUCT clientCreateRecord(HMENU windowMenu, UINT firstChildId) {
    CLIENTCREATESTRUCT c{};
    c.hWindowMenu = windowMenu;
    c.idFirstChild = firstChildId;
    return c;
}

}  // namespace win

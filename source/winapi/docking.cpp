// Docking against the parent's edges. The offsets of one or two pixels let the docked bars'
// borders overlap the parent's edges.
#include "source/winapi/docking.h"

#include <string>

namespace win {

namespace {

struct Size {
    int w = 0, h = 0;
};

// A null or destroyed window measures 0 by 0, so a missing neighbour takes no room in the docking
// sums below.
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

// True when the parent itself has no parent or owner. The callers shift their edges by a pixel on
// this answer.
bool topLevelParent(HWND h) { return GetParent(GetParent(h)) == nullptr; }

std::wstring classOf(HWND h) {
    wchar_t buf[64] = {};
    if (h) GetClassNameW(h, buf, 64);
    return buf;
}

}  // namespace

// False also covers a null or dead window, a move not needed and a failed move.
bool moveChildUnlessPlaced(HWND h, int x, int y, int width, int height) {
    RECT r{};
    if (!h || !GetWindowRect(h, &r)) return false;
    // GetWindowRect answers in screen coordinates while MoveWindow takes the parent's client ones,
    // so both corners are converted before the comparison.
    MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    if (r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height) return false;
    return MoveWindow(h, x, y, width, height, TRUE) != 0;
}

void dockTop(HWND h) {
    RECT c = clientOfParent(h);
    std::wstring cls = classOf(h);
    int xy = cls == L"ReBarWindow32" || cls == L"ToolbarWindow32" ? 0 : -1;
    // In a client area 800 wide a plain bar gets x -1 and width 802, hiding its left and right
    // borders. The two bar classes above start at 0.
    moveChildUnlessPlaced(h, xy, xy, c.right + 2, sizeOf(h).h);
}

void dockBottom(HWND h) {
    RECT c = clientOfParent(h);
    int own = sizeOf(h).h;
    // With a client height of 600 and a bar of 20, y is 581 under a top-level parent and 580 under
    // a nested one.
    moveChildUnlessPlaced(h, -1, c.bottom + (topLevelParent(h) ? 1 : 0) - own, c.right + 2, own);
}

void dockLeft(HWND h, HWND top, HWND bottom) {
    RECT c = clientOfParent(h);
    bool topLevel = topLevelParent(h);
    int t = sizeOf(top).h, b = sizeOf(bottom).h;
    // Client height 600, top bar 30, bottom bar 20, top-level parent: y is 28 and the height 552,
    // ending at 580 where the bottom bar's room begins.
    moveChildUnlessPlaced(h, 0, t - (topLevel ? 0 : 1) - 2, sizeOf(h).w, c.bottom + 1 + (topLevel ? 1 : 0) - t - b);
}

void dockRight(HWND h, HWND top, HWND bottom) {
    RECT c = clientOfParent(h);
    bool topLevel = topLevelParent(h);
    int t = sizeOf(top).h, b = sizeOf(bottom).h, own = sizeOf(h).w;
    moveChildUnlessPlaced(h, c.right - own, t - (topLevel ? 0 : 1), own, c.bottom + 1 + (topLevel ? 1 : 0) - t - b);
}

void dockClient(HWND h, HWND top, HWND bottom, HWND left, HWND right, bool mdi, int bevel) {
    RECT c = clientOfParent(h);
    int cw = c.right, ch = c.bottom;
    int t = sizeOf(top).h + (top && classOf(top) == L"ToolbarWindow32" ? 2 : 0);
    int b = sizeOf(bottom).h;
    // One pixel less than the left bar's width, so the client area covers that bar's last column.
    int l = left ? sizeOf(left).w - 1 : 0;
    int r = sizeOf(right).w;
    if (bevel > 0) {
        t += bevel;
        b += bevel;
        l += bevel;
        r += bevel;
        // With a bevel the margin is kept clear on all four sides and none of the border overlaps
        // below apply.
        moveChildUnlessPlaced(h, l, t, cw - l - r, ch - t - b);
    } else if (!topLevelParent(h)) {
        moveChildUnlessPlaced(h, l, t - (t ? 2 : 0), cw - l - r, ch - t + (t ? 1 : 0) - b + 1);
    } else {
        int m = mdi ? 1 : 0;
        int y = t ? t - (2 - m) : -1;
        // Client height 600, top 30, bottom 20: without MDI y is 28 and the height 553, with MDI
        // 29 and 552, both ending at 581.
        int height = ch - t + (t ? 1 : 0) - b + (!t && !mdi ? 1 : 0) + 3 - (mdi ? 2 : 1);
        moveChildUnlessPlaced(h, l - 1, y, cw - l - r + 2, height);
    }
}

}  // namespace win

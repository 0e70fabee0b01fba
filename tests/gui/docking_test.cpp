// Docking against the parent's edges: the places docked to, and a move that would change
// nothing left undone (it costs a round of messages and a repaint).
#include <gtest/gtest.h>

#include "source/winapi/docking.h"

namespace docking_test {

// A child that counts the moves it is told of, in its user data.
LRESULT CALLBACK countingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_WINDOWPOSCHANGED) SetWindowLongPtrW(h, GWLP_USERDATA, GetWindowLongPtrW(h, GWLP_USERDATA) + 1);
    return DefWindowProcW(h, msg, w, l);
}

class Docking : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = countingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DockingTestChild";
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, L"DockingTestChild", L"", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }
    RECT placed() const {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    LONG_PTR moves() const { return GetWindowLongPtrW(child, GWLP_USERDATA); }
    HWND parent = nullptr, child = nullptr;
};

TEST_F(Docking, MoveChildUnlessPlacedMovesOnlyWhatChanges) {
    struct Case {
        int x, y, w, h;
        bool moves;
    };
    const Case cases[] = {{5, 5, 50, 20, false}, {6, 5, 50, 20, true}, {6, 5, 50, 20, false}, {6, 5, 51, 20, true},
                          {6, 5, 51, 21, true},  {-1, -1, 302, 20, true}, {-1, -1, 302, 20, false}};
    for (const Case& c : cases) {
        LONG_PTR before = moves();
        EXPECT_EQ(win::moveChildUnlessPlaced(child, c.x, c.y, c.w, c.h), c.moves)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(moves() > before, c.moves);
        RECT r = placed();
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
        EXPECT_EQ(r.right - r.left, c.w);
        EXPECT_EQ(r.bottom - r.top, c.h);
    }
    EXPECT_FALSE(win::moveChildUnlessPlaced(nullptr, 0, 0, 1, 1));
}

TEST_F(Docking, TopAndBottomBarsSpanTheParentAndADockedBarStaysPut) {
    win::dockTop(child);
    RECT r = placed();
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.right - r.left, 302);
    EXPECT_EQ(r.bottom - r.top, 20);
    LONG_PTR before = moves();
    win::dockTop(child);
    EXPECT_EQ(moves(), before);
    win::dockBottom(child);
    r = placed();
    EXPECT_EQ(r.bottom, 201);   // a top-level parent: one pixel below its client area
    EXPECT_EQ(r.right - r.left, 302);
}

}  // namespace docking_test

// Screen captures of a window that hangs past the screen's edges, as a maximized window's frame
// does: the part on the screen is copied at its place, the rest is black, and the copy is not
// lost whole.
#include <gtest/gtest.h>

#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"

namespace screencapture_test {

constexpr COLORREF kFill = RGB(0, 160, 80);

LRESULT CALLBACK plainProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(h, msg, w, l); }

// A borderless pop-up filled with kFill at `r` (screen coordinates), shown and painted.
HWND filledWindow(const RECT& r, HBRUSH fill) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = fill;
    wc.lpszClassName = L"CaptureEdgeTest";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(h);
    for (int i = 0; i < 20; ++i) {   // the display shows it a moment after the paint
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(25);
    }
    return h;
}

TEST(ScreenCapture, AWindowPastTheScreensEdgesShowsItsOnScreenPart) {
    const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const RECT past{-40, -30, 160, 120};   // 40 and 30 pixels off the top left corner
    win::gdi::Brush fill(CreateSolidBrush(kFill));
    HWND h = filledWindow(past, fill.get());
    ASSERT_NE(h, nullptr);

    RECT shown = win::onScreen(past);
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.right, 160);
    EXPECT_EQ(shown.bottom, 120);
    RECT nowhere = win::onScreen(RECT{right + 10, 0, right + 50, 40});
    EXPECT_TRUE(IsRectEmpty(&nowhere));

    win::ScreenImage image = win::captureScreen(past);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 150);
    EXPECT_EQ(image.colourAt(100, 80), kFill);      // on the screen
    EXPECT_EQ(image.colourAt(40, 30), kFill);       // the screen's top left pixel
    EXPECT_EQ(image.colourAt(10, 10), RGB(0, 0, 0));   // past the edge
    EXPECT_EQ(image.countOf(kFill), 160 * 120);

    win::ScreenImage clipped = win::captureScreen(shown);
    EXPECT_EQ(clipped.countOf(kFill), 160 * 120);
    EXPECT_EQ(clipped.distinctColours(), 1);
    DestroyWindow(h);
}

}  // namespace screencapture_test

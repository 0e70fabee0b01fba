// The canvas bitmap (a canvas painted into and copied, transparent painting of a picture,
// everything it owns deleted by Destroy), the balloon tip's single hide timer and its place on
// the screen, and the find dialog entered among the modeless dialogs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace canvasbitmap_test {

using rt::Value;
using namespace guitest;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;

// The owner window for the canvases and tips. Tests destroy those themselves before this
// destructor runs.
struct Screen {
    Value window = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(12), num(50), text("Lienzo")});
    Screen() { ShowWindow(win::windowOf(window), SW_SHOW); }
    ~Screen() { DestroyWindow(win::windowOf(window)); }
};

// GetObjectType answers zero for a handle that is no longer a GDI object, so the tests keep the
// handle value and ask again after Destroy.
bool isGdiObject(const Value& h) { return GetObjectType(win::toHandle<HGDIOBJ>(h)) != 0; }

// The colour at (x, y) of a bitmap.
COLORREF pixelOf(const Value& bitmap, int x, int y) {
    // A bitmap can be selected into only one device context at a time, so this may be called only
    // outside BeginPaint and EndPaint. The selection is declared last and so is undone before its
    // context goes.
    win::gdi::WindowContext screen(nullptr);
    win::gdi::DeviceContext mem = win::gdi::DeviceContext::compatibleWith(screen);
    win::gdi::Selection held(mem, win::toHandle<HBITMAP>(bitmap));
    return GetPixel(mem, x, y);
}

TEST(CanvasBitmap, ACanvasIsFilledPaintedIntoAndDestroyed) {
    Screen screen;
    // The last argument asks for a mask, kept in hBmp2 beside the picture. The fill is green, the
    // mask starts black, and nMedW is half the width: 40 / 2 = 20.
    Value canvas = rt::send(call("TC5BITMAP"), "MakeMem", {num(40), num(30), num(0x00FF00), screen.window, Value::logical(true)});
    Value bmp = rt::send(canvas, "hBmp"), mask = rt::send(canvas, "hBmp2");
    ASSERT_TRUE(isGdiObject(bmp));
    ASSERT_TRUE(isGdiObject(mask));
    EXPECT_EQ(rt::send(canvas, "nMedW").asInt64(), 20);
    EXPECT_EQ(pixelOf(bmp, 5, 5), 0x00FF00u);
    EXPECT_EQ(pixelOf(mask, 5, 5), 0u);
    HDC dc = win::toHandle<HDC>(rt::send(canvas, "BeginPaint", {num(0)}));
    ASSERT_TRUE(dc);
    // FillRect leaves out the right and bottom edges, so this covers 0 to 9 both ways and the
    // pixel at 5, 5 turns from green to red.
    RECT r{0, 0, 10, 10};
    win::gdi::Brush red(CreateSolidBrush(RGB(255, 0, 0)));
    FillRect(dc, &r, red);
    rt::send(canvas, "EndPaint");
    EXPECT_EQ(pixelOf(bmp, 5, 5), RGB(255, 0, 0));
    rt::send(canvas, "Destroy");
    EXPECT_FALSE(isGdiObject(bmp));
    EXPECT_FALSE(isGdiObject(mask));
}

TEST(CanvasBitmap, APictureWithAMaskLeavesItsWhitePixelsOut) {
    Screen screen;
    call("SETRESOURCES", {text("RORER.DLL")});
    Value picture = rt::send(call("TC5BITMAP"), "New", {text("PRUEBA"), screen.window, Value::logical(true)});
    const int w = static_cast<int>(rt::send(picture, "nWidth").asInt64()), h = static_cast<int>(rt::send(picture, "nHeight").asInt64());
    // Stops here if the picture did not load; with no width the loops below would compare nothing
    // and pass.
    ASSERT_GT(w, 0);
    // The palette handle is taken now, because it can only be checked after Destroy if it was kept
    // beforehand.
    Value pal = rt::send(picture, "hPal");
    // Onto a blue canvas: where the picture is white, the canvas stays blue.
    Value canvas = rt::send(call("TC5BITMAP"), "MakeMem", {num(w), num(h), num(0xFF0000), screen.window});
    HDC dc = win::toHandle<HDC>(rt::send(canvas, "BeginPaint", {num(0)}));
    rt::send(picture, "FastPaint", {win::handleValue(dc), num(0), num(0)});
    rt::send(canvas, "EndPaint");
    Value image = rt::send(picture, "hBmp");
    int white = 0, kept = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF p = pixelOf(image, x, y), c = pixelOf(rt::send(canvas, "hBmp"), x, y);
            if (p == RGB(255, 255, 255)) {
                // White source pixels must leave the canvas blue, 0xFF0000 in BBGGRR order. All
                // others must arrive unchanged.
                ++white;
                kept += c == 0xFF0000;
            } else {
                EXPECT_EQ(c, p) << x << "," << y;
                // One wrong pixel is enough; going on could report a failure for each pixel of the
                // picture.
                if (c != p) return;
            }
        }
    EXPECT_EQ(kept, white);
    rt::send(picture, "Destroy");
    rt::send(canvas, "Destroy");
    EXPECT_FALSE(isGdiObject(image));
    // A picture may come without a palette, in which case the handle is zero and there is nothing
    // to check.
    if (pal.asInt64()) {
        EXPECT_FALSE(isGdiObject(pal));
    }
}

TEST(CanvasBitmap, AlignedPaintingPlacesThePicture) {
    Screen screen;
    Value canvas = rt::send(call("TC5BITMAP"), "MakeMem", {num(100), num(80), num(0xFFFFFF), screen.window});
    Value dot = rt::send(call("TC5BITMAP"), "MakeMem", {num(4), num(4), num(0), screen.window});
    HDC dc = win::toHandle<HDC>(rt::send(canvas, "BeginPaint", {num(0)}));
    // The box is top, left, bottom, right, so it spans the whole 100 x 80 canvas.
    Value box = Value::array({num(0), num(0), num(80), num(100)});
    // All three go into one painting because the 4 x 4 squares do not overlap: they start at 3, 3,
    // at 93, 73 and at 48, 38. The point 20, 20 is under none of them and stays white.
    for (const char* align : {"TOP_LEFT", "BOTTOM_RIGHT", "CENTER"})
        rt::send(dot, "PaintAlign", {win::handleValue(dc), box, text(align)});
    rt::send(canvas, "EndPaint");
    Value bmp = rt::send(canvas, "hBmp");
    EXPECT_EQ(pixelOf(bmp, 3, 3), 0u);     // top-left, margin 3
    EXPECT_EQ(pixelOf(bmp, 93, 73), 0u);   // bottom-right: 100 - 4 - 3, 80 - 4 - 3
    EXPECT_EQ(pixelOf(bmp, 48, 38), 0u);   // centre: 50 - 2, 40 - 2
    EXPECT_EQ(pixelOf(bmp, 20, 20), 0xFFFFFFu);
    rt::send(dot, "Destroy");
    rt::send(canvas, "Destroy");
}

TEST(BalloonTip, OnePaintingOneHideTimerAndTheTimerHidesIt) {
    Screen screen;
    Value tip = rt::send(call("TC5TIP"), "New", {screen.window});
    HWND h = win::windowOf(tip);
    ASSERT_TRUE(h);
    EXPECT_FALSE(IsWindowVisible(h));
    // Other timers may already be listed, so the count is compared with this one and not with
    // zero.
    const size_t timersBefore = win::coreState().timers.size();
    rt::send(tip, "Show", {num(10), num(10), text("Nota del día\r\nsegunda línea"), screen.window});
    EXPECT_TRUE(IsWindowVisible(h));
    UpdateWindow(h);
    // With the UpdateWindow before it, this makes at least four paintings. If each added a timer,
    // the count would rise by that many and not by one.
    for (int i = 0; i < 3; ++i) RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Every painting replaced the timer: one is listed, of two seconds.
    EXPECT_EQ(win::coreState().timers.size(), timersBefore + 1);
    Value timer = rt::send(tip, "oTimer");
    ASSERT_TRUE(timer.isObject());
    EXPECT_EQ(rt::send(timer, "nInterval").asInt64(), 2000);
    EXPECT_TRUE(rt::send(timer, "lActive").asLogical());
    // The timer's turn: the tip hides and its timer goes.
    call("TIMEREVENT", {rt::send(timer, "nId")});
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(win::coreState().timers.size(), timersBefore);
    DestroyWindow(h);
}

TEST(BalloonTip, NearTheLowerRightCornerItStaysInsideTheScreen) {
    Screen screen;
    Value tip = rt::send(call("TC5TIP"), "New", {screen.window});
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Row, then column, two pixels from the screen's corner, with no window given. On a 1920 x
    // 1080 screen the tip is asked for at row 1078, column 1918, and must end at 1910 across and
    // 1070 down.
    rt::send(tip, "Show", {num(sh - 2), num(sw - 2), text("Un texto de aviso"), Value()});
    RECT r{};
    GetWindowRect(win::windowOf(tip), &r);
    EXPECT_EQ(r.right, sw - 10);
    EXPECT_EQ(r.bottom, sh - 10);
    // The second item of the answer is the number of lines: two line breaks make three.
    Value size = rt::send(tip, "MaxLen", {text("uno\r\ndos\r\ntres")});
    EXPECT_EQ(size.arr()->items[1].asInt64(), 3);
    DestroyWindow(win::windowOf(tip));
}

TEST(FindDialog, OpensModelessAndIsServedByTheLoop) {
    Screen screen;
    // The call returns with the dialog still open, so the program's own message loop has to serve
    // it. That is why its handle must be in the modeless list.
    Value dlg = call("DLGFINDTEXT", {text("nómina"), screen.window});
    HWND h = win::windowOf(dlg);
    ASSERT_TRUE(h);
    EXPECT_TRUE(IsWindowVisible(h));
    const auto& modeless = win::coreState().modeless;
    EXPECT_NE(std::find(modeless.begin(), modeless.end(), h), modeless.end());
    EXPECT_NE(rt::send(dlg, "nFindMsgString").asInt64(), 0);
    EXPECT_EQ(rt::className(dlg), "TDLGFIND");
    DestroyWindow(h);
}

}  // namespace canvasbitmap_test

// A window painting the 2007 menu items, a gradient band, a browse cell and a masked picture
// in its bPainted block, captured from the screen and sampled.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "source/base/objdata.h"
#include "tests/gui/canvas.h"
#include "tests/gui/bmpfile.h"
#include "tests/gui/harness.h"

namespace paintshot_test {

using rt::Value;
using namespace guitest;


// Prepares a menu item, a picture and a paint block, then lets a script drive the window that runs
// the block: wait until it is visible, work out where its client area starts, save the screen
// until the sampled colours match, and end the window. The lambdas capture locals by reference, so
// the menu, picture and file buffer must outlive the run.
TEST(PaintShot, MenuItemsGradientAndPictureOnTheScreen) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, L"Abrir");
    win::gdi::Bitmap pic(makePicture(16, 16, [](int x, int y) { return x < 4 && y < 4 ? RGB(255, 0, 255) : RGB(0, 128, 0); }));
    Value painted = rt::nativeBlock([&](rt::Frame& f) {
        HDC dc = win::toHandle<HDC>(f.arg(1));
        // The colour moves by 255 * 256 / 30 = 2176 a row in 8.8 fixed point. After 29 steps red
        // is 65280 - 63104 = 2176, or 8 when divided by 256, and blue is 63104 / 256 = 246: the
        // RGB(8, 0, 246) expected at y = 30, just below the 30 rows asked for.
        call("GRADIENT", {f.arg(1), rectValue(0, 0, 30, 300), num(RGB(255, 0, 0)), num(RGB(0, 0, 255))});
        for (UINT state : {static_cast<UINT>(ODS_SELECTED), static_cast<UINT>(ODS_GRAYED)}) {
            DRAWITEMSTRUCT d{};
            d.CtlType = ODT_MENU;
            d.itemID = 101;
            d.itemAction = ODA_DRAWENTIRE;
            d.itemState = state;
            d.hwndItem = reinterpret_cast<HWND>(menu);
            d.hDC = dc;
            const int top = state == ODS_SELECTED ? 40 : 62;
            d.rcItem = RECT{10, top, 190, top + 22};
            call("MENUDRAW2007", {Value::handle(reinterpret_cast<uintptr_t>(&d)), Value::string("Abrir\tCtrl+A"), num(0),
                                  win::handleValue(pic.get()), num(0)});
        }
        call("DRAWMASKED", {f.arg(1), win::handleValue(pic.get()), num(100), num(220)});
        return Value();
    });
    Value w = rt::send(call("TWINDOW"), "New", {num(2), num(2), num(20), num(60), Value::string("Pintura")});
    HWND h = win::toHwnd(win::getData(w, "hWnd"));
    std::vector<char> file;
    POINT client{0, 0};
    auto at = [&](int x, int y) { return bmpPixel(file, client.x + x, client.y + y); };
    // Everything checked below, as the saved screenshot shows it.
    auto shown = [&] {
        // Points with y from 40 to 61 lie in the selected item, those from 62 to 83 in the grayed
        // one. (230, 110) is pixel (10, 10) of the picture drawn at row 100, column 220, clear of
        // its magenta corner.
        return at(150, 0) == RGB(255, 0, 0) && at(150, 30) == RGB(8, 0, 246) && at(10, 50) == RGB(221, 207, 155) &&
               at(100, 40) == RGB(221, 207, 155) && GetRValue(at(180, 55)) == 255 && GetBValue(at(180, 55)) < 200 &&
               at(32, 81) == RGB(233, 238, 238) && at(34, 70) == RGB(197, 197, 197) && at(18, 50) == RGB(0, 128, 0) &&
               at(230, 110) == RGB(0, 128, 0);
    };
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(h) != 0; })
        .then([&] {
            RECT r{};
            GetWindowRect(h, &r);
            // Turns the client origin into its offset from the window's outer corner, which at()
            // adds to every sample.
            ClientToScreen(h, &client);
            client.x -= r.left;
            client.y -= r.top;
        })
        // Taken again until the display shows the painting (it shows it some time later).
        .waitUntil([&] {
            saveShown(h, "paint2007.bmp");
            std::ifstream in("paint2007.bmp", std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), {});
            // The size test comes first, so no pixel is looked up in an empty file.
            return file.size() > 1000u && shown();
        })
        .then([&] { rt::send(w, "End"); });
    script.run([&] { rt::send(w, "Activate", {Value(), Value(), Value(), Value(), Value(), painted}); });
    DestroyMenu(menu);
    ASSERT_GT(file.size(), 1000u);
    EXPECT_EQ(at(150, 0), RGB(255, 0, 0));
    EXPECT_EQ(at(150, 30), RGB(8, 0, 246));
    EXPECT_EQ(at(10, 50), RGB(221, 207, 155));
    EXPECT_EQ(at(100, 40), RGB(221, 207, 155));
    EXPECT_EQ(GetRValue(at(180, 55)), 255);
    EXPECT_LT(GetBValue(at(180, 55)), 200);
    EXPECT_EQ(at(32, 81), RGB(233, 238, 238));
    EXPECT_EQ(at(34, 70), RGB(197, 197, 197));
    EXPECT_EQ(at(18, 50), RGB(0, 128, 0));
    EXPECT_EQ(at(230, 110), RGB(0, 128, 0));
}

}  // namespace paintshot_test

// TBtnBmp: clicks on release over the button only, one click at a time (also after a failing
// action), the popup from the last 13 pixels, the hover picture and the 2007 gradient on
// screen, and 200 rounded buttons that leave the tracker and the palette list as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "source/function/palettelist.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace {

using rt::Value;

Value num(int64_t n) { return Value::integer(n); }
Value text(const std::string& s) { return Value::string(s); }
Value call(const char* fn, std::initializer_list<Value> args = {}) { return rt::runtime().call(fn, args); }

// A solid 16 x 16 .bmp whose top-left pixel is magenta (left out when drawn).
std::string solidBmp(const std::string& name, COLORREF colour) {
    const int side = 16;
    std::string file(54 + side * side * 3, '\0');
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i)); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            COLORREF c = x == 0 && y == side - 1 ? RGB(255, 0, 255) : colour;   // bottom-up: the last row is the top
            char* p = &file[54 + (y * side + x) * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    std::ofstream(name, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    return name;
}

Value newWindow() { return picturetest::newShownWindow("Botones"); }

struct ButtonSetup {
    int width = 60, height = 40;
    std::string normal, hover;
    Value action;
    bool look2007 = false;
    int top = 10, left = 10;
};

Value newButton(const Value& parent, const ButtonSetup& b) {
    std::vector<Value> args(26);
    args[0] = num(b.top);
    args[1] = num(b.left);
    args[2] = num(b.width);
    args[3] = num(b.height);
    args[6] = text(b.normal);
    args[8] = b.action;
    args[9] = parent;
    args[20] = Value::logical(b.look2007);
    args[22] = text(b.hover);
    return rt::send(call("TBTNBMP"), "New", std::span<const Value>(args));
}

LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void press(HWND h, int x, int y) { SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
void release(HWND h, int x, int y) { SendMessageW(h, WM_LBUTTONUP, 0, at(x, y)); }

COLORREF shownAt(HWND h, int x, int y) { return picturetest::windowPixel(h, x, y); }
using picturetest::similar;
using picturetest::trackerEntries;

TEST(BtnBmp, ClicksOnReleaseOverTheButtonOnly) {
    Value w = newWindow();
    int clicks = 0;
    ButtonSetup setup;
    setup.action = rt::nativeBlock([&](rt::Frame&) { ++clicks; return Value(); });
    Value b = newButton(w, setup);
    HWND h = win::windowOf(b);
    press(h, 5, 5);
    EXPECT_TRUE(win::getData(b, "lPressed").asLogical());
    release(h, 200, 5);   // outside: drawn up, no click
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(win::getData(b, "lPressed").asLogical());
    EXPECT_NE(GetCapture(), h);
    press(h, 5, 5);
    release(h, 30, 20);
    EXPECT_EQ(clicks, 1);
    // Enter shows it pressed; the click comes with the key-up.
    SendMessageW(h, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(clicks, 1);
    SendMessageW(h, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(clicks, 2);
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, OneClickAtATimeAndTheMarkGoesWhenTheActionFails) {
    Value w = newWindow();
    int runs = 0;
    bool fail = false;
    Value b;
    ButtonSetup setup;
    setup.action = rt::nativeBlock([&](rt::Frame&) {
        ++runs;
        rt::send(b, "Click");   // a second click while this one runs: ignored
        if (fail) throw std::runtime_error("action failed");
        return Value();
    });
    b = newButton(w, setup);
    rt::send(b, "Click");
    EXPECT_EQ(runs, 1);
    fail = true;
    EXPECT_THROW(rt::send(b, "Click"), std::runtime_error);
    EXPECT_FALSE(win::getData(b, "lProcessing").asLogical());
    fail = false;
    rt::send(b, "Click");
    EXPECT_EQ(runs, 3);
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, ThePopupOpensFromTheLastThirteenPixels) {
    Value w = newWindow();
    int clicks = 0, popups = 0;
    ButtonSetup setup;
    setup.action = rt::nativeBlock([&](rt::Frame&) { ++clicks; return Value(); });
    Value b = newButton(w, setup);
    win::setData(b, "oPopup", rt::nativeBlock([&](rt::Frame&) { ++popups; return Value(); }));
    HWND h = win::windowOf(b);
    RECT r{};
    GetClientRect(h, &r);
    press(h, 5, 5);
    release(h, r.right - 13, 5);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 0);
    press(h, 5, 5);
    release(h, r.right - 14, 5);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 1);
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, HoverPictureAndTheGradientOf2007OnScreen) {
    Value w = newWindow();
    ButtonSetup setup;
    setup.normal = solidBmp("normal.bmp", RGB(0, 0, 255));
    setup.hover = solidBmp("hover.bmp", RGB(255, 0, 0));
    setup.look2007 = true;
    Value b = newButton(w, setup);
    HWND h = win::windowOf(b);
    EXPECT_EQ(shownAt(h, 30, 20), RGB(0, 0, 255));
    EXPECT_TRUE(similar(shownAt(h, 30, 3), RGB(219, 230, 244), 24));   // first stop, near its top
    SendMessageW(h, WM_MOUSEMOVE, 0, at(30, 20));
    EXPECT_TRUE(win::getData(b, "lMOver").asLogical());
    EXPECT_EQ(shownAt(h, 30, 20), RGB(255, 0, 0));
    EXPECT_TRUE(similar(shownAt(h, 30, 3), RGB(255, 253, 222), 24));
    EXPECT_NE(shownAt(h, 22, 12), RGB(255, 0, 255));   // the picture's corner colour is left out
    int colours = guitest::saveScreenshot(h, "btnbmp2007.bmp");
    EXPECT_GT(colours, 3);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(h, probe), ERROR);   // rounded: the window has its region
    DeleteObject(probe);
    SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(shownAt(h, 30, 20), RGB(0, 0, 255));
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, TwoHundredRoundedButtonsLeaveTrackerAndPaletteListAsTheyWere) {
    std::string picture = solidBmp("many.bmp", RGB(0, 128, 0));
    size_t tracked = trackerEntries(), listed = win::paletteListSize();
    Value w = newWindow();
    for (int i = 0; i < 200; ++i) {
        ButtonSetup setup;
        setup.normal = picture;
        setup.look2007 = true;
        setup.width = 20;
        setup.height = 20;
        setup.top = (i / 20) * 22;
        setup.left = (i % 20) * 22;
        Value b = newButton(w, setup);
        UpdateWindow(win::windowOf(b));
    }
    EXPECT_EQ(win::paletteListSize(), listed + 200);
    DestroyWindow(win::windowOf(w));
    EXPECT_EQ(win::paletteListSize(), listed);
    EXPECT_EQ(trackerEntries(), tracked);
}

}  // namespace

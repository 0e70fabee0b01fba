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
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/graphics/palettelist.h"
#include "source/handles.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace btnbmp_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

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
    std::string normal, hover, disabled;
    Value action;
    bool look2007 = false;
    bool border = true;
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
    args[17] = text(b.disabled);
    args[18] = Value::logical(b.border);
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
    // Read once the display shows the button (bounded).
    int colours = 0;
    guitest::pumpUntil([&] { return (colours = guitest::saveShown(h, "btnbmp2007.bmp")) > 3; });
    EXPECT_GT(colours, 3);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(h, probe), ERROR);   // rounded: the window has its region
    DeleteObject(probe);
    SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(shownAt(h, 30, 20), RGB(0, 0, 255));
    DestroyWindow(win::windowOf(w));
}

// Made without a border, the button frames itself while the pointer is over it and loses the
// frame when the pointer leaves or the focus goes, never holding the mouse (a held mouse would
// keep the window's clicks from everything else).
TEST(BtnBmp, AFlatButtonShowsItsBorderOnlyWhileThePointerIsOverIt) {
    Value w = newWindow();
    ButtonSetup setup;
    setup.normal = solidBmp("flat.bmp", RGB(0, 128, 0));
    setup.border = false;
    Value flat = newButton(w, setup);
    HWND h = win::windowOf(flat);
    auto bordered = [&] { return win::getData(flat, "lBorder").asLogical(); };
    const COLORREF corner = shownAt(h, 0, 0);
    EXPECT_FALSE(bordered());
    SendMessageW(h, WM_MOUSEMOVE, 0, at(30, 20));
    EXPECT_TRUE(bordered());
    EXPECT_NE(GetCapture(), h);
    EXPECT_NE(shownAt(h, 0, 0), corner);   // the raised frame's edge
    SendMessageW(h, WM_MOUSEMOVE, 0, at(30, 20));   // still over it: nothing changes
    EXPECT_TRUE(bordered());
    SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bordered());
    EXPECT_EQ(shownAt(h, 0, 0), corner);
    SendMessageW(h, WM_MOUSEMOVE, 0, at(30, 20));
    SetFocus(h);
    SetFocus(win::windowOf(w));
    EXPECT_FALSE(bordered());
    EXPECT_NE(GetCapture(), h);

    setup.border = true;
    setup.left = 100;
    Value framed = newButton(w, setup);
    SendMessageW(win::windowOf(framed), WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(win::getData(framed, "lBorder").asLogical());   // a bordered button keeps it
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

// The screen's pixel (x, y) of the window's client area once the display shows `want`: read
// again for a while (the display shows a paint some time later), serving no message so the
// button stays as the test set it; the last read when it never does.
COLORREF screenPixel(HWND h, int x, int y, COLORREF want) {
    UpdateWindow(h);
    POINT p{x, y};
    ClientToScreen(h, &p);
    const ULONGLONG end = GetTickCount64() + 3000;
    COLORREF shown = CLR_INVALID;
    while ((shown = win::captureScreen(RECT{p.x, p.y, p.x + 1, p.y + 1}).colourAt(0, 0)) != want && GetTickCount64() < end)
        Sleep(20);
    return shown;
}

// Where a picture of `side` pixels sits, centred in the client area.
POINT centredCorner(HWND h, int side) {
    RECT c{};
    GetClientRect(h, &c);
    return POINT{(c.right - side) / 2, (c.bottom - side) / 2};
}

TEST(BtnBmp, ClassicFacePressedOnePixelLowerAndTheDisabledPicture) {
    Value w = newWindow();
    ButtonSetup setup;
    setup.normal = solidBmp("face.bmp", RGB(0, 0, 255));
    setup.disabled = solidBmp("faceoff.bmp", RGB(0, 160, 0));
    Value b = newButton(w, setup);
    HWND h = win::windowOf(b);
    const POINT at = centredCorner(h, 16);
    const COLORREF pane = static_cast<COLORREF>(win::getData(b, "nClrPane").asInt64());
    EXPECT_EQ(screenPixel(h, at.x, at.y + 8, RGB(0, 0, 255)), RGB(0, 0, 255));
    EXPECT_EQ(screenPixel(h, at.x, at.y, pane), pane);   // the corner colour became the pane's
    rt::send(b, "GoDown");
    EXPECT_EQ(screenPixel(h, at.x, at.y + 8, pane), pane);   // one pixel right and down
    EXPECT_EQ(screenPixel(h, at.x + 1, at.y + 9, RGB(0, 0, 255)), RGB(0, 0, 255));
    rt::send(b, "GoUp");
    rt::send(b, "Disable");
    EXPECT_EQ(screenPixel(h, at.x + 8, at.y + 8, RGB(0, 160, 0)), RGB(0, 160, 0));
    guitest::saveShown(h, "btnbmpclassic.bmp");
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, ArrowsMoveTheFocusAndTheFocusedButtonShowsItsMark) {
    Value w = newWindow();
    ButtonSetup setup;
    Value first = newButton(w, setup);
    setup.left = 100;
    Value second = newButton(w, setup);
    HWND h1 = win::windowOf(first), h2 = win::windowOf(second);
    // The dotted focus rectangle's top line, at y = 2, comes and goes with the focus.
    auto topLine = [&] {
        UpdateWindow(h1);
        POINT p{2, 2};
        ClientToScreen(h1, &p);
        return win::captureScreen(RECT{p.x, p.y, p.x + 30, p.y + 1});
    };
    SetFocus(h2);
    win::ScreenImage unfocused = topLine();
    SetFocus(h1);
    // Read again until the display shows the mark (bounded, serving no message).
    int changed = 0;
    const ULONGLONG end = GetTickCount64() + 3000;
    for (;;) {
        win::ScreenImage focused = topLine();
        changed = 0;
        for (int x = 0; x < 30; ++x) changed += focused.colourAt(x, 0) != unfocused.colourAt(x, 0);
        if (changed >= 10 || GetTickCount64() > end) break;
        Sleep(20);
    }
    EXPECT_GE(changed, 10);
    SendMessageW(h1, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(GetFocus(), h2);
    SendMessageW(h2, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(GetFocus(), h1);
    SendMessageW(h1, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(GetCapture(), h1);
    SetFocus(h2);   // losing the focus lets go of the mouse and draws the button up
    EXPECT_NE(GetCapture(), h1);
    EXPECT_FALSE(win::getData(first, "lPressed").asLogical());
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, AnEllipticButtonOutlinesItselfAndDotsItsFocus) {
    Value w = newWindow();
    ButtonSetup setup;
    setup.look2007 = true;
    setup.width = 80;
    setup.height = 60;
    Value b = newButton(w, setup);
    win::setData(b, "lEllipse", Value::logical(true));
    HWND h = win::windowOf(b);
    InvalidateRect(h, nullptr, FALSE);
    EXPECT_EQ(screenPixel(h, 40, 0, RGB(141, 178, 227)), RGB(141, 178, 227));
    EXPECT_EQ(screenPixel(h, 40, 1, RGB(237, 242, 248)), RGB(237, 242, 248));
    SetFocus(h);
    UpdateWindow(h);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    // Read again until the display shows the dots (bounded, serving no message).
    win::ScreenImage shot;
    const ULONGLONG end = GetTickCount64() + 3000;
    while ((shot = win::captureScreen(RECT{origin.x, origin.y, origin.x + 80, origin.y + 60})).countOf(RGB(0, 0, 0)) <= 20 &&
           GetTickCount64() < end)
        Sleep(20);
    EXPECT_GT(shot.countOf(RGB(0, 0, 0)), 20);   // the focus ellipse's dots
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, ATextColourBlockOutlivesTheColourSetting) {
    Value w = newWindow();
    Value b = newButton(w, ButtonSetup{});
    Value block = rt::nativeBlock([](rt::Frame&) { return num(RGB(255, 0, 0)); });
    win::setData(b, "nClrText", block);
    rt::send(b, "SetColor", {num(0), num(RGB(1, 2, 3))});
    EXPECT_TRUE(win::getData(b, "nClrText").deref().isBlock());
    EXPECT_EQ(win::getData(b, "nClrPane").asInt64(), RGB(1, 2, 3));
    DestroyWindow(win::windowOf(w));
}

TEST(BtnBmp, ReDefineBindsADialogItemThatClicksOnRelease) {
    ASSERT_NE(call("SETRESOURCES", {text("RORER.DLL")}).asInt64(), 0);
    std::vector<Value> dialogArgs(20);
    dialogArgs[5] = text("PRUEBA");
    Value dlg = rt::send(call("TDIALOG"), "New", std::span<const Value>(dialogArgs));
    int clicks = 0;
    std::vector<Value> args(23);
    args[0] = num(400);
    args[3] = text(solidBmp("redefined.bmp", RGB(0, 0, 255)));
    args[6] = rt::nativeBlock([&](rt::Frame&) {
        ++clicks;
        rt::send(dlg, "End", {num(1)});
        return Value();
    });
    args[7] = dlg;
    Value b = rt::send(call("TBTNBMP"), "ReDefine", std::span<const Value>(args));
    EXPECT_EQ(win::getData(b, "nDlgCode").asInt64(), DLGC_WANTARROWS);
    guitest::GuiScript script;
    HWND h = nullptr;
    script.waitUntil([&] { return (h = win::windowOf(b)) != nullptr && IsWindowVisible(h); })
        .then([&] {
            const POINT at16 = centredCorner(h, 16);
            EXPECT_EQ(screenPixel(h, at16.x + 8, at16.y + 8, RGB(0, 0, 255)), RGB(0, 0, 255));
            PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
            PostMessageW(h, WM_LBUTTONUP, 0, at(5, 5));   // the click's action ends the dialog
        });
    script.run([&] {
        rt::send(dlg, "Activate", {Value(), Value(), Value(), Value::logical(true), Value(), Value::logical(true)});
    });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(clicks, 1);
    call("FREERESOURCES");
}

}  // namespace btnbmp_test

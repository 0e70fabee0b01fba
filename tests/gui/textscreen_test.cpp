// The character screen's window: a box and a get painted in their colours (screenshot
// sampled), keys typed in the window reaching the get of a READ, and a READ ended as Esc when
// the window is closed.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/shell/screens.h"
#include "runtime/lib/values.h"
#include "runtime/classes.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"

namespace textscreen_test {

using namespace guitest;
using rt::Value;

using rt::lib::call;

HWND textWindow() { return findWindow(L"NominaPantallaTexto"); }

// The window's client area as the display shows it now (nothing redrawn: read it in a wait).
win::ScreenImage clientImage(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return win::captureScreen(r);
}

TEST(TextScreenWindow, ShowsABoxAndAGetAndTypedKeysReachTheGet) {
    app::ui::installScreens();
    rt::textScreen().clear();
    const Value oldColor = call("SETCOLOR", {Value::string("W+/B,N/W,N,N,W+/R")});
    call("SCROLL");
    call("DISPBOX", {Value::integer(2), Value::integer(4), Value::integer(8), Value::integer(40), Value::integer(2)});
    call("DEVPOS", {Value::integer(4), Value::integer(7)});
    call("DEVOUT", {Value::string("Nombre:")});
    call("__MVPUBLIC", {Value::string("CNOMBRE")});
    call("__MVPUT", {Value::string("CNOMBRE"), Value::string("abcdef")});
    Value get = call("GETNEW", {Value::integer(4), Value::integer(15), call("MEMVARBLOCK", {Value::string("CNOMBRE")}),
                                Value::string("CNOMBRE")});
    HWND h = nullptr;
    int blue = 0, white = 0, grey = 0, red = 0;
    GuiScript script;
    script.waitUntil([&] { return (h = textWindow()) != nullptr; })
        // Read until the display shows the box and the get (bounded by the script), then kept
        // once as a screenshot.
        .waitUntil([&] {
            win::ScreenImage shot = clientImage(h);
            blue = shot.countOf(RGB(0, 0, 170));
            white = shot.countOf(RGB(255, 255, 255));
            grey = shot.countOf(RGB(170, 170, 170));   // the get being edited: N/W
            red = shot.countOf(RGB(170, 0, 0));        // none: no get shows unselected
            return blue > 1000 && white > 100 && grey > 50 && red == 0;
        })
        .then([&] {
            CreateDirectoryA("screenshots", nullptr);
            saveShown(h, "screenshots/textscreen.bmp");
            postKey(h, 0, L'X');
            postKey(h, 0, L'Ñ');   // typed as the window gets it
            postKey(h, 0, L'\r');
        });
    script.run([&] { call("READMODAL", {Value::array({get})}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(blue, 1000);    // the box's background
    EXPECT_GT(white, 100);    // its double frame and the label
    EXPECT_GT(grey, 50);      // the get in the enhanced colour
    EXPECT_EQ(red, 0);
    EXPECT_EQ(call("__MVGET", {Value::string("CNOMBRE")}).str(), rt::uiText<u8"XÑcdef">);
    EXPECT_EQ(call("LASTKEY").asInt64(), 13);
    EXPECT_EQ(rt::textScreen().rowText(4, 15, 6), rt::oemText<u8"XÑcdef">);   // the screen's code page

    // Closing the window while a READ waits ends it as Esc.
    GuiScript closing;
    closing.waitUntil([&] { return textWindow() != nullptr; }).then([&] { PostMessageW(h, WM_CLOSE, 0, 0); });
    closing.run([&] { call("READMODAL", {Value::array({get})}); });
    EXPECT_FALSE(closing.timedOut());
    EXPECT_EQ(call("LASTKEY").asInt64(), 27);
    call("SETCOLOR", {oldColor});
}

}  // namespace textscreen_test

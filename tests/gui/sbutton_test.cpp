// TSButton: a "W97" button is flat, raised under the mouse, sunken with its image one pixel
// lower while pressed, and clicks once on release; the marks go however a block ends; images
// are shared by name and counted; an animated strip without a count divides its width; the
// colour tables of ARGB2HSL, NHSL2RGB and the button's colour arithmetic.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "grid/colourmath.h"
#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/picturetests.h"

namespace {

using rt::Value;
using namespace ownerdrawn;

// New(nRow, nCol, cCaption, oWnd, aResNames, aFiles, aSize, lPixel, bAction, ... cLook (17))
Value newButton(const Value& parent, const Value& files, const Value& action, const char* look = "W97") {
    std::vector<Value> args(29);
    args[0] = num(10);
    args[1] = num(10);
    args[3] = parent;
    args[5] = files;
    args[6] = Value::array({num(60), num(40)});
    args[7] = Value::logical(true);
    args[8] = action;
    args[16] = text(look);
    return rt::send(call("TSBUTTON"), "New", std::span<const Value>(args));
}

COLORREF paneOf(const Value& w) { return static_cast<COLORREF>(win::getData(w, "nClrPane").asInt64()); }

TEST(SButton, W97IsFlatRaisedUnderTheMouseSunkenWhilePressedAndClicksOnRelease) {
    Value w = picturetest::newShownWindow("Botones");
    std::string image = solidBmp("sbutton_blue.bmp", RGB(0, 0, 200));
    int clicks = 0;
    Value b = newButton(w, Value::array({text(image)}), rt::nativeBlock([&](rt::Frame&) { ++clicks; return Value(); }));
    HWND h = win::windowOf(b);
    ASSERT_TRUE(h);
    const COLORREF back = paneOf(w);
    // Flat: no bevel, the image centred (60 x 40 with a 16 x 16 image: from 22, 12).
    EXPECT_EQ(picturetest::windowPixel(h, 0, 0), back);
    EXPECT_EQ(picturetest::windowPixel(h, 30, 12), RGB(0, 0, 200));
    EXPECT_EQ(picturetest::windowPixel(h, 30, 28), back);
    PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    pump();
    EXPECT_TRUE(win::getData(b, "lMouseOver").asLogical());
    EXPECT_EQ(picturetest::windowPixel(h, 0, 0), win::colour::shifted(back, 64));    // raised: light top-left
    EXPECT_EQ(picturetest::windowPixel(h, 59, 39), win::colour::shifted(back, -64));
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pump();
    EXPECT_TRUE(win::getData(b, "lPressed").asLogical());
    EXPECT_EQ(picturetest::windowPixel(h, 0, 0), win::colour::shifted(back, -64));   // sunken
    EXPECT_EQ(picturetest::windowPixel(h, 30, 12), back);                            // one pixel lower
    EXPECT_EQ(picturetest::windowPixel(h, 30, 28), RGB(0, 0, 200));
    EXPECT_EQ(clicks, 0);
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(win::getData(b, "lPressed").asLogical());
    EXPECT_NE(GetCapture(), h);
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, MarksAndCaptureGoWhenABlockFails) {
    Value w = picturetest::newShownWindow("Botones");
    Value b = newButton(w, Value(), rt::nativeBlock([](rt::Frame&) -> Value { throw std::runtime_error("falla"); }));
    HWND h = win::windowOf(b);
    EXPECT_THROW(rt::send(b, "Click"), std::runtime_error);
    EXPECT_FALSE(win::getData(b, "lProcessing").asLogical());
    win::setData(b, "bLClicked", rt::nativeBlock([](rt::Frame&) -> Value { throw std::runtime_error("falla"); }));
    EXPECT_THROW(rt::send(b, "LButtonDown", std::initializer_list<Value>{num(5), num(5), num(MK_LBUTTON)}), std::runtime_error);
    EXPECT_FALSE(win::getData(b, "lPressed").asLogical());
    EXPECT_NE(GetCapture(), h);
    win::setData(b, "bLClicked", Value());
    int clicks = 0;
    win::setData(b, "bAction", rt::nativeBlock([&](rt::Frame&) { ++clicks; return Value(); }));
    rt::send(b, "Click");   // the button still works
    EXPECT_EQ(clicks, 1);
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, ImagesAreSharedByNameAndCounted) {
    Value w = picturetest::newShownWindow("Botones");
    std::string image = solidBmp("sbutton_shared.bmp", RGB(0, 150, 0));
    Value a = newButton(w, Value::array({text(image)}), Value());
    Value b = newButton(w, Value::array({text(image)}), Value());
    EXPECT_EQ(win::getData(a, "hBitMap1").arr()->items[0].asInt64(), win::getData(b, "hBitMap1").arr()->items[0].asInt64());
    Value counts = rt::send(a, "aCounter");
    ASSERT_EQ(counts.arr()->size(), 1u);
    EXPECT_EQ(counts.arr()->items[0].asInt64(), 2);
    rt::send(a, "End");
    pump();
    EXPECT_EQ(rt::send(b, "aCounter").arr()->items[0].asInt64(), 1);
    rt::send(b, "End");
    pump();
    EXPECT_EQ(rt::send(b, "aBitMaps").arr()->size(), 0u);
    // Missing files and resources: empty pictures, no error.
    Value c = newButton(w, Value::array({text("NO_EXISTE.BMP")}), Value());
    EXPECT_EQ(rt::send(c, "aBitMaps").arr()->size(), 0u);
    EXPECT_FALSE(win::getData(c, "hBitMap1").isArray());
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, AnAnimatedStripWithoutACountDividesItsWidth) {
    call("SETRESOURCES", {text("RORER.DLL")});
    Value w = picturetest::newShownWindow("Botones");
    std::vector<Value> args(29);
    args[3] = w;
    args[4] = Value::array({text("ANIMATED PRUEBA"), text("")});
    args[6] = Value::array({num(40), num(20)});
    args[7] = Value::logical(true);
    Value b = rt::send(call("TSBUTTON"), "New", std::span<const Value>(args));
    EXPECT_TRUE(win::getData(b, "lMulti").asLogical());
    EXPECT_TRUE(win::getData(b, "lAnimated").asLogical());
    EXPECT_EQ(win::getData(b, "nClips").asInt64(), 2);   // 8 x 8: round(8 / 8) + 1 divides 8
    EXPECT_EQ(win::getData(b, "cBitMap1").str(), "PRUEBA");
    DestroyWindow(win::windowOf(w));
    call("FREERESOURCES");
}

TEST(SButtonColours, HslRoundTripsAndChannelShifts) {
    struct Case {
        COLORREF colour;
        int h, s, l;
    };
    const Case cases[] = {{RGB(255, 0, 0), 0, 240, 120}, {RGB(0, 255, 0), 79, 240, 120}, {RGB(0, 0, 255), 159, 240, 120},
                          {RGB(128, 128, 128), 0, 0, 120}, {RGB(255, 255, 255), 0, 0, 240}, {RGB(0, 0, 0), 0, 0, 0}};
    for (const Case& c : cases) {
        Value hsl = call("ARGB2HSL", {num(c.colour)});
        EXPECT_EQ(hsl.arr()->items[0].asInt64(), c.h) << c.colour;
        EXPECT_EQ(hsl.arr()->items[1].asInt64(), c.s) << c.colour;
        EXPECT_EQ(hsl.arr()->items[2].asInt64(), c.l) << c.colour;
        EXPECT_TRUE(picturetest::similar(static_cast<COLORREF>(call("NHSL2RGB", {hsl}).asInt64()), c.colour, 8)) << c.colour;   // whole-number HSL loses a little
    }
    EXPECT_EQ(win::colour::shifted(RGB(10, 0, 250), 20), RGB(30, 0, 255));
    EXPECT_EQ(win::colour::shifted(RGB(10, 0, 250), -20), RGB(0, 0, 230));
    EXPECT_EQ(win::colour::towardsWhite(0, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(win::colour::towardsWhite(255, 0), RGB(255, 255, 255));
    EXPECT_EQ(win::colour::towardsWhite(100, RGB(0, 100, 200)), RGB(100, 161, 222));
}

}  // namespace

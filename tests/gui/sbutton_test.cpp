// TSButton: a "W97" button is flat, raised under the mouse, sunken with its image one pixel
// lower while pressed, and clicks once on release (and once on BM_CLICK, as a push button);
// the marks go however a block ends; images are shared by name and counted; an animated strip
// without a count divides its width; the colour tables of ARGB2HSL, NHSL2RGB and the button's
// colour arithmetic.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "source/winapi/colourmath.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/picturetests.h"

namespace sbutton_test {

using rt::Value;
using namespace ownerdrawn;

// New(nRow, nCol, cCaption, oWnd, aResNames, aFiles, aSize, lPixel, bAction, ... cLook (17))
Value newButton(const Value& parent, const Value& files, const Value& action, const char* look = "W97") {
    // The arguments are counted from 1 in the list above and from 0 here, so cLook, the
    // seventeenth, is args[16]. What is not set stays NIL.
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

// The background colour of the window, against which flat, raised and sunken pixels are measured.
COLORREF paneOf(const Value& w) { return static_cast<COLORREF>(win::getData(w, "nClrPane").asInt64()); }

// The real cursor and the posted move agree: the system reports where the cursor really is.
void moveMouse(HWND h, int x, int y) {
    POINT at{x, y};
    // SetCursorPos takes screen coordinates, while the posted message carries coordinates within
    // the button.
    ClientToScreen(h, &at);
    SetCursorPos(at.x, at.y);
    PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    pump();
}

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
    // The image covers rows 12 to 27, so 12 is its first row and 28 the first one below it.
    // Pressed, it covers 13 to 28, and these same two pixels change places.
    EXPECT_EQ(picturetest::windowPixel(h, 30, 12), RGB(0, 0, 200));
    EXPECT_EQ(picturetest::windowPixel(h, 30, 28), back);
    // The real cursor goes there too: taking the capture makes the system report where the
    // cursor really is, and a cursor left elsewhere by an earlier case would read as leaving.
    moveMouse(h, 5, 5);
    EXPECT_TRUE(win::getData(b, "lMouseOver").asLogical());
    // The bevel is the window's colour with its channels moved by 64: lighter at the top left,
    // darker at the last pixel of the 60 x 40 button.
    EXPECT_EQ(picturetest::windowPixel(h, 0, 0), win::colour::shifted(back, 64));    // raised: light top-left
    EXPECT_EQ(picturetest::windowPixel(h, 59, 39), win::colour::shifted(back, -64));
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pump();
    EXPECT_TRUE(win::getData(b, "lPressed").asLogical());
    // The same corner that was light is now dark, which is what makes the button look pushed in.
    EXPECT_EQ(picturetest::windowPixel(h, 0, 0), win::colour::shifted(back, -64));   // sunken
    EXPECT_EQ(picturetest::windowPixel(h, 30, 12), back);                            // one pixel lower
    EXPECT_EQ(picturetest::windowPixel(h, 30, 28), RGB(0, 0, 200));
    // Pressing alone must not run the action; it runs on the release below.
    EXPECT_EQ(clicks, 0);
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(win::getData(b, "lPressed").asLogical());
    // Still over the button it keeps the mouse; moving off lets it go.
    moveMouse(h, 200, 200);
    EXPECT_FALSE(win::getData(b, "lMouseOver").asLogical());
    EXPECT_NE(GetCapture(), h);
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, MarksAndCaptureGoWhenABlockFails) {
    Value w = picturetest::newShownWindow("Botones");
    Value b = newButton(w, Value(), rt::nativeBlock([](rt::Frame&) -> Value { throw std::runtime_error("falla"); }));
    HWND h = win::windowOf(b);
    // The block's exception must come through to the caller, with lProcessing cleared on the way,
    // so that the button is not left looking busy.
    EXPECT_THROW(rt::send(b, "Click"), std::runtime_error);
    EXPECT_FALSE(win::getData(b, "lProcessing").asLogical());
    // Now the failure comes in the middle of a press, when the pressed mark and the mouse capture
    // might be left behind.
    win::setData(b, "bLClicked", rt::nativeBlock([](rt::Frame&) -> Value { throw std::runtime_error("falla"); }));
    EXPECT_THROW(rt::send(b, "LButtonDown", std::initializer_list<Value>{num(5), num(5), num(MK_LBUTTON)}), std::runtime_error);
    EXPECT_FALSE(win::getData(b, "lPressed").asLogical());
    EXPECT_NE(GetCapture(), h);
    // The failing press block is taken off, so that the last click depends on the action alone.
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
    // The same file name gives both buttons the same bitmap handle, so the file is held once.
    EXPECT_EQ(win::getData(a, "hBitMap1").arr()->items[0].asInt64(), win::getData(b, "hBitMap1").arr()->items[0].asInt64());
    Value counts = rt::send(a, "aCounter");
    // One entry for the one image, with a count of its two users.
    ASSERT_EQ(counts.arr()->size(), 1u);
    EXPECT_EQ(counts.arr()->items[0].asInt64(), 2);
    // Ending one button lowers the count but must keep the bitmap, which the other still draws
    // with.
    rt::send(a, "End");
    pump();
    EXPECT_EQ(rt::send(b, "aCounter").arr()->items[0].asInt64(), 1);
    rt::send(b, "End");
    pump();
    // With the last user gone, the entry itself disappears and does not remain with a count of
    // zero.
    EXPECT_EQ(rt::send(b, "aBitMaps").arr()->size(), 0u);
    // Missing files and resources: empty pictures, no error.
    Value c = newButton(w, Value::array({text("NO_EXISTE.BMP")}), Value());
    EXPECT_EQ(rt::send(c, "aBitMaps").arr()->size(), 0u);
    // A picture that could not be loaded leaves no handle array in the button and adds nothing to
    // the shared list.
    EXPECT_FALSE(win::getData(c, "hBitMap1").isArray());
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, AnAnimatedStripWithoutACountDividesItsWidth) {
    call("SETRESOURCES", {text("RORER.DLL")});
    Value w = picturetest::newShownWindow("Botones");
    std::vector<Value> args(29);
    args[3] = w;
    // The word in front of the resource name asks for animation. It is taken off before the
    // lookup, so the button keeps just PRUEBA as the name.
    args[4] = Value::array({text("ANIMATED PRUEBA"), text("")});
    args[6] = Value::array({num(40), num(20)});
    args[7] = Value::logical(true);
    Value b = rt::send(call("TSBUTTON"), "New", std::span<const Value>(args));
    EXPECT_TRUE(win::getData(b, "lMulti").asLogical());
    EXPECT_TRUE(win::getData(b, "lAnimated").asLogical());
    EXPECT_EQ(win::getData(b, "nClips").asInt64(), 2);   // 8 x 8: round(8 / 8) + 1 divides 8
    EXPECT_EQ(win::getData(b, "cBitMap1").str(), "PRUEBA");
    DestroyWindow(win::windowOf(w));
    // Released after the window, so that the button is gone before the library its image came
    // from.
    call("FREERESOURCES");
}

TEST(SButton, EnterShowsThePressAroundOneClick) {
    Value w = picturetest::newShownWindow("Botones");
    int clicks = 0;
    Value b = newButton(w, Value(), rt::nativeBlock([&](rt::Frame&) { ++clicks; return Value(); }), "BORDER");
    HWND h = win::windowOf(b);
    // The key message goes to the button's own window, which is given the focus first, as it would
    // have with a real key.
    SetFocus(h);
    ULONGLONG start = GetTickCount64();
    PostMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
    // Long enough for the press to be shown and let go again before the clicks are counted.
    pump(400);
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(GetTickCount64() - start, 150u);
    EXPECT_FALSE(win::getData(b, "lPressed").asLogical());
    DestroyWindow(win::windowOf(w));
}

// BM_CLICK, as the dialog manager, the test harness and outside drivers send it to a push
// button: the action runs once, and is refused as a mouse click would be.
TEST(SButton, BmClickRunsTheActionOnceAndIsRefusedAsAMouseClickIs) {
    struct Case {
        const char* what;
        // focusRefuses puts the focus on another control whose valid answers false. cancel marks
        // the clicked button as one that skips that question.
        bool disabled, focusRefuses, cancel;
        int clicks;
    };
    const Case cases[] = {
        {"an enabled button", false, false, false, 1},
        {"a disabled button", true, false, false, 0},
        {"the focused control's valid fails", false, true, false, 0},
        {"a cancel button does not ask that valid", false, true, true, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a window of its own, so that focus, a disabled state or a failing valid
        // cannot carry over to the next.
        Value w = picturetest::newShownWindow("Botones");
        int clicks = 0;
        Value b = newButton(w, Value(), rt::nativeBlock([&](rt::Frame&) { ++clicks; return Value(); }), "BORDER");
        Value other = newButton(w, Value(), Value(), "BORDER");
        HWND h = win::windowOf(b);
        if (c.focusRefuses) {
            win::setData(other, "bValid", rt::nativeBlock([](rt::Frame&) { return Value::logical(false); }));
            SetFocus(win::windowOf(other));
            // If the focus were elsewhere, the valid would not be asked and the case would prove
            // nothing.
            ASSERT_EQ(GetFocus(), win::windowOf(other)) << c.what;
        }
        win::setData(b, "lCancel", Value::logical(c.cancel));
        // Disabled through the window itself, not through the button object.
        if (c.disabled) EnableWindow(h, FALSE);
        guitest::clickButton(h);
        pump();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The mark must be down after a refusal as well as after a click that ran.
        EXPECT_FALSE(win::getData(b, "lProcessing").asLogical()) << c.what;
        DestroyWindow(win::windowOf(w));
    }
}

TEST(SButton, CaptionMarkersAndTheMenuPart) {
    Value w = picturetest::newShownWindow("Botones");
    int actions = 0, menus = 0;
    std::vector<Value> args(29);
    args[0] = num(10);
    args[1] = num(10);
    // The two bars in front choose the sunken look and are cut from the caption. The ampersand
    // stays, and the letter after it becomes the accelerator.
    args[2] = text("||&Salir");
    args[3] = w;
    args[6] = Value::array({num(80), num(30)});
    args[7] = Value::logical(true);
    args[8] = rt::nativeBlock([&](rt::Frame&) { ++actions; return Value(); });
    args[24] = rt::nativeBlock([&](rt::Frame&) { ++menus; return Value(); });
    Value b = rt::send(call("TSBUTTON"), "New", std::span<const Value>(args));
    EXPECT_EQ(win::getData(b, "cCaption").str(), "&Salir");
    EXPECT_EQ(win::getData(b, "cAccel").str(), "S");
    EXPECT_FALSE(win::getData(b, "l3DMode").asLogical());   // sunken
    // The type is checked too, so that the false above is a value that was set and not an empty
    // slot.
    EXPECT_TRUE(win::getData(b, "l3DMode").isLogical());
    HWND h = win::windowOf(b);
    // The button is 80 wide, so the menu part covers x from 67 to 79. It answers to the press,
    // with no release needed.
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(75, 10));   // the last 13 pixels
    pump();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(win::getData(b, "lMenuPress").asLogical());
    // At x = 20 the press falls on the body of the button: the action runs once after the release,
    // and the menu count stays as it was.
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    pump();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(menus, 1);
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, AWaitingButtonWakesOnlyOnItsMouseButton) {
    Value w = picturetest::newShownWindow("Botones");
    int rights = 0;
    Value b = newButton(w, Value(), Value(), "BORDER");
    win::setData(b, "bRClicked", rt::nativeBlock([&](rt::Frame&) { ++rights; return Value(); }));
    // The button waits for mouse button 1, the left one. Its window stays enabled, because a
    // disabled one would get no mouse messages to wake it.
    rt::send(b, "Disable", {num(1)});
    EXPECT_EQ(win::getData(b, "nWakeUp").asInt64(), 1);
    EXPECT_TRUE(IsWindowEnabled(win::windowOf(b)));
    // The wrong mouse button is swallowed while the button waits: its block does not run.
    rt::send(b, "RButtonDown", {num(5), num(5), num(0)});
    EXPECT_EQ(rights, 0);
    // The left press wakes the button and clears nWakeUp. After the release, the right click that
    // was ignored before gets through.
    rt::send(b, "LButtonDown", {num(5), num(5), num(MK_LBUTTON)});
    EXPECT_EQ(win::getData(b, "nWakeUp").asInt64(), 0);
    rt::send(b, "LButtonUp", {num(5), num(5), num(0)});
    rt::send(b, "RButtonDown", {num(5), num(5), num(0)});
    EXPECT_EQ(rights, 1);
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, NewGroupLaysTheButtonsOutInRows) {
    Value w = picturetest::newShownWindow("Botones");
    std::vector<Value> args(31);
    // The nesting describes the layout: the inner array is a first row of two buttons, and the
    // lone number a second row of one.
    args[0] = Value::array({Value::array({num(1), num(1)}), num(1)});
    args[1] = num(5);
    args[2] = num(5);
    args[3] = Value::array({text("Uno"), text("Dos"), text("Tres")});
    args[4] = w;
    args[7] = Value::array({num(50), num(20)});
    Value made = rt::send(call("TSBUTTON"), "NewGroup", std::span<const Value>(args));
    ASSERT_EQ(made.arr()->size(), 2u);
    // The result has the same nesting as the layout, so the second button is inside the first item
    // and the third is an item by itself.
    const Value& second = made.arr()->items[0].arr()->items[1];
    const Value& third = made.arr()->items[1];
    EXPECT_EQ(win::getData(second, "nLeft").asInt64(), 56);   // 5 + 50 + a gap of 1
    // 5 + 20 + a gap of 1: the height of the first row sets the top of the second.
    EXPECT_EQ(win::getData(third, "nTop").asInt64(), 26);
    EXPECT_EQ(win::getData(third, "cCaption").str(), "Tres");
    DestroyWindow(win::windowOf(w));
}

TEST(SButton, BarsAndButtonsBuiltAndEndedLeaveNothing) {
    Value w = picturetest::newShownWindow("Botones");
    std::string image = solidBmp("sbutton_many.bmp", RGB(10, 20, 30));
    // Taken after the window exists, so that its own entries are not counted as left over.
    size_t before = picturetest::trackerEntries();
    for (int i = 0; i < 200; ++i) {
        std::vector<Value> barArgs(12);
        barArgs[0] = w;
        // The flag alternates and the look changes every third round, so that the bars go through
        // several combinations.
        barArgs[3] = Value::logical(i % 2 == 0);
        barArgs[11] = text(i % 3 == 0 ? "OFFICE" : "");
        Value bar = rt::send(call("TSBAR"), "New", std::span<const Value>(barArgs));
        for (int k = 0; k < 3; ++k) {
            std::vector<Value> args(25);
            args[0] = bar;
            args[4] = Value::array({text(image)});
            args[20] = Value::logical(k == 2);
            rt::send(call("TSBUTTON"), "NewBar", std::span<const Value>(args));
        }
        // Painting every tenth bar brings in whatever is created while drawing, and keeps the loop
        // quick.
        if (i % 10 == 0) UpdateWindow(win::windowOf(bar));
        // Destroying the bar takes its child buttons with it; they are not ended one by one.
        DestroyWindow(win::windowOf(bar));
        // The window would otherwise still refer to the destroyed bar when the next one is made.
        win::setData(w, "oTop", Value());
        win::setData(w, "oBar", Value());
    }
    // 600 buttons have used the one image, and its count must have come back to nothing.
    EXPECT_EQ(rt::send(call("TSBUTTON"), "aBitMaps").arr()->size(), 0u);
    EXPECT_EQ(picturetest::trackerEntries(), before);
    DestroyWindow(win::windowOf(w));
}

// The parent hears of a click as of a push button's (WM_COMMAND, BN_CLICKED), and the click
// message it sends back does not run the action twice.
int notices = 0;
// The last parameter carries the handle given to SetWindowSubclass, so notices from other controls
// are not counted. A callback cannot capture a local, which is why the counter is outside the
// test.
LRESULT CALLBACK countClicks(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR button) {
    if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED && static_cast<DWORD_PTR>(l) == button) ++notices;
    // The message is passed on, so the parent still does all it normally does with a click.
    return DefSubclassProc(h, msg, w, l);
}

TEST(SButton, ATransparentButtonShowsItsParentAndTheParentHearsOfTheClick) {
    // Brush and pane differ, so the pixel read in the middle tells what a transparent button
    // shows: the brush painted behind it, not the plain pane colour.
    constexpr COLORREF kBrush = RGB(10, 20, 200), kPane = RGB(0, 200, 0);
    for (const bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "NOBOXTR" : "NOBOX");
        Value w = picturetest::newShownWindow("Botones");
        Value brush = rt::send(call("TBRUSH"), "New", {Value(), num(kBrush)});
        rt::send(w, "SetColor", {num(0), num(kPane), brush});
        int runs = 0;
        std::vector<Value> args(29);
        args[0] = num(10);
        args[1] = num(10);
        args[3] = w;
        args[6] = Value::array({num(60), num(40)});
        args[7] = Value::logical(true);
        args[8] = rt::nativeBlock([&](rt::Frame&) { ++runs; return Value(); });
        args[16] = text(transparent ? "NOBOXTR" : "NOBOX");
        Value b = rt::send(call("TSBUTTON"), "New", std::span<const Value>(args));
        HWND h = win::windowOf(b), hw = win::windowOf(w);
        // Paints the window and its children at once, so that the pixel does not depend on a paint
        // message still waiting.
        RedrawWindow(hw, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const COLORREF face = static_cast<COLORREF>(win::getData(b, "nClrBack").asInt64());
        // If the button's own colour equalled the brush, the two looks could not be told apart.
        ASSERT_NE(face, kBrush);
        EXPECT_EQ(picturetest::windowPixel(h, 30, 20), transparent ? kBrush : face);
        // The counter lives outside the loop's body and would carry the first pass into the
        // second.
        notices = 0;
        SetWindowSubclass(hw, countClicks, 1, reinterpret_cast<DWORD_PTR>(h));
        rt::send(b, "Click");
        // Taken off before the window is destroyed, so the subclass covers this one click and
        // nothing else.
        RemoveWindowSubclass(hw, countClicks, 1);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(runs, 1);
        DestroyWindow(hw);
    }
}

TEST(SButtonColours, HslRoundTripsAndChannelShifts) {
    struct Case {
        COLORREF colour;
        int h, s, l;
    };
    // Saturation and lightness run up to 240: a pure colour has lightness 120 and white 240. Whole
    // numbers show in the hue: green is 79 and blue 159, not 80 and 160. Greys have neither hue
    // nor saturation.
    const Case cases[] = {{RGB(255, 0, 0), 0, 240, 120}, {RGB(0, 255, 0), 79, 240, 120}, {RGB(0, 0, 255), 159, 240, 120},
                          {RGB(128, 128, 128), 0, 0, 120}, {RGB(255, 255, 255), 0, 0, 240}, {RGB(0, 0, 0), 0, 0, 0}};
    for (const Case& c : cases) {
        Value hsl = call("ARGB2HSL", {num(c.colour)});
        EXPECT_EQ(hsl.arr()->items[0].asInt64(), c.h) << c.colour;
        EXPECT_EQ(hsl.arr()->items[1].asInt64(), c.s) << c.colour;
        EXPECT_EQ(hsl.arr()->items[2].asInt64(), c.l) << c.colour;
        // The result of the first call goes straight back in, so the colour makes the full round
        // trip.
        EXPECT_TRUE(picturetest::similar(static_cast<COLORREF>(call("NHSL2RGB", {hsl}).asInt64()), c.colour, 8)) << c.colour;   // whole-number HSL loses a little
    }
    // Each channel is moved by itself and held within 0 to 255: 10 becomes 30 and 250 stops at
    // 255. A channel at 0 stays at 0 and does not become 20.
    EXPECT_EQ(win::colour::shifted(RGB(10, 0, 250), 20), RGB(30, 0, 255));
    // Downwards 10 stops at 0, and 250 becomes 230.
    EXPECT_EQ(win::colour::shifted(RGB(10, 0, 250), -20), RGB(0, 0, 230));
    EXPECT_EQ(win::colour::towardsWhite(0, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(win::colour::towardsWhite(255, 0), RGB(255, 255, 255));
    // Each channel covers 100/255 of its distance to 255, rounded: 0 gains 100, 100 gains 60.8 and
    // becomes 161, 200 gains 21.6 and becomes 222.
    EXPECT_EQ(win::colour::towardsWhite(100, RGB(0, 100, 200)), RGB(100, 161, 222));
}

}  // namespace sbutton_test

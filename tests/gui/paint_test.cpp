// Colours, GDI wrappers, gradients and frames read back from DIB sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/graphics/gdifuncs.h"
#include "source/winapi/theme.h"
#include "tests/gui/canvas.h"

namespace paint_test {

using rt::Value;
using namespace guitest;

// Functions are called by name through the runtime, draw on a Canvas or a plain window, and are
// judged by the pixels or values that come back. Canvas reads take x and then y, whereas the
// rectangles and most boxes are given as top, left, bottom, right, so the two orders have to be
// kept apart when coordinates change. A background colour that no drawing uses shows where a
// function must not have painted. The theme test draws nothing and follows the order of its probes
// instead.
Value rgb(int r, int g, int b) { return num(RGB(r, g, b)); }

TEST(Colours, NumbersAndColourTexts) {
    EXPECT_EQ(call("NRGB", {num(255), num(128), num(0)}).asInt64(), 255 + 128 * 256);
    // Each component keeps only its low byte, so 256 becomes 0.
    EXPECT_EQ(call("NRGB", {num(256), num(0), num(0)}).asInt64(), 0);
    EXPECT_EQ(call("NRGBBLUE", {rgb(1, 2, 3)}).asInt64(), 3);
    // The part before the slash is the foreground and the part after it the background. "+"
    // brightens the foreground and "*" the background: "GR*" gives a plain 128,128,0 foreground,
    // and its absent background, black, brightens to 128,128,128. Letters may be lower case.
    struct Case {
        const char* fn;
        const char* text;
        COLORREF expected;
    } cases[] = {
        {"NGETFORERGB", "W+/B", RGB(255, 255, 255)}, {"NGETBACKRGB", "W+/B", RGB(0, 0, 128)},
        {"NGETFORERGB", "N", RGB(0, 0, 0)},          {"NGETFORERGB", "+", RGB(128, 128, 128)},
        {"NGETBACKRGB", "GR*", RGB(128, 128, 128)},  {"NGETFORERGB", "GR*", RGB(128, 128, 0)},
        {"NGETFORERGB", "r+", RGB(255, 0, 0)},       {"NGETBACKRGB", "N/BG*", RGB(0, 255, 255)},
        {"NGETFORERGB", "W", RGB(192, 192, 192)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(c.fn, {Value::string(c.text)}).asInt64(), static_cast<int64_t>(c.expected)) << c.fn << " " << c.text;
}

// Each setter answers the value it replaces, so the first call plants a known one and the second
// call reads it back.
TEST(Colours, ContextColoursReturnThePreviousOnes) {
    Canvas canvas(4, 4);
    call("SETTEXTCOLOR", {canvas.dcValue(), rgb(10, 20, 30)});
    EXPECT_EQ(call("SETTEXTCOLOR", {canvas.dcValue(), rgb(0, 0, 0)}).asInt64(), static_cast<int64_t>(RGB(10, 20, 30)));
    call("SETBKCOLOR", {canvas.dcValue(), rgb(1, 2, 3)});
    EXPECT_EQ(call("GETBKCOLOR", {canvas.dcValue()}).asInt64(), static_cast<int64_t>(RGB(1, 2, 3)));
    call("SETBKMODE", {canvas.dcValue(), num(TRANSPARENT)});
    EXPECT_EQ(call("SETBKMODE", {canvas.dcValue(), num(OPAQUE)}).asInt64(), TRANSPARENT);
}

// Colours advance by 1/88 of the difference per band, so the last band, number 87, has not quite
// reached the end colour: 255 x 87/88 is about 252.1, which gives blue 252 and leaves red at 2.
TEST(Gradient, EightEightBandsWithTheBottomRowInTheLastBand) {
    Canvas canvas(10, 110, RGB(0, 255, 0));
    call("GRADIENT", {canvas.dcValue(), rectValue(0, 0, 100, 10), rgb(255, 0, 0), rgb(0, 0, 255), Value::logical(true)});
    EXPECT_EQ(canvas.at(5, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(5, 100), RGB(2, 0, 252));
    // Rows 99 and 100 share the last band: the bottom row is painted, and row 101 keeps the green.
    EXPECT_EQ(canvas.at(5, 99), RGB(2, 0, 252));
    EXPECT_EQ(canvas.at(5, 101), RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(9, 50), canvas.at(0, 50));

    // Top and bottom are equal here, so there is no height to divide and nothing is painted.
    call("GRADIENT", {canvas.dcValue(), rectValue(105, 0, 105, 10), rgb(255, 0, 0), rgb(0, 0, 255), Value::logical(true)});
    EXPECT_EQ(canvas.at(5, 105), RGB(0, 255, 0));
}

// The two stops cover only 0.6 of the 100 rows. The first takes about 30 rows, and the last is
// stretched to row 99 instead of ending near row 60; row 100 lies outside.
TEST(Gradient, StopsShortOfOneStillReachTheBottom) {
    Canvas canvas(4, 110, RGB(0, 255, 0));
    Value stops = Value::array({Value::array({Value::number(0.3, 1), rgb(255, 0, 0), rgb(255, 0, 0)}),
                                Value::array({Value::number(0.3, 1), rgb(0, 0, 255), rgb(0, 0, 255)})});
    call("GRADIENTFILL", {canvas.dcValue(), num(0), num(0), num(99), num(4), stops});
    EXPECT_EQ(canvas.at(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(1, 28), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(1, 31), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(1, 99), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(1, 100), RGB(0, 255, 0));
}

TEST(Gradient, ShadingStepsClampsAndMirrorsAndTakesAZeroStepAsOne) {
    PlainWindow w(20, 100);
    // The window must be visible for its pixels to be read back, and it is updated first so that a
    // pending paint does not cover the shading.
    ShowWindow(w.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(w.get());
    auto pixelAt = [&](int y) {
        win::gdi::WindowContext dc(w.get());
        return GetPixel(dc, 5, y);
    };
    // With a step of 0 taken as 1, each row is one level lighter: row 3 is 250 + 3 = 253, and row
    // 50 would be 300 but stops at 255.
    call("PAINTDEGRADE", {w.value(), rgb(250, 250, 250), num(0), Value::logical(false), Value::logical(true)});
    EXPECT_EQ(pixelAt(0), RGB(250, 250, 250));
    EXPECT_EQ(pixelAt(3), RGB(253, 253, 253));
    EXPECT_EQ(pixelAt(50), RGB(255, 255, 255));

    // The last argument mirrors the shading. At ten rows a level, the lower half goes back down:
    // 105 at row 55, 104 at row 65 and 101 at row 95.
    call("PAINTDEGRADE", {w.value(), rgb(100, 100, 100), num(10), Value::logical(false), Value::logical(true), Value::logical(true)});
    EXPECT_EQ(pixelAt(55), RGB(105, 105, 105));
    EXPECT_EQ(pixelAt(65), RGB(104, 104, 104));
    EXPECT_EQ(pixelAt(95), RGB(101, 101, 101));
}

TEST(Frames, SunkenRaisedAndRoundBoxes) {
    Canvas canvas(40, 40, RGB(0, 255, 0));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // A sunken box is dark at its top and left and light at its bottom and right; the raised one
    // below reverses this. The inside is not filled.
    call("WNDBOXIN", {canvas.dcValue(), num(2), num(2), num(10), num(20)});
    EXPECT_EQ(canvas.at(2, 5), shadow);
    EXPECT_EQ(canvas.at(10, 2), shadow);
    EXPECT_EQ(canvas.at(10, 10), light);
    EXPECT_EQ(canvas.at(20, 5), light);
    EXPECT_EQ(canvas.at(10, 5), RGB(0, 255, 0));
    call("WNDBOXRAISED", {canvas.dcValue(), num(20), num(2), num(30), num(20)});
    EXPECT_EQ(canvas.at(2, 25), light);
    EXPECT_EQ(canvas.at(10, 30), shadow);
    call("WNDBOX2007", {canvas.dcValue(), num(32), num(2), num(38), num(20), rgb(1, 2, 3)});
    EXPECT_EQ(canvas.at(20, 35), RGB(1, 2, 3));
    // This box takes left, top, right, bottom, unlike the boxes above: x = 30 on row 2 is its top
    // edge, and row 3 is already the untouched inside.
    EXPECT_TRUE(call("ROUNDBOX", {canvas.dcValue(), num(24), num(2), num(38), num(18), num(4), num(4), rgb(9, 9, 9)}).asLogical());
    EXPECT_EQ(canvas.at(30, 2), RGB(9, 9, 9));
    EXPECT_EQ(canvas.at(30, 3), RGB(0, 255, 0));
}

TEST(Wrappers, ShapesRectanglesAndTextAnswerAsTheirCalls) {
    Canvas canvas(60, 40, RGB(255, 255, 255));
    Value dc = canvas.dcValue();
    Value brush = call("CREATESOLIDBRUSH", {rgb(0, 0, 255)});
    call("FILLRECT", {dc, rectValue(0, 0, 10, 10), brush});
    // The right and bottom limits are not painted: a rectangle up to 10 ends at pixel 9.
    EXPECT_EQ(canvas.at(9, 9), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(10, 10), RGB(255, 255, 255));
    call("DELETEOBJECT", {brush});
    EXPECT_EQ(call("SETPIXEL", {dc, num(30), num(30), rgb(7, 8, 9)}).asInt64(), static_cast<int64_t>(RGB(7, 8, 9)));
    EXPECT_EQ(call("GETPIXEL", {dc, num(30), num(30)}).asInt64(), static_cast<int64_t>(RGB(7, 8, 9)));
    // Every other pixel is drawn, so columns 20 and 22 match and column 21 differs.
    call("FRAMEDOT", {dc, num(20), num(20), num(25), num(40)});
    EXPECT_NE(canvas.at(20, 20), canvas.at(21, 20));
    EXPECT_EQ(canvas.at(20, 20), canvas.at(22, 20));
    // Without a text and a rectangle the answer is 0; a real drawing answers the height of the
    // text.
    EXPECT_EQ(call("DRAWTEXT", {dc}).asInt64(), 0);
    EXPECT_GT(call("DRAWTEXT", {dc, Value::string("Nomina"), rectValue(0, 0, 20, 60)}).asInt64(), 0);
    Value saved = call("SAVEDC", {dc});
    EXPECT_GT(saved.asInt64(), 0);
    // No saved level is passed, so the most recent one is restored.
    EXPECT_TRUE(call("RESTOREDC", {dc}).asLogical());
    Value ext = call("SETVIEWORG", {dc, num(3), num(4)});
    // The answer is the previous origin as x and y, so the second call returns the 4 set by the
    // first and puts the origin back at zero.
    EXPECT_EQ(call("SETVIEWORG", {dc, num(0), num(0)}).arr()->items[1].asInt64(), 4);
    EXPECT_EQ(ext.arr()->size(), 2u);
    EXPECT_TRUE(call("ISGDIOBJECT", {call("GETSTOCKOBJECT", {num(WHITE_BRUSH)})}).asLogical());
    EXPECT_FALSE(call("ISGDIOBJECT", {num(12345)}).asLogical());
}

TEST(Wrappers, WindowRectanglesAndDoubleBuffering) {
    PlainWindow w(120, 50);
    Value r = call("GETCLIENTRECT", {w.value()});
    // The array runs top, left, bottom, right, so a 120 x 50 window has 50 in the third place and
    // 120 in the fourth.
    EXPECT_EQ(r.arr()->items[2].asInt64(), 50);
    EXPECT_EQ(r.arr()->items[3].asInt64(), 120);
    // A null window gives a rectangle of zeros, still with its four places.
    EXPECT_EQ(call("GETCLIENTRECT", {num(0)}).arr()->items[3].asInt64(), 0);
    EXPECT_EQ(call("GETCLASSNAME", {w.value()}).str(), "Static");
    Canvas canvas(120, 50, RGB(0, 0, 0));
    // Begin answers five values, of which the third is the memory context to draw on. End copies
    // that drawing to the canvas, answers the original context and releases the fourth value, a
    // GDI object.
    Value disp = call("LXDISPBEGIN", {w.value(), canvas.dcValue()});
    ASSERT_EQ(disp.arr()->size(), 5u);
    HDC mem = win::toHandle<HDC>(disp.arr()->items[2]);
    PatBlt(mem, 0, 0, 120, 50, WHITENESS);
    EXPECT_EQ(call("LXDISPEND", {disp}).asInt64(), canvas.dcValue().asInt64());
    // The far corner proves that the whole area was copied, as the canvas started black.
    EXPECT_EQ(canvas.at(119, 49), RGB(255, 255, 255));
    EXPECT_FALSE(call("ISGDIOBJECT", {disp.arr()->items[3]}).asLogical());
}

TEST(Wrappers, ADevModeShorterThanItsHeaderSaysIsRefused) {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    // The header now announces 64 bytes of driver data after the structure, but the string ends
    // with the structure itself; a driver that believed the header would read past its end.
    dm.dmDriverExtra = 64;
    std::string bytes(reinterpret_cast<const char*>(&dm), sizeof dm);
    EXPECT_EQ(call("CREATEDC", {Value::string("DISPLAY"), Value::string(""), Value::string(""), Value::string(bytes)}).asInt64(), 0);
    // Three bytes do not even reach the fields that hold the sizes.
    EXPECT_EQ(call("CREATEDC", {Value::string("DISPLAY"), Value::string(""), Value::string(""), Value::string("abc")}).asInt64(), 0);
    Value dc = call("CREATEDC", {Value::string("DISPLAY")});
    EXPECT_NE(dc.asInt64(), 0);
    EXPECT_TRUE(call("DELETEDC", {dc}).asLogical());
}

// Which probes the themed decision asks, in order, and what it answers.
TEST(Theme, TheThemedDecisionAsksInItsOrder) {
    // An unbound theme library ends the questions undecided. After that, the first yes answers 1
    // and ends them, and only five questions with no yes after the first give 0.
    struct Case {
        std::vector<bool> answers;  // bound, resource manifest, program manifest, IsAppThemed, manifest file
        std::string asked;
        int result;  // -1 undecided
    } cases[] = {
        {{false, true, true, true, true}, "b", -1},
        {{true, true, false, false, false}, "br", 1},
        {{true, false, true, false, false}, "brp", 1},
        {{true, false, false, true, false}, "brpa", 1},
        {{true, false, false, false, true}, "brpaf", 1},
        {{true, false, false, false, false}, "brpaf", 0},
    };
    for (const Case& c : cases) {
        std::string asked;
        // Builds a probe that records its letter and gives its prepared answer. The letter and
        // index are captured by value because the probe is called after this lambda has returned.
        auto probe = [&](char name, size_t i) {
            return [&, name, i] {
                asked += name;
                return static_cast<bool>(c.answers[i]);
            };
        };
        win::theme::ThemeProbes probes{probe('b', 0), probe('r', 1), probe('p', 2), probe('a', 3), probe('f', 4)};
        std::optional<bool> r = win::theme::decideThemed(probes);
        // The recorded letters prove both the order and that nothing is asked once the answer is
        // known, as in "br" when the resource manifest says yes.
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(r ? static_cast<int>(*r) : -1, c.result) << c.asked;
    }
}

}  // namespace paint_test

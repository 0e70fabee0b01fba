// Bitmap drawing read back from DIB sections: masks, transparency, grey, alpha and resizing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/gui/canvas.h"

namespace bitmapdraw_test {

using rt::Value;
using namespace guitest;

constexpr COLORREF kMagenta = RGB(255, 0, 255), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// 8 x 8, a 3 x 3 magenta corner at the top left, blue elsewhere.
HBITMAP cornerPicture() {
    // Columns and rows 0 to 2 are magenta, which makes the top-left pixel the key colour for the
    // functions that take it from there.
    return makePicture(8, 8, [](int x, int y) { return x < 3 && y < 3 ? kMagenta : kBlue; });
}

Value bmpValue(HBITMAP h) { return win::handleValue(h); }

// The two functions take their arguments in different orders: DRAWMASKED wants the row before the
// column, while TRANSBMP is given its key colour and the column before the row. Both calls place
// the picture at x = 6, y = 4.
TEST(BitmapDraw, TheMagentaCornerShowsTheGreenBehindItMaskedAndTransparent) {
    win::gdi::Bitmap pic(cornerPicture());
    for (const char* how : {"DRAWMASKED", "TRANSBMP"}) {
        Canvas canvas(20, 20, kGreen);
        if (std::string(how) == "DRAWMASKED") {
            call(how, {canvas.dcValue(), bmpValue(pic), num(4), num(6)});
        } else {
            // GDI uses the text and background colours when it converts between one-bit and colour
            // bitmaps, so they are set to black and white before a drawing that may go through a
            // mask.
            SetBkColor(canvas.dc(), RGB(255, 255, 255));
            SetTextColor(canvas.dc(), RGB(0, 0, 0));
            call(how, {bmpValue(pic), num(8), num(8), num(kMagenta), canvas.dcValue(), num(6), num(4), num(8), num(8)});
        }
        // Canvas (8, 6) is picture pixel (2, 2), the last of the magenta corner, and (9, 4) is
        // pixel (3, 0), the first blue one. (13, 11) is the picture's last pixel; (14, 12) and (5,
        // 4) lie outside it.
        EXPECT_EQ(canvas.at(6, 4), kGreen) << how;
        EXPECT_EQ(canvas.at(8, 6), kGreen) << how;
        EXPECT_EQ(canvas.at(9, 4), kBlue) << how;
        EXPECT_EQ(canvas.at(13, 11), kBlue) << how;
        EXPECT_EQ(canvas.at(14, 12), kGreen) << how;
        EXPECT_EQ(canvas.at(5, 4), kGreen) << how;
    }
}

// A 6 x 4 picture in the form `kind` names, whose top-left colour comes back in its middle: the
// transparent pixels are those of that colour wherever they are, whatever the form.
struct KeyedPicture {
    // One of "section", "screen" and "one bit"; other text is treated as "one bit".
    const char* kind;
    win::gdi::Bitmap bmp;
    COLORREF key, ink;   // as the picture holds them
};

// Five pixels of ink: x 2 to 4 in row 1, and x 2 and 4 in row 2. The gap at (3, 2) is key-coloured
// between two ink pixels.
bool inkAt(int x, int y) { return x >= 2 && x <= 4 && y >= 1 && y <= 2 && !(x == 3 && y == 2); }

KeyedPicture keyedPicture(const char* kind) {
    auto colour = [](int x, int y) { return inkAt(x, y) ? RGB(10, 200, 30) : kMagenta; };
    std::string k = kind;
    if (k == "section") return {kind, win::gdi::Bitmap(makePicture(6, 4, colour)), kMagenta, RGB(10, 200, 30)};
    if (k == "screen") {   // as pictures loaded from resources are: compatible with the screen
        // The bitmap must be made from the screen's context: a new memory context holds a one-bit
        // bitmap, and a bitmap compatible with that would have one bit too.
        win::gdi::WindowContext screen(nullptr);
        HBITMAP ddb = CreateCompatibleBitmap(screen, 6, 4);
        win::gdi::Bitmap section(makePicture(6, 4, colour));
        win::gdi::DeviceContext to = win::gdi::DeviceContext::compatibleWith(nullptr), from = win::gdi::DeviceContext::compatibleWith(nullptr);
        // Declared last, the selections are destroyed first, before the contexts and the section
        // bitmap they refer to.
        win::gdi::Selection st(to, ddb), sf(from, section);
        BitBlt(to, 0, 0, 6, 4, from, 0, 0, SRCCOPY);
        return {kind, win::gdi::Bitmap(ddb), kMagenta, RGB(10, 200, 30)};
    }
    // One bit per pixel, the ink set: the top-left pixel is a clear bit, drawn black.
    WORD rows[4] = {};
    // CreateBitmap wants rows padded to 16 bits, with the leftmost pixel in the top bit of the
    // first byte. That is the low byte of the WORD, hence 0x80 shifted right: row 1 becomes 0x38
    // and row 2 becomes 0x28.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (inkAt(x, y)) rows[y] |= static_cast<WORD>(0x80 >> x);
    // A one-bit bitmap has no colours of its own: a clear bit is drawn in the context's text
    // colour and a set bit in its background colour, by default black and white.
    return {kind, win::gdi::Bitmap(CreateBitmap(6, 4, 1, 1, rows)), RGB(0, 0, 0), RGB(255, 255, 255)};
}

TEST(BitmapDraw, MaskedLeavesOutTheTopLeftColourEverywhereInEveryFormOfPicture) {
    for (const char* kind : {"section", "screen", "one bit"}) {
        KeyedPicture pic = keyedPicture(kind);
        Canvas canvas(10, 8, kGreen);
        // Called directly, the function takes x before y, unlike the DRAWMASKED call above.
        win::bitmaps::drawMasked(canvas.dc(), pic.bmp, 3, 2);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                // The 6 x 4 picture covers x 3 to 8 and y 2 to 5. Canvas (5, 3) is ink pixel (2,
                // 1), while (6, 4) falls on the gap (3, 2) and must stay green.
                bool inside = x >= 3 && x < 9 && y >= 2 && y < 6;
                COLORREF want = inside && inkAt(x - 3, y - 2) ? pic.ink : kGreen;
                EXPECT_EQ(canvas.at(x, y), want) << kind << " at " << x << "," << y;
            }
    }
}

TEST(BitmapDraw, NegativePositionsDrawLeftOfAndAboveTheTarget) {
    // Red and green hold 20 times the pixel's x and y, so a colour read back tells which picture
    // pixel landed there.
    win::gdi::Bitmap pic(makePicture(10, 10, [](int x, int y) { return RGB(x * 20, y * 20, 7); }));
    Canvas canvas(20, 20, kGreen);
    // Row -2 and column -5 put picture pixel (5, 2) at the canvas origin, hence 100 and 40. The
    // last pixel, (9, 9), lands at (4, 7), and column 5 is already past the picture.
    call("DRAWBITMAP", {canvas.dcValue(), bmpValue(pic), num(-2), num(-5)});
    EXPECT_EQ(canvas.at(0, 0), RGB(100, 40, 7));
    EXPECT_EQ(canvas.at(4, 7), RGB(180, 180, 7));
    EXPECT_EQ(canvas.at(5, 0), kGreen);
    Canvas masked(20, 20, kGreen);
    call("DRAWMASKED", {masked.dcValue(), bmpValue(pic), num(-3), num(-1)});
    EXPECT_EQ(masked.at(0, 0), RGB(20, 60, 7));
    Canvas gray(20, 20, kGreen);
    call("DRAWGRAY", {gray.dcValue(), bmpValue(pic), num(-1), num(-1)});
    EXPECT_NE(gray.at(0, 0), kGreen);
    EXPECT_EQ(gray.at(9, 9), kGreen);
}

TEST(BitmapDraw, StretchedOnlyWhenWidthAndHeightAreBothGiven) {
    win::gdi::Bitmap pic(cornerPicture());
    Canvas canvas(20, 20, kGreen);
    // A width without a height is ignored and the picture keeps its 8 x 8 pixels, so (9, 9) stays
    // green.
    call("DRAWBITMAP", {canvas.dcValue(), bmpValue(pic), num(0), num(0), num(16)});
    EXPECT_EQ(canvas.at(7, 7), kBlue);
    EXPECT_EQ(canvas.at(9, 9), kGreen);
    call("DRAWBITMAP", {canvas.dcValue(), bmpValue(pic), num(0), num(0), num(16), num(16)});
    // Doubled in size, canvas (5, 5) comes from picture pixel (2, 2), still inside the magenta
    // corner.
    EXPECT_EQ(canvas.at(5, 5), kMagenta);
    EXPECT_EQ(canvas.at(15, 15), kBlue);
}

TEST(BitmapDraw, GreyLevelsAndTheTransparentColourLeftAlone) {
    // The first pixel sets the transparent colour, so the three greys after it are the ones drawn.
    const COLORREF px[4] = {kMagenta, RGB(30, 30, 30), RGB(255, 255, 255), RGB(0, 0, 0)};
    win::gdi::Bitmap pic(makePicture(4, 1, [&](int x, int) { return px[x]; }));
    Canvas canvas(4, 1, kGreen);
    call("DRAWGRAY", {canvas.dcValue(), bmpValue(pic), num(0), num(0)});
    EXPECT_EQ(canvas.at(0, 0), kGreen);
    // The conversion is more than an average of the channels: a neutral 30 comes out as 50, while
    // white and black keep their values.
    EXPECT_EQ(canvas.at(1, 0), RGB(50, 50, 50));
    EXPECT_EQ(canvas.at(2, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.at(3, 0), RGB(0, 0, 0));
}

TEST(BitmapDraw, AlphaBlendingOfPremultipliedPixels) {
    RGBQUAD* bits = nullptr;
    win::gdi::Bitmap red(win::bitmaps::newSection(4, 4, &bits));
    // The order is blue, green, red, alpha. Premultiplied means the red is already scaled by the
    // alpha, so 128 with alpha 128 is full red at about half opacity.
    for (int i = 0; i < 16; ++i) bits[i] = RGBQUAD{0, 0, 128, 128};
    Canvas full(4, 4, RGB(255, 255, 255));
    call("ABPAINT", {full.dcValue(), num(0), num(0), bmpValue(red), num(255)});
    // Over white, 127/255 of the background remains: red is 128 + 127 = 255, green and blue are
    // 127.
    EXPECT_EQ(full.at(1, 1), RGB(255, 127, 127));
    Canvas fallback(4, 4, RGB(255, 255, 255));
    call("ABPAINT", {fallback.dcValue(), num(0), num(0), bmpValue(red)});
    // Without a level ABPAINT uses 220. Red contributes about 110.4 and the background about
    // 144.6, so red is still 255 and green 144 or 145; the tolerance allows for rounding.
    const double a = 220.0 / 255, rest = 255 * (1 - 128 * a / 255);
    EXPECT_NEAR(GetRValue(fallback.at(1, 1)), 128 * a + rest, 1.01);
    EXPECT_NEAR(GetGValue(fallback.at(1, 1)), rest, 1.01);
    Canvas alpha(4, 4, RGB(255, 255, 255));
    EXPECT_TRUE(call("DRAWALPHA", {alpha.dcValue(), bmpValue(red), num(0), num(0)}).asLogical());
    EXPECT_EQ(alpha.at(0, 0), RGB(255, 127, 127));
}

// In the run with the blending library switched off nothing is blended and DRAWALPHA says so.
TEST(WithoutLibraries, DrawAlphaIsFalseWithoutTheBlendingLibrary) {
    const char* o = std::getenv("WINEDLLOVERRIDES");
    // Runs when the Wine overrides mention msimg32 and is skipped otherwise.
    if (!o || std::string(o).find("msimg32") == std::string::npos) GTEST_SKIP() << "runs with msimg32 switched off";
    RGBQUAD* bits = nullptr;
    win::gdi::Bitmap red(win::bitmaps::newSection(4, 4, &bits));
    for (int i = 0; i < 16; ++i) bits[i] = RGBQUAD{0, 0, 128, 128};
    Canvas canvas(4, 4, RGB(255, 255, 255));
    EXPECT_FALSE(call("DRAWALPHA", {canvas.dcValue(), bmpValue(red), num(0), num(0)}).asLogical());
    call("ABPAINT", {canvas.dcValue(), num(0), num(0), bmpValue(red)});
    EXPECT_EQ(canvas.at(1, 1), RGB(255, 255, 255));
}

TEST(BitmapDraw, OnlyThirtyTwoBitBitmapsCarryAlpha) {
    RGBQUAD* bits = nullptr;
    win::gdi::Bitmap opaque(win::bitmaps::newSection(4, 4, &bits));
    // A new section is filled with zeros, so its alpha bytes are all 0 and it counts as opaque; a
    // single non-zero one is enough to change the answer.
    EXPECT_FALSE(call("HASALPHA", {bmpValue(opaque)}).asLogical());
    bits[5].rgbReserved = 9;
    EXPECT_TRUE(call("HASALPHA", {bmpValue(opaque)}).asLogical());
    // A 24-bit picture whose every fourth byte is not 0 is still opaque.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, 4, -4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    win::gdi::Bitmap rgb(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0));
    // Four rows of 4 * 3 = 12 bytes, which need no padding, make 48.
    memset(p, 0x7F, 48);
    EXPECT_FALSE(call("HASALPHA", {bmpValue(rgb)}).asLogical());
    // The number is wider than 32 bits and must come back whole.
    EXPECT_EQ(call("WOWHANDLE16", {num(0x123456789AB)}).asInt64(), 0x123456789AB);
}

// A file that cannot be opened gives an empty string, so a search in it finds nothing.
std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BitmapDraw, ResizeByModeAndByPercentRegisteredUntilDeleted) {
    win::gdi::Bitmap pic(makePicture(100, 50, [](int x, int) { return x < 50 ? kBlue : kGreen; }));
    struct Case {
        int mode;
        LONG w, h;
    } cases[] = {{1, 80, 80}, {2, 160, 80}, {3, 80, 40}};
    // From 100 x 50 into 80 x 80, mode 1 takes both sizes as given. Mode 2 keeps the proportions
    // by the height, 50 to 80 and 100 to 160, and mode 3 by the width, 100 to 80 and 50 to 40.
    for (const Case& c : cases) {
        Value out = call("RESIZEBITMAP", {bmpValue(pic), num(80), num(80), num(c.mode)});
        SIZE s = win::bitmaps::sizeOf(win::toHandle<HBITMAP>(out));
        EXPECT_EQ(s.cx, c.w) << c.mode;
        EXPECT_EQ(s.cy, c.h) << c.mode;
        EXPECT_TRUE(call("DELETEOBJECT", {out}).asLogical());
    }
    Value half = call("RESIZEIMG", {bmpValue(pic), num(50)});
    SIZE s = win::bitmaps::sizeOf(win::toHandle<HBITMAP>(half));
    EXPECT_EQ(s.cx, 50);
    EXPECT_EQ(s.cy, 25);
    Canvas canvas(50, 25);
    call("DRAWBITMAP", {canvas.dcValue(), half, num(0), num(0)});
    // At half size the border between blue and green moves from x = 50 to x = 25.
    EXPECT_EQ(canvas.at(24, 10), kBlue);
    EXPECT_EQ(canvas.at(25, 10), kGreen);
    // An old report is removed first, so the entry found must come from this call. It carries the
    // handle's number, and the bitmap must not be deleted before the report is written.
    DeleteFileA("checkres.txt");
    call("CHECKRES");
    EXPECT_NE(readAll("checkres.txt").find("BMP -> ResizeImg," + std::to_string(half.asInt64())), std::string::npos);
    call("DELETEOBJECT", {half});
    EXPECT_EQ(call("RESIZEIMG", {bmpValue(pic), num(-1), num(5)}).asInt64(), 0);
    Value same = call("RESIZEBITMAP", {bmpValue(pic)});
    EXPECT_EQ(win::bitmaps::sizeOf(win::toHandle<HBITMAP>(same)).cx, 100);
    call("DELETEOBJECT", {same});
}

TEST(BitmapDraw, PaletteDrawingRecoloursTheBitmapForGood) {
    win::gdi::Bitmap pic(cornerPicture());
    Canvas canvas(8, 8, kGreen);
    call("PALBMPDRAW", {canvas.dcValue(), num(0), num(0), bmpValue(pic), num(0), num(0), num(0), num(0), Value::logical(true),
                        num(RGB(255, 255, 0))});
    // The magenta corner is drawn in the yellow passed as the last argument, while the blue is
    // left alone.
    EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(canvas.at(5, 5), kBlue);
    // The source bitmap itself has changed, so a later drawing that takes its key from the
    // top-left pixel would find yellow there.
    EXPECT_EQ(win::bitmaps::topLeftColour(pic), RGB(255, 255, 0));
}

TEST(BitmapDraw, PaintingLeavesNoContextSelectionOrObjectBehind) {
    win::gdi::Bitmap pic(cornerPicture());
    Canvas canvas(40, 40, kGreen);
    // Taken once the picture and canvas exist; both are still alive at the second count, so they
    // cancel out.
    win::gdi::LiveCounts before = win::gdi::liveCounts();
    Value dc = canvas.dcValue(), bmp = bmpValue(pic);
    // Repeating the calls lets even one thing left behind per call add up to a difference of 20.
    for (int i = 0; i < 20; ++i) {
        call("DRAWMASKED", {dc, bmp, num(i), num(i)});
        call("DRAWGRAY", {dc, bmp, num(i), num(i)});
        call("DRAWBITMAP", {dc, bmp, num(i), num(i), num(16), num(16)});
        call("TRANSBMP", {bmp, num(8), num(8), num(kMagenta), dc, num(0), num(0), num(20), num(20)});
        call("ABPAINT", {dc, num(0), num(0), bmp});
        call("GRADIENT", {dc, rectValue(0, 0, 40, 40), num(0), num(255)});
        call("BTNDISABLE", {num(0), dc});
    }
    win::gdi::LiveCounts after = win::gdi::liveCounts();
    EXPECT_EQ(after.contexts, before.contexts);
    EXPECT_EQ(after.selections, before.selections);
    EXPECT_EQ(after.objects, before.objects);
}

}  // namespace bitmapdraw_test

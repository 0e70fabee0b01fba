// Parts of the extended browse's painting, read back from the screen: DrawLine and DrawSelect
// paint the current row alone; the 2007 look fills the headers with bClrGrad's gradient (another
// while pressed); columns write their headers and footers in fonts of their own, a turned one
// upward, and the bands grow to hold them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "tests/gui/picturetests.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_paintparts_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kWhite = RGB(255, 255, 255);

// n counts from 1 and is not checked; column 1 is items[0].
Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }

COLORREF screenPixel(HWND h, int x, int y) { return picturetest::screenPixel(h, x, y) & 0xFFFFFF; }

// Rows {name, colour of the second cell}.
class XBrowsePaintParts : public ::testing::Test {
protected:
    void SetUp() override {
        window = picturetest::newShownWindow("Partes");
        MoveWindow(hwnd(window), 0, 0, 500, 300, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 0, 0, 199, 399);
        for (const char* n : {"uno", "dos", "tres", "cuatro"})
            data.arr()->items.push_back(Value::array({text(n), num(kWhite)}));
        call("XBRWSETDATASOURCE", {brw, data});
        // The block looks up the colour when a cell is painted, from the row nArrayAt names at
        // that moment. It reads the fixture's data, so a colour changed there shows up at the next
        // painting of that row and not before.
        send(column(brw, 2), "_bClrStd", {rt::nativeBlock([this](rt::Frame&) {
                 const int64_t at = send(brw, "nArrayAt").asInt64();
                 return Value::array({num(0), data.arr()->items[static_cast<size_t>(at - 1)].arr()->items[1]});
             })});
        send(column(brw, 1), "_nWidth", {num(100)});
        send(brw, "CreateFromCode");
        pump();
    }
    void TearDown() override {
        // A test that ends the window itself leaves an empty Value here, so it is not ended twice.
        if (window.isObject()) send(window, "End");
    }
    // The middle of display column `col` on screen row `row`.
    POINT middle(int row, int col) const {
        // The cell comes as top, left, bottom, right: items 1 and 3 give the middle x, items 0 and
        // 2 the middle y.
        const Value c = send(brw, "aCellCoor", {num(row), num(col)});
        const auto& v = c.arr()->items;
        return POINT{static_cast<LONG>((v[1].asInt64() + v[3].asInt64()) / 2), static_cast<LONG>((v[0].asInt64() + v[2].asInt64()) / 2)};
    }
    // Near the right end of the first cell of a row, past its text.
    COLORREF nameCell(int row) const {
        const Value c = send(brw, "aCellCoor", {num(row), num(1)});
        const auto& v = c.arr()->items;
        return screenPixel(hwnd(brw), static_cast<int>(v[3].asInt64() - 5), static_cast<int>((v[0].asInt64() + v[2].asInt64()) / 2));
    }
    // Near the left end of a cell, clear of its right-aligned number.
    COLORREF at(int row, int col) const {
        const Value c = send(brw, "aCellCoor", {num(row), num(col)});
        return screenPixel(hwnd(brw), static_cast<int>(c.arr()->items[1].asInt64() + 3), middle(row, col).y);
    }
    // Changes the data alone and asks for no repaint, so the screen keeps the old colour until
    // something draws the row.
    void colourRow(int n, COLORREF c) { data.arr()->items[static_cast<size_t>(n - 1)].arr()->items[1] = num(c); }
    Value window, brw, data = Value::array();
};

TEST_F(XBrowsePaintParts, DrawLineAndDrawSelectPaintTheCurrentRowAlone) {
    // The highlight is taken from the screen as it is drawn now, and later readings are compared
    // with it; no fixed colour is assumed.
    const COLORREF highlight = nameCell(1);
    ASSERT_EQ(at(1, 2), kWhite);
    ASSERT_NE(highlight, kWhite) << "the selected cell";
    // Both rows are now out of date on the screen, so whichever shows its new colour has been
    // painted since. DrawLine must bring out red in row 1 and leave row 2 white.
    colourRow(1, kRed);
    colourRow(2, kGreen);
    send(brw, "DrawLine");
    pump();   // what was drawn reaches the screen
    EXPECT_EQ(at(1, 2), kRed) << "the current row is drawn again";
    EXPECT_NE(nameCell(1), highlight) << "plain";
    EXPECT_EQ(at(2, 2), kWhite) << "the next row is left as it was";
    send(brw, "DrawSelect");
    pump();
    EXPECT_EQ(nameCell(1), highlight) << "highlighted again";
    EXPECT_EQ(at(2, 2), kWhite);
    // Row 2 turning green here proves that its colour had been waiting in the data all along.
    send(brw, "Refresh");
    pump();
    EXPECT_EQ(at(2, 2), kGreen) << "a repaint shows every row";
}

// A 32-bit picture of `size` pixels, red at half opacity (its colours multiplied by its alpha).
HBITMAP halfRed(int size) {
    BITMAPINFO info{};
    // The negative height puts the first row of pixels at the top; the format is one plane of 32
    // bits, uncompressed.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<RGBQUAD*>(bits);
    // RGBQUAD is ordered blue, green, red and then the byte used for alpha. Full red at alpha 128
    // is stored as 255 * 128 / 255 = 128. The caller owns the bitmap and has to delete it.
    for (int i = 0; i < size * size; ++i) px[i] = RGBQUAD{0, 0, 128, 128};
    return bmp;
}

TEST_F(XBrowsePaintParts, APictureWithAlphaIsBlendedOverTheCell) {
    HBITMAP picture = halfRed(16);
    Value name = column(brw, 1);
    send(name, "AddBitmap", {Value::handle(reinterpret_cast<uint64_t>(picture))});
    // The block answers with the number of the picture to show, 1 being the one just added.
    send(name, "_bBmpData", {rt::nativeBlock([](rt::Frame&) { return num(1); })});
    send(brw, "GoDown");   // the first row plain, on the window's white
    send(brw, "Refresh");
    pump();
    const Value c = send(brw, "aCellCoor", {num(1), num(1)});
    const auto& v = c.arr()->items;
    // The picture is expected 2 pixels inside the cell; 8 more reach the middle of its 16.
    const COLORREF shown = screenPixel(hwnd(brw), static_cast<int>(v[1].asInt64() + 2 + 8), static_cast<int>((v[0].asInt64() + v[2].asInt64()) / 2));
    EXPECT_GT(GetRValue(shown), 230) << "half red over white";
    // Over white, red gives 128 + 127 = 255 while green and blue keep 255 * 127 / 255 = 127.
    // Adding the stored colour without weakening the white would leave them near 255, and ignoring
    // alpha would leave them near 0.
    EXPECT_NEAR(GetGValue(shown), 127, 12);
    EXPECT_NEAR(GetBValue(shown), 127, 12);
    // The browse uses the bitmap, so the window goes first and the bitmap is deleted after it.
    // Clearing window tells TearDown that nothing is left to end.
    send(window, "End");
    window = Value();
    DeleteObject(picture);
}

// The header cell of display column `col`: {left, top, right, bottom} as painted.
RECT headerCell(const Value& brw, int col) {
    const Value c = brw.isObject() ? send(brw, "aCellCoor", {num(1), num(col)}) : Value();
    const auto& v = c.arr()->items;
    // The cell coordinates belong to row 1, so just left and right are taken from them; top and
    // bottom come from the header's height, 2 pixels in at either end.
    return RECT{static_cast<LONG>(v[1].asInt64()), 2, static_cast<LONG>(v[3].asInt64()),
                static_cast<LONG>(send(brw, "nHeaderHeight").asInt64() - 2)};
}

TEST_F(XBrowsePaintParts, The2007LookFillsTheHeadersWithTheGradientOfTheirState) {
    send(brw, "_l2007", {yes()});
    // The block is told whether the header is pressed and answers with a list of gradient parts,
    // here a single one from its second value to its third. Pressed, both ends are green, so the
    // fill is flat and can be compared exactly at any height.
    send(brw, "_bClrGrad", {rt::nativeBlock([](rt::Frame& f) {
             const bool pressed = f.arg(1).asLogical();
             return Value::array({Value::array({num(1), num(pressed ? kGreen : kRed), num(pressed ? kGreen : RGB(0, 0, 255))})});
         })});
    send(brw, "Refresh");
    pump();
    const RECT r = headerCell(brw, 2);
    // Read near the right edge, away from the header's text, and close to the two ends of the
    // gradient. The checks allow a margin because these lines are not its very first and last.
    const COLORREF high = screenPixel(hwnd(brw), r.right - 3, r.top + 1), low = screenPixel(hwnd(brw), r.right - 3, r.bottom - 2);
    EXPECT_GT(GetRValue(high), 200) << "red at the top";
    EXPECT_GT(GetBValue(low), 200) << "blue at the bottom";
    EXPECT_LT(GetRValue(low), 60);
    // Pressed: the block's other gradient.
    PostMessageW(hwnd(brw), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 10, (r.top + r.bottom) / 2));
    // The press is handled before the release is posted; otherwise the pressed look would be gone
    // before it could be read.
    pump();
    EXPECT_EQ(screenPixel(hwnd(brw), r.right - 3, (r.top + r.bottom) / 2), kGreen);
    PostMessageW(hwnd(brw), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 10, (r.top + r.bottom) / 2));
    pump();
    EXPECT_NE(screenPixel(hwnd(brw), r.right - 3, (r.top + r.bottom) / 2), kGreen) << "released";
}

// Dark pixels in r on the screen, and their bounding box.
struct Ink {
    int count = 0;
    // The box starts inside out, so the first dark pixel sets all four sides. With a count of 0 it
    // means nothing, which is why the tests check the count first.
    RECT box{10000, 10000, -1, -1};
};
Ink inkIn(HWND h, const RECT& r) {
    Ink ink;
    // A null window gives the whole screen's context, so each point is converted from client to
    // screen coordinates before it is read.
    const win::gdi::WindowContext screen(nullptr);
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            POINT p{x, y};
            ClientToScreen(h, &p);
            const COLORREF c = GetPixel(screen, p.x, p.y);
            // A pixel is ink when its three channels add up to less than 300: black gives 0, white
            // 765 and a middle grey of 128 gives 384, so pale edges of letters are left out. A
            // point that cannot be read comes back as all ones and counts as light.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 300) continue;
            ++ink.count;
            ink.box = RECT{std::min<LONG>(ink.box.left, x), std::min<LONG>(ink.box.top, y), std::max<LONG>(ink.box.right, x),
                           std::max<LONG>(ink.box.bottom, y)};
        }
    return ink;
}

// There is no fixture here, so the test ends its own window and fonts.
TEST(XBrowseBandFonts, ColumnsWriteHeadersAndFootersInTheirOwnFontsATurnedOneUpward) {
    Value window = picturetest::newShownWindow("Fuentes");
    MoveWindow(hwnd(window), 0, 0, 500, 400, TRUE);
    Value brw = send(call("TXBROWSE"), "New", {window});
    win::setRectData(brw, 0, 0, 299, 399);
    Value rows = Value::array();
    for (int i = 1; i <= 3; ++i) rows.arr()->items.push_back(Value::array({num(i), num(10 * i)}));
    call("XBRWSETDATASOURCE", {brw, rows});
    send(brw, "_lFooter", {yes()});
    // Column 1: a tall footer font; column 2: its header turned 90 degrees.
    Value tall = send(call("TFONT"), "New", {text("Arial"), num(0), num(-28)});
    // The two 900s are angles in tenths of a degree: 90 degrees, text running upward.
    Value turned = send(call("TFONT"), "New", {text("Arial"), num(0), num(-14), yes(false), yes(false), num(900), num(900)});
    Value first = send(brw, "aCols").arr()->items[0], second = send(brw, "aCols").arr()->items[1];
    send(first, "_oFooterFont", {tall});
    // Gives column 1 a figure in its footer, so there is something to measure in the tall font.
    send(first, "_nFooterType", {num(1)});
    // A long text makes the turned header clearly taller than one line of ordinary writing.
    send(second, "_cHeader", {text("Importe mensual")});
    send(second, "_oHeaderFont", {turned});
    // Fonts, footer and header text are set before this, so the bands measured below were sized
    // with them.
    send(brw, "CreateFromCode");
    ownerdrawn::pump();

    const int64_t header = send(brw, "nHeaderHeight").asInt64(), footer = send(brw, "nFooterHeight").asInt64();
    EXPECT_GE(footer, 28 + 7) << "the footer holds its tallest font";
    EXPECT_GE(header, 70) << "the header holds the turned text's length";
    // Unturned, the text would need a width to match its length; turned, the font's height of 14
    // is what counts.
    EXPECT_LT(send(second, "nWidth").asInt64(), 60) << "a turned header is as wide as its font is high";

    const RECT cell = headerCell(brw, 2);
    // One pixel is left off on each side so that the cell's borders are not taken for ink.
    const Ink up = inkIn(hwnd(brw), RECT{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1});
    ASSERT_GT(up.count, 20);
    // Lying flat, the text would be wider than high and fail; standing, its length runs along the
    // vertical.
    EXPECT_GT(up.box.bottom - up.box.top, 3 * (up.box.right - up.box.left)) << "the text stands upright";
    EXPECT_NEAR((up.box.top + up.box.bottom) / 2, (cell.top + cell.bottom) / 2, 4) << "centred";

    RECT client{};
    GetClientRect(hwnd(brw), &client);
    const RECT firstCell = headerCell(brw, 1);
    // The footer band is the last part of the client area, so its top is the bottom edge less its
    // height; 3 and 2 pixels keep clear of its lines.
    const Ink total = inkIn(hwnd(brw), RECT{firstCell.left + 1, static_cast<LONG>(client.bottom - footer + 3), firstCell.right - 1,
                                            client.bottom - 2});
    ASSERT_GT(total.count, 10);
    // Digits fill just part of a font's height, so half of 28 is asked for.
    EXPECT_GE(total.box.bottom - total.box.top, 14) << "the total in the tall font";
    // The columns hold the two fonts, so the window ends before they do.
    send(window, "End");
    send(tall, "End");
    send(turned, "End");
}

}  // namespace xbrowse_paintparts_test

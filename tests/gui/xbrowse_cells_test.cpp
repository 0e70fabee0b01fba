// The extended browse's cells on the screen: a picture column, a logical column as check
// boxes, a progress bar, tree levels indented, a group header over two columns and a footer
// total. Each is proved on a screenshot taken from the screen (saved as xbrowse_cells.bmp).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "tests/gui/bmpfile.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_cells_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }

// The browse's client area as the screen shows it.
struct Shot {
    std::vector<char> file;
    int dx = 0, dy = 0;
    explicit Shot(HWND h, const char* name) {
        guitest::saveScreenshot(h, name);
        std::ifstream in(name, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        RECT w{};
        GetWindowRect(h, &w);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        dx = origin.x - w.left, dy = origin.y - w.top;
    }
    COLORREF at(int x, int y) const { return guitest::bmpPixel(file, dx + x, dy + y) & 0xFFFFFF; }
};

// A solid bitmap of `size` pixels in `colour`, the caller's.
HBITMAP solidBitmap(int size, COLORREF colour) {
    const win::gdi::WindowContext screen(nullptr);
    win::gdi::Bitmap bmp(CreateCompatibleBitmap(screen, size, size));
    const win::gdi::DeviceContext mem = win::gdi::DeviceContext::compatibleWith(screen);
    const win::gdi::Selection filled(mem, bmp);
    const win::gdi::Brush brush(CreateSolidBrush(colour));
    const RECT r{0, 0, size, size};
    FillRect(mem, &r, brush);
    return bmp.release();
}

// Rows {name, active, progress, level, first amount, second amount}.
Value rows() {
    Value a = Value::array();
    auto row = [&](const char* n, bool on, int prog, int level, int x, int y) {
        a.arr()->items.push_back(Value::array({text(n), yes(on), num(prog), num(level), num(x), num(y)}));
    };
    row("Raiz", true, 25, 1, 10, 1);
    row("Rama", false, 50, 2, 20, 2);
    row("Hoja", true, 100, 2, 30, 3);
    row("Otra", false, 0, 1, 40, 4);
    return a;
}

class XBrowseCells : public ::testing::Test {
protected:
    void SetUp() override {
        picture = solidBitmap(24, kBlue);
        window = picturetest::newShownWindow("Celdas");
        MoveWindow(hwnd(window), 0, 0, 760, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 0, 0, 299, 719);
        data = rows();
        call("XBRWSETDATASOURCE", {brw, data});
        send(brw, "_lFooter", {yes()});
        name = column(brw, 1);
        send(name, "_nWidth", {num(120)});
        send(name, "AddBitmap", {Value::handle(reinterpret_cast<uint64_t>(picture))});
        send(name, "_bBmpData", {rt::nativeBlock([](rt::Frame&) { return num(1); })});
        send(name, "_lBmpTransparent", {yes(false)});
        send(name, "_bIndent", {rt::nativeBlock([this](rt::Frame&) {
                 const int64_t at = send(brw, "nArrayAt").asInt64();
                 return num(data.arr()->items[static_cast<size_t>(at - 1)].arr()->items[3].asInt64() * 20 - 20);
             })});
        send(column(brw, 2), "SetCheck");
        progress = column(brw, 3);
        send(progress, "SetProgBar", {num(100), num(120), rt::nativeBlock([](rt::Frame&) {
                 return Value::array({num(kRed), num(kGreen)});
             })});
        send(column(brw, 4), "_lHide", {yes()});
        send(column(brw, 5), "_nFooterType", {num(1)});
        send(column(brw, 5), "_nWidth", {num(60)});
        send(column(brw, 6), "_nWidth", {num(60)});
        // The last column's cells a gradient from red at the top to blue at the bottom.
        send(column(brw, 6), "_bClrStd", {rt::nativeBlock([](rt::Frame&) {
                 return Value::array({num(0), Value::array({Value::array({num(1), num(kRed), num(kBlue)})})});
             })});
        send(brw, "SetGroupHeader", {text("Importes del grupo"), num(5), num(6)});
        send(brw, "CreateFromCode");
        send(brw, "MakeTotals");
        pump();
    }
    void TearDown() override {
        send(window, "End");
        DeleteObject(picture);
    }
    // The cell's rectangle {top, left, bottom, right} of screen row `row`, display column `col`.
    RECT cell(int row, int col) const {
        const Value c = send(brw, "aCellCoor", {num(row), num(col)});
        const auto& v = c.arr()->items;
        return RECT{static_cast<LONG>(v[1].asInt64()), static_cast<LONG>(v[0].asInt64()), static_cast<LONG>(v[3].asInt64()),
                    static_cast<LONG>(v[2].asInt64())};
    }
    HBITMAP picture = nullptr;
    Value window, brw, data, name, progress;
};

// The first x from `left` on line y where a pixel is darker than mid grey.
int firstInk(const Shot& s, int left, int right, int y) {
    for (int x = left; x < right; ++x) {
        const COLORREF c = s.at(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) return x;
    }
    return -1;
}

// True when `bmp`'s pixels stand somewhere inside r on the screenshot.
bool pictureInside(const Shot& s, HBITMAP bmp, const RECT& r) {
    const SIZE size = win::bitmaps::sizeOf(bmp);
    const std::vector<RGBQUAD> px = win::bitmaps::pixels(bmp, size);
    for (int y = r.top; y + size.cy <= r.bottom + 1; ++y)
        for (int x = r.left; x + size.cx <= r.right + 1; ++x) {
            bool same = true;
            for (int j = 0; same && j < size.cy; ++j)
                for (int i = 0; same && i < size.cx; ++i) {
                    const RGBQUAD q = px[static_cast<size_t>(j * size.cx + i)];
                    same = s.at(x + i, y + j) == RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
                }
            if (same) return true;
        }
    return false;
}

TEST_F(XBrowseCells, RowsAreAsTallAsTheTallestPicture) {
    EXPECT_EQ(send(brw, "nRowHeight").asInt64(), 24 + 4);
}

TEST_F(XBrowseCells, EachKindOfCellShowsOnTheScreen) {
    send(brw, "GoDown");   // the first row plain, as the others
    send(brw, "GoDown");
    send(brw, "GoDown");
    pump();
    Shot shot(hwnd(brw), "xbrowse_cells.bmp");

    // The picture column: the blue picture at the cell's left, after the row's indent.
    const RECT first = cell(1, 1), second = cell(2, 1);
    EXPECT_EQ(shot.at(first.left + 2 + 5, (first.top + first.bottom) / 2), kBlue);
    EXPECT_EQ(shot.at(second.left + 2 + 20 + 5, (second.top + second.bottom) / 2), kBlue) << "level 2 one indent right";
    EXPECT_NE(shot.at(second.left + 2 + 5, (second.top + second.bottom) / 2), kBlue);
    // Level-2 text starts one indent (20 pixels) right of level-1 text.
    const int y1 = (first.top + first.bottom) / 2, y2 = (second.top + second.bottom) / 2;
    const int ink1 = firstInk(shot, first.left + 2 + 24 + 1, first.right, y1);
    const int ink2 = firstInk(shot, second.left + 2 + 20 + 24 + 1, second.right, y2);
    ASSERT_GT(ink1, 0);
    ASSERT_GT(ink2, 0);
    EXPECT_NEAR(ink2 - ink1, 20, 1);

    // The check boxes: the pictures LXBMPON (true) and LXBMPOFF (false) as they are.
    HBITMAP on = win::toHandle<HBITMAP>(call("LXBMPON")), off = win::toHandle<HBITMAP>(call("LXBMPOFF"));
    EXPECT_TRUE(pictureInside(shot, on, cell(1, 2)));
    EXPECT_TRUE(pictureInside(shot, off, cell(2, 2)));
    EXPECT_FALSE(pictureInside(shot, on, cell(2, 2)));
    EXPECT_TRUE(pictureInside(shot, on, cell(3, 2)));
    DeleteObject(on);
    DeleteObject(off);

    // The progress bar: the first colour over value / total of the column's width.
    const int64_t width = send(progress, "nWidth").asInt64();
    ASSERT_EQ(width, 120);
    const int values[] = {25, 50, 100, 0};
    for (int row = 1; row <= 4; ++row) {
        const RECT r = cell(row, 3);
        const int y = r.top + 4;
        int red = 0, green = 0;
        for (int x = r.left; x <= r.right; ++x) {
            red += shot.at(x, y) == kRed;
            green += shot.at(x, y) == kGreen;
        }
        EXPECT_NEAR(red, values[row - 1] * width / 100, 2) << "row " << row;
        EXPECT_GT(red + green, width - 4) << "row " << row;
    }

    // The group header spans both of its columns: its text, centred over them, crosses the
    // border between them, in the band above their own headers.
    const RECT a = cell(1, 4), b = cell(1, 5);
    const int band = static_cast<int>(send(brw, "nHeaderHeight").asInt64()) / 4;
    int leftInk = 0, rightInk = 0;
    for (int y = 2; y < band * 2; ++y)
        for (int x = a.left; x <= b.right; ++x) {
            const COLORREF c = shot.at(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) (x < b.left ? leftInk : rightInk)++;
        }
    EXPECT_GT(leftInk, 3);
    EXPECT_GT(rightInk, 3);

    // The gradient pair: both stops, red at the cell's top and blue at its bottom.
    const RECT g = cell(2, 5);
    const COLORREF high = shot.at(g.left + 3, g.top + 1), low = shot.at(g.left + 3, g.bottom - 1);
    EXPECT_GT(GetRValue(high), 200);
    EXPECT_LT(GetBValue(high), 60);
    EXPECT_GT(GetBValue(low), 200);
    EXPECT_LT(GetRValue(low), 60);

    // The footer total: the sum of the column.
    const std::string total = send(column(brw, 5), "FooterStr").str();
    EXPECT_EQ(total.substr(total.find_first_not_of(' ')), "100");
    RECT client{};
    GetClientRect(hwnd(brw), &client);
    const int64_t footerTop = client.bottom - send(brw, "nFooterHeight").asInt64();
    int footerInk = 0;
    for (int y = static_cast<int>(footerTop) + 3; y < client.bottom - 2; ++y)
        for (int x = a.left; x <= a.right; ++x) {
            const COLORREF c = shot.at(x, y);
            footerInk += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
        }
    EXPECT_GT(footerInk, 5) << "the total is written in the footer";
    // The footer band in the record selector's colour.
    EXPECT_EQ(shot.at(5, static_cast<int>(footerTop) + 4), RGB(231, 242, 255));
}

}  // namespace xbrowse_cells_test

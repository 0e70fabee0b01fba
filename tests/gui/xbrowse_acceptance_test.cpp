// The extended browse as a person sees and handles it, over the staff table: a picture column,
// the ACTIVE field as check boxes, a group header over two columns, a progress bar, a column of
// runs drawn merged, a footer total, and beside it a tree browse with its levels indented. The
// screen is read back from screenshots (xbrowse_acceptance.bmp, xbrowse_tree.bmp,
// xbrowse_drag.bmp); the mouse
// comes through the queue: a border drag, a header dragged onto another, a row-height drag and
// a footer click; SetPos and GetDisplayColsWidth are checked against what is drawn.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "source/winapi/bitmapdraw.h"
#include "tests/gui/picturetests.h"
#include "tests/gui/bmpfile.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_acceptance_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);
// The salary that fills the bar: 500 would colour 60 of its 120 pixels.
constexpr double kProgTotal = 1000;
constexpr int kBarWidth = 120, kSalaryWidth = 100, kCodeWidth = 90;

// Counts columns from 1 in their present order, so n must lie between 1 and the number of columns.
// After the header drag, number 1 is a different column than before.
Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }
std::string header(const Value& brw, int n) { return send(column(brw, n), "cHeader").str(); }
// The frame is dropped, so whatever arguments the browse passes to such a block are ignored.
Value block(std::function<Value()> fn) {
    return rt::nativeBlock([fn = std::move(fn)](rt::Frame&) { return fn(); });
}

// A window's client area as the screen shows it, kept as a screenshot file.
struct Shot {
    std::vector<char> file;
    // Distance from the window's top left corner to that of its client area, because the saved
    // picture includes the frame. With a 1 pixel border and a 20 pixel caption, at(0, 0) reads
    // file pixel (1, 20).
    int dx = 0, dy = 0;
    Shot(HWND h, const char* name) {
        guitest::saveScreenshot(h, name);
        std::ifstream in(name, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        RECT w{};
        GetWindowRect(h, &w);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        dx = origin.x - w.left, dy = origin.y - w.top;
    }
    // The mask drops the top byte, so the result can be compared directly with RGB() values.
    COLORREF at(int x, int y) const { return guitest::bmpPixel(file, dx + x, dy + y) & 0xFFFFFF; }
    bool dark(int x, int y) const {
        // Black sums to 0 and white to 765. Pure red, green or blue sums to 255 and so counts as
        // dark too, which matters when ink is measured near the picture or the bar.
        const COLORREF c = at(x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
    }
    // Dark pixels in the rectangle.
    int ink(int left, int top, int right, int bottom) const {
        int n = 0;
        // Right and bottom are included here, unlike in firstInk, which stops before its right
        // limit.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += dark(x, y);
        return n;
    }
    // The first dark x of line y from `left` on (-1: none).
    int firstInk(int left, int right, int y) const {
        for (int x = left; x < right; ++x)
            if (dark(x, y)) return x;
        return -1;
    }
};

// Reads a pixel at the moment of the call, for the drags, where the earlier Shot would be out of
// date. The mask makes the result fit for comparing with before ^ 0xFFFFFF.
COLORREF screenPixel(HWND h, int x, int y) { return picturetest::screenPixel(h, x, y) & 0xFFFFFF; }

// A solid square bitmap, the caller's.
HBITMAP solidBitmap(int size, COLORREF colour) {
    namespace gdi = win::gdi;
    // The bitmap is made compatible with the screen's context. A fresh memory context holds a
    // monochrome bitmap, and one made from that would lose the colour.
    gdi::Bitmap bmp(CreateCompatibleBitmap(gdi::WindowContext(nullptr), size, size));
    {
        const gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(nullptr);
        const gdi::Selection drawn(mem, bmp);
        const gdi::Brush brush(CreateSolidBrush(colour));
        const RECT r{0, 0, size, size};
        FillRect(mem, &r, brush);
    }
    // Ownership passes to the caller, who must call DeleteObject; the fixture does so in TearDown.
    return bmp.release();
}

// True when `bmp`'s pixels stand somewhere inside r on the screenshot.
bool pictureInside(const Shot& s, HBITMAP bmp, const RECT& r) {
    // Tries every position at which the whole bitmap fits in r, whose right and bottom are the
    // last pixels inside. For a cell from 25 to 114 and a bitmap 16 wide, the last x tried is 99.
    const SIZE size = win::bitmaps::sizeOf(bmp);
    const std::vector<RGBQUAD> px = win::bitmaps::pixels(bmp, size);
    for (int y = r.top; y + size.cy <= r.bottom + 1; ++y)
        for (int x = r.left; x + size.cx <= r.right + 1; ++x) {
            // One differing pixel clears the flag, and both inner loops test it, so a wrong
            // position is usually given up early.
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

// A (A1 (A1a), A2), B: every level open.
Value openTree() {
    // The outermost call returns the tree; the inner ones open a level under the item added just
    // before, and each needs its TREEEND. Opened fully, the rows are Alfa, Alfa uno, Alfa uno a,
    // Alfa dos and Beta, on levels 1, 2, 3, 2, 1.
    Value tree = call("TREEBEGIN");
    call("_TREEITEM", {text("Alfa")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("Alfa uno")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("Alfa uno a")});
    call("TREEEND");
    call("_TREEITEM", {text("Alfa dos")});
    call("TREEEND");
    call("_TREEITEM", {text("Beta")});
    call("TREEEND");
    send(tree, "OpenAll");
    return tree;
}

class XBrowseAcceptance : public StaffTableTest {
protected:
    void SetUp() override {
        StaffTableTest::SetUp();
        picture = solidBitmap(16, kBlue);
        window = picturetest::newShownWindow("Aceptacion");
        MoveWindow(hwnd(window), 0, 0, 820, 600, TRUE);

        browse = send(call("TXBROWSE"), "New", {window});
        win::setRectData(browse, 0, 0, 339, 779);
        call("XBRWSETDATASOURCE", {browse, text("WBRW"), yes(), yes(false),
                                   Value::array({text("CODE"), text("ACTIVE"), text("SALARY")})});
        send(browse, "_lFooter", {yes()});
        send(browse, "_nRowDividerStyle", {num(1)});
        Value code = column(browse, 1);
        send(code, "_nWidth", {num(kCodeWidth)});
        send(code, "AddBitmap", {Value::handle(reinterpret_cast<uint64_t>(picture))});
        // The block answers 1 for any record, the number of the one bitmap added above, so all
        // rows show the same picture.
        send(code, "_bBmpData", {block([] { return num(1); })});
        // Drawn without transparency, the bitmap's pixels reach the screen unchanged, which
        // pictureInside needs for its exact comparison.
        send(code, "_lBmpTransparent", {yes(false)});
        send(column(browse, 2), "SetCheck");
        Value salary = column(browse, 3);
        send(salary, "_nWidth", {num(kSalaryWidth)});
        send(salary, "_nFooterType", {num(1)});
        // The block captures the fixture itself to count clicks, so it must not run after the
        // fixture is gone.
        send(salary, "_bLClickFooter", {block([this] {
                 ++footerClicks;
                 return Value();
             })});
        Value bar = send(browse, "AddCol");
        send(bar, "_cHeader", {text("Avance")});
        // Both read the browse's own area, whichever is current.
        send(bar, "_bEditValue", {block([salary] { return send(salary, "Value"); })});
        // The first colour fills the part reached and the second the remainder, so red is the
        // salary's share when the pixels are counted.
        send(bar, "SetProgBar", {num(static_cast<int64_t>(kProgTotal)), num(kBarWidth), block([] { return Value::array({num(kRed), num(kGreen)}); })});
        Value runs = send(browse, "AddCol");
        send(runs, "_cHeader", {text("Bloque")});
        // Integer division groups the records in threes: 1, 2 and 3 give 1, while 4 gives 2. Equal
        // neighbours are what the vertical merge joins.
        send(runs, "_bEditValue", {block([this] { return num((send(browse, "BookMark").asInt64() - 1) / 3 + 1); })});
        send(runs, "_lMergeVert", {yes()});
        send(runs, "_nWidth", {num(60)});
        // Column 5 takes up the remaining width, so the 60 set above is not the width it ends up
        // with.
        send(browse, "_nStretchCol", {num(5)});
        // Columns are named by number, so the bar in position 4 has to be added before this call.
        send(browse, "SetGroupHeader", {text("Importes del grupo"), num(3), num(4)});
        send(browse, "CreateFromCode");
        send(browse, "MakeTotals");

        tree = send(call("TXBROWSE"), "New", {window});
        win::setRectData(tree, 350, 0, 539, 399);
        send(tree, "SetTree", {openTree()});
        send(tree, "CreateFromCode");
        send(tree, "GoBottom");   // the first rows plain
        SetFocus(hwnd(browse));
        pump();
    }
    void TearDown() override {
        // The picture is deleted last because the browse's first column still refers to its handle
        // until the base class has finished.
        StaffTableTest::TearDown();
        DeleteObject(picture);
    }
    // The browse answers top, left, bottom, right, while RECT starts with left, so {60, 25, 79,
    // 114} becomes left 25, top 60, right 114, bottom 79. Right and bottom are the last pixels of
    // the cell, not one past it.
    RECT cell(int row, int col) const {
        const Value c = send(browse, "aCellCoor", {num(row), num(col)});
        const auto& v = c.arr()->items;
        return RECT{static_cast<LONG>(v[1].asInt64()), static_cast<LONG>(v[0].asInt64()), static_cast<LONG>(v[3].asInt64()),
                    static_cast<LONG>(v[2].asInt64())};
    }
    int width() const {
        RECT r{};
        GetClientRect(hwnd(browse), &r);
        return r.right;
    }
    int height() const {
        RECT r{};
        GetClientRect(hwnd(browse), &r);
        return r.bottom;
    }
    int headerHeight() const { return static_cast<int>(send(browse, "nHeaderHeight").asInt64()); }
    // Posting puts the events in the queue, so nothing happens until the test pumps. Coordinates
    // are relative to the client area, and MK_LBUTTON has to be passed for a press or a move with
    // the button held.
    void post(UINT msg, int x, int y, WPARAM keys = 0) { PostMessageW(hwnd(browse), msg, keys, MAKELPARAM(x, y)); }

    HBITMAP picture = nullptr;
    Value tree;
    int footerClicks = 0;
};

// SALARY of record `rec`, read by another area.
double salaryOf(int rec) {
    // Moving in OTRO leaves the record of WBRW, which the browse is showing, where it is. WBRW is
    // selected again before returning, as the browse's blocks and later calls expect.
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(rec)});
    const double salary = call("FIELDGET", {num(3)}).asDouble();
    call("DBSELECTAREA", {text("WBRW")});
    return salary;
}

// SALARY over the whole table, read by another area.
double salaryTotal() {
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTOP");
    double total = 0;
    // Stops at the end of the table, so an empty one gives 0. OTRO is left at its end, which does
    // no harm because salaryOf goes to its record itself.
    while (!call("EOF").asLogical()) {
        total += call("FIELDGET", {num(3)}).asDouble();
        call("DBSKIP");
    }
    call("DBSELECTAREA", {text("WBRW")});
    return total;
}

// The order of the blocks matters. The first ones compare against a single screenshot taken at the
// start, and the drags come after them because they change widths, column order and row height.
// Each drag block asks for its coordinates afresh, since the one before has moved things.
TEST_F(XBrowseAcceptance, WhatTheScreenShowsAndWhatTheMouseDoes) {
    // SetPos on the last full row: the rows above are plain.
    const int rows = static_cast<int>(send(browse, "RowCount").asInt64());
    // Six rows are measured below, and the selected row has to lie beneath them so that its
    // highlight does not disturb the colours.
    ASSERT_GE(rows, 8);
    ASSERT_TRUE(send(browse, "SetPos", {num(rows), num(1)}).asLogical());
    EXPECT_EQ(send(browse, "nRowSel").asInt64(), rows);
    EXPECT_EQ(send(browse, "BookMark").asInt64(), rows);
    pump();
    const Shot shot(hwnd(browse), "xbrowse_acceptance.bmp");
    const int rowHeight = static_cast<int>(send(browse, "nRowHeight").asInt64());

    {
        SCOPED_TRACE("the picture column");
        const RECT c = cell(1, 1);
        EXPECT_TRUE(pictureInside(shot, picture, c));
        // 2 is the inset from the cell's edge and 8 is half the picture's width. A picture centred
        // in the 90 pixel cell would leave this point uncovered.
        EXPECT_EQ(shot.at(c.left + 2 + 8, (c.top + c.bottom) / 2), kBlue) << "at the cell's left";
    }
    {
        SCOPED_TRACE("ACTIVE as check boxes: odd records off, even ones on");
        // Both handles come back as the test's own and are deleted at the end of the block.
        // Searching for each image in the same cell shows that exactly one of the two is drawn.
        HBITMAP on = win::toHandle<HBITMAP>(call("LXBMPON")), off = win::toHandle<HBITMAP>(call("LXBMPOFF"));
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(pictureInside(shot, on, cell(row, 2)), row % 2 == 0) << "row " << row;
            EXPECT_EQ(pictureInside(shot, off, cell(row, 2)), row % 2 == 1) << "row " << row;
        }
        DeleteObject(on);
        DeleteObject(off);
    }
    {
        SCOPED_TRACE("the progress bar: SALARY / 1000 of the width in the first colour");
        ASSERT_EQ(send(column(browse, 4), "nWidth").asInt64(), kBarWidth);
        for (int row = 1; row <= 6; ++row) {
            const RECT r = cell(row, 4);
            int red = 0, green = 0;
            for (int x = r.left; x <= r.right; ++x) {
                // Counts along a single line of pixels, so the totals are widths and can be set
                // against kBarWidth directly.
                red += shot.at(x, r.top + 4) == kRed;
                green += shot.at(x, r.top + 4) == kGreen;
            }
            // Record `row` on screen row `row` (CODE order), its SALARY read by another area.
            const double part = std::clamp(salaryOf(row) / kProgTotal, 0.0, 1.0);
            // A salary of 250 gives 0.25 * 120 = 30 red pixels, with 2 allowed for rounding and
            // edges. Above 1000 the clamp expects a full bar.
            EXPECT_NEAR(red, part * kBarWidth, 2) << "row " << row;
            EXPECT_GT(red + green, kBarWidth - 4) << "row " << row;
        }
    }
    {
        SCOPED_TRACE("the group header spans both of its columns");
        const RECT a = cell(1, 3), b = cell(1, 4);
        // The group band takes the upper half of the header, and the columns' own headers the
        // lower.
        const int band = headerHeight() / 2;
        // Text centred over both columns leaves ink on either side of their border. If it were
        // confined to the first column, the second count would be 0.
        EXPECT_GT(shot.ink(a.left, 2, b.left - 3, band - 1), 3) << "its text left of the border";
        EXPECT_GT(shot.ink(b.left, 2, b.right, band - 1), 3) << "and right of it";
        // The line under the group band, in the header's third colour, runs on across the border
        // between them.
        const COLORREF line = RGB(125, 165, 224);
        int under = -1;
        // Takes the first line that has the colour near both outer ends, so a mark within one
        // column alone is not mistaken for it.
        for (int y = 3; y < headerHeight() - 3 && under < 0; ++y)
            if (shot.at(a.left + 3, y) == line && shot.at(b.right - 3, y) == line) under = y;
        ASSERT_GT(under, 0);
        for (int x = a.left; x <= b.right; ++x) ASSERT_EQ(shot.at(x, under), line) << "x " << x;
        EXPECT_NE(shot.at(cell(1, 1).left + 1, under), line) << "a column outside the group has no group band";
    }
    {
        SCOPED_TRACE("a run of equal values is one merged cell");
        const RECT runs = cell(1, 5), plain = cell(1, 3);
        // The last pixel line of screen row 1. With a top of 50 and rows 20 high that is 69,
        // inside the run, while the run of three rows ends at 50 + 60 - 1 = 109.
        const int line = runs.top + rowHeight - 1;
        EXPECT_EQ(shot.at(plain.left + 5, line), kBlack) << "a plain column has its row line";
        EXPECT_NE(shot.at(runs.left + 5, line), kBlack) << "inside a run there is none";
        EXPECT_EQ(shot.at(runs.left + 5, runs.top + 3 * rowHeight - 1), kBlack) << "the run ends with one";
        // Pixels of the glyphs (not the white cell) about the middle of a screen row.
        auto inkOfRow = [&](int row) {
            const int middle = runs.top + (row - 1) * rowHeight + rowHeight / 2;
            int n = 0;
            for (int y = middle - 3; y <= middle + 3; ++y)
                for (int x = runs.left + 2; x <= runs.right - 2; ++x) {
                    const COLORREF c = shot.at(x, y);
                    // The limit of 600 is looser than the 300 in dark(), so the paler edges of
                    // smoothed glyphs count as well.
                    n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 600;
                }
            return n;
        };
        EXPECT_EQ(inkOfRow(1), 0);
        EXPECT_GT(inkOfRow(2), 0) << "the value stands once, in the middle of its three rows";
        EXPECT_EQ(inkOfRow(3), 0);
        // If 8 rows fit, the selected record 8 belongs to the run 7 to 9, so its merged area
        // starts one row higher. This needs a selected row that is not the first of its run, as 10
        // would be.
        const Value area = send(column(browse, 5), "MergeArea", {num(cell(rows, 5).top), num(cell(rows, 5).bottom), num(rows)});
        EXPECT_LT(area.arr()->items[0].asInt64(), cell(rows, 5).top) << "the current row's run reaches above it";
    }
    {
        SCOPED_TRACE("the footer total is the table's sum");
        const std::string shown = send(column(browse, 3), "FooterStr").str();
        // The expected sum is added up record by record through the other area, independently of
        // MakeTotals.
        EXPECT_DOUBLE_EQ(call("VAL", {text(shown)}).asDouble(), salaryTotal());
        const RECT c = cell(1, 3);
        const int footerTop = height() - static_cast<int>(send(browse, "nFooterHeight").asInt64());
        EXPECT_GT(shot.ink(c.left, footerTop + 3, c.right, height() - 3), 5) << "written in the footer";
        // No footer was set for column 5, so ink there would mean the total had spilled out of its
        // own column.
        EXPECT_EQ(shot.ink(cell(1, 5).left, footerTop + 3, cell(1, 5).right, height() - 3), 0);
    }
    {
        SCOPED_TRACE("SetPos and the widths agree with the screen");
        const RECT c = cell(rows, 1);
        // The point is in the cell's upper right corner, away from picture and text, so it shows
        // the plain background.
        EXPECT_EQ(shot.at(c.right - 3, c.top + 3), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF) << "the chosen cell is drawn selected";
        Value widths = Value::array();
        // The array passed in is filled by the call with one width per column, while the return
        // value is their total.
        const int64_t total = send(browse, "GetDisplayColsWidth", {widths}).asInt64();
        ASSERT_EQ(widths.arr()->size(), 5u);
        EXPECT_EQ(total, width() - 1) << "the stretch column fills the width";
        EXPECT_EQ(total, cell(1, 5).right + 1 + 2);
    }
    {
        SCOPED_TRACE("tree levels");
        const Shot trees(hwnd(tree), "xbrowse_tree.bmp");
        const Value at = send(tree, "aCellCoor", {num(1), num(1)});
        const int left = static_cast<int>(at.arr()->items[1].asInt64()), right = static_cast<int>(at.arr()->items[3].asInt64());
        const int top = static_cast<int>(at.arr()->items[0].asInt64());
        const int h = static_cast<int>(send(tree, "nRowHeight").asInt64());
        // Finds the leftmost dark pixel of a tree row, leaving out two lines at the top and bottom
        // to keep clear of row lines. A row without ink gives `right`, which the ASSERT_LT below
        // rules out for row 1.
        auto inkAt = [&](int row) {
            int first = right;
            for (int y = top + (row - 1) * h + 2; y < top + row * h - 2; ++y) {
                const int x = trees.firstInk(left, right, y);
                if (x >= 0) first = std::min(first, x);
            }
            return first;
        };
        const int level1 = inkAt(1), level2 = inkAt(2), level3 = inkAt(3), back = inkAt(4);
        ASSERT_LT(level1, right);
        // Comparing differences makes the check independent of where level 1 itself begins.
        EXPECT_NEAR(level2 - level1, 20, 1) << "level 2 one indent right of level 1";
        EXPECT_NEAR(level3 - level2, 20, 1);
        EXPECT_NEAR(back, level2, 1) << "Alfa dos is on level 2 again";
    }

    {
        SCOPED_TRACE("a border drag: the inverted line, the width, the stretch");
        // The right border of column 1 is at 25 + 90 = 115. Three quarters down the header is
        // below the group band, where the columns' own headers are.
        const int edge = 25 + kCodeWidth, y = headerHeight() * 3 / 4;
        const int below = height() - 5 - static_cast<int>(send(browse, "nFooterHeight").asInt64());
        // Must be read before the press, as the drag line is expected to invert this very pixel:
        // white would become black.
        const COLORREF before = screenPixel(hwnd(browse), edge + 30, below);
        post(WM_LBUTTONDOWN, edge, y, MK_LBUTTON);
        post(WM_MOUSEMOVE, edge + 30, y, MK_LBUTTON);
        pump();
        EXPECT_EQ(screenPixel(hwnd(browse), edge + 30, below), before ^ 0xFFFFFF) << "the line crosses the browse";
        post(WM_LBUTTONUP, edge + 30, y);
        pump();
        // Moving the border 30 pixels right makes the column 90 + 30 = 120 wide, and the total
        // stays the same because column 5 shrinks by as much.
        EXPECT_EQ(send(column(browse, 1), "nWidth").asInt64(), kCodeWidth + 30);
        EXPECT_EQ(send(browse, "GetDisplayColsWidth").asInt64(), width() - 1) << "the stretch column took the rest";
    }
    {
        SCOPED_TRACE("a header dragged onto another: the header follows the mouse, the columns swap");
        const int y = headerHeight() * 3 / 4;
        const RECT from = cell(1, 1), onto = cell(1, 2);
        post(WM_LBUTTONDOWN, from.left + 20, y, MK_LBUTTON);
        // Two row heights below the header, so the dragged window hangs over the rows and its
        // colour cannot be confused with the header behind it.
        const int mx = (onto.left + onto.right) / 2, my = headerHeight() + 2 * rowHeight;
        post(WM_MOUSEMOVE, mx, my, MK_LBUTTON);
        pump();
        HWND dragged = win::toHwnd(send(browse, "hDragWnd"));
        ASSERT_TRUE(dragged && IsWindowVisible(dragged)) << "a window shows the header being dragged";
        RECT shown{};
        GetWindowRect(dragged, &shown);
        POINT mouse{mx, my};
        // GetWindowRect answers in screen coordinates, so the mouse position has to be converted
        // before the two are compared.
        ClientToScreen(hwnd(browse), &mouse);
        EXPECT_NEAR((shown.left + shown.right) / 2, mouse.x, 1) << "centred on the mouse";
        EXPECT_NEAR((shown.top + shown.bottom) / 2, mouse.y, 1);
        const win::gdi::WindowContext screen(nullptr);
        const COLORREF headerColour = shot.at(cell(1, 1).left + 4, headerHeight() - 5);
        COLORREF inside = 0;
        // What is drawn reaches the X server a moment later.
        for (int tries = 0; tries < 20 && (inside = GetPixel(screen, shown.left + 4, shown.bottom - 4) & 0xFFFFFF) != headerColour; ++tries) {
            // Up to 20 tries with 50 ms between them wait about a second. If the colour still
            // differs, the loop ends and the expectation below reports it.
            pump();
            Sleep(50);
        }
        const COLORREF edgeLight = GetPixel(screen, shown.left, shown.top + 4) & 0xFFFFFF;
        // Saved before the button is released, while the dragged window is still on the screen.
        guitest::saveScreenshot(hwnd(window), "xbrowse_drag.bmp");
        EXPECT_EQ(inside, headerColour) << "in the header's colour, over the rows";
        EXPECT_EQ(edgeLight, GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF) << "raised";
        // The release is over column 2's header, mx being its middle, and that makes it a drop
        // onto that column.
        post(WM_LBUTTONUP, mx, headerHeight() / 2);
        pump();
        EXPECT_FALSE(IsWindow(dragged)) << "the release closes it";
        EXPECT_TRUE(send(browse, "hDragWnd").isNil());
        EXPECT_EQ(header(browse, 1), "ACTIVE");
        EXPECT_EQ(header(browse, 2), "CODE");
    }
    {
        SCOPED_TRACE("a row's bottom line dragged sets the row height");
        // The new height is measured from the foot of the header to the mouse, so releasing at
        // headerHeight() + 40 must give rows of 40. The press has to hit the last pixel line of
        // row 1.
        const int bottom = headerHeight() + rowHeight - 1, wanted = headerHeight() + 40;
        // Read at x 400, far from the mouse at 60, to show that the line runs across the browse.
        const COLORREF before = screenPixel(hwnd(browse), 400, wanted);
        post(WM_LBUTTONDOWN, 60, bottom, MK_LBUTTON);
        post(WM_MOUSEMOVE, 60, wanted, MK_LBUTTON);
        pump();
        EXPECT_EQ(screenPixel(hwnd(browse), 400, wanted), before ^ 0xFFFFFF) << "the inverted line follows the mouse";
        post(WM_LBUTTONUP, 60, wanted);
        pump();
        EXPECT_EQ(send(browse, "nRowHeight").asInt64(), 40);
    }
    {
        SCOPED_TRACE("a footer click runs its block");
        // Swapping columns 1 and 2 left SALARY third, but the widths have changed, so its place is
        // asked for again.
        const RECT c = cell(1, 3);
        const int y = height() - static_cast<int>(send(browse, "nFooterHeight").asInt64()) / 2;
        post(WM_LBUTTONDOWN, (c.left + c.right) / 2, y, MK_LBUTTON);
        post(WM_LBUTTONUP, (c.left + c.right) / 2, y);
        pump();
        // Press and release together must run the block once, not once each.
        EXPECT_EQ(footerClicks, 1);
    }
}

}  // namespace xbrowse_acceptance_test

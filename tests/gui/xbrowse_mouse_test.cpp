// The extended browse's mouse over its header, borders and footer, posted through the queue:
// a border drag shows the inverted line and sets the width, the stretch column fills what is
// left, a header dragged onto another swaps them, a footer click runs its block; SetPos and
// GetDisplayColsWidth agree with what is drawn on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "tests/gui/bmpfile.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_mouse_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

// Columns are numbered from 1 here while the array's items start at 0, so column 1 is items[0].
// The index is not checked: n must lie between 1 and the number of columns. The result still
// refers to the browse's own column, so a setter sent to it changes the browse.
Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }
std::string header(const Value& brw, int n) { return send(column(brw, n), "cHeader").str(); }

// Dropping the top byte leaves 24 bits of colour, so a pixel can be compared with another one
// inverted by 0xFFFFFF.
COLORREF screenPixel(HWND h, int x, int y) { return picturetest::screenPixel(h, x, y) & 0xFFFFFF; }

class XBrowseDrag : public ::testing::Test {
protected:
    // The data source goes in before the column settings because it gives the browse its columns;
    // CreateFromCode comes after both, so the control starts with them in place.
    void SetUp() override {
        window = picturetest::newShownWindow("Raton");
        MoveWindow(hwnd(window), 0, 0, 700, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 0, 0, 299, 599);
        Value rows = Value::array();
        for (int i = 1; i <= 5; ++i) rows.arr()->items.push_back(Value::array({text("fila " + std::to_string(i)), num(i * 10), num(i)}));
        call("XBRWSETDATASOURCE", {brw, rows});
        // A message with a leading underscore assigns: _nWidth sets what nWidth reads later.
        send(brw, "_lFooter", {yes()});
        send(brw, "_nStretchCol", {num(3)});
        for (int i = 1; i <= 3; ++i) send(column(brw, i), "_nWidth", {num(80)});
        // The block counts through the fixture's this pointer, so it must not run once the fixture
        // is gone; TearDown ends the window before that.
        send(column(brw, 2), "_bLClickFooter", {rt::nativeBlock([this](rt::Frame&) {
                 ++footerClicks;
                 return Value();
             })});
        send(brw, "CreateFromCode");
        SetFocus(hwnd(brw));
        pump();
    }
    void TearDown() override { send(window, "End"); }
    // Asked of the real client area, which borders can make narrower than the rectangle set in
    // SetUp. A client rectangle starts at 0, so its right is the width.
    int64_t width() const {
        RECT r{};
        GetClientRect(hwnd(brw), &r);
        return r.right;
    }
    int height() const {
        RECT r{};
        GetClientRect(hwnd(brw), &r);
        return r.bottom;
    }
    // Posting returns at once and the browse handles nothing until the test pumps, so a press, a
    // move and a release can wait in the queue in order. Coordinates are relative to the browse's
    // client area; keys is MK_LBUTTON while the button is held and 0 on the release.
    void post(UINT msg, int x, int y, WPARAM keys = 0) { PostMessageW(hwnd(brw), msg, keys, MAKELPARAM(x, y)); }
    Value window, brw;
    int footerClicks = 0;
};

TEST_F(XBrowseDrag, TheStretchColumnFillsTheWidth) {
    // The total is 25 pixels left of the first column plus each column's width and 2 more. In a
    // client area 600 wide it would be 599, leaving the stretch column 599 - 25 - 82 - 82 - 2 =
    // 408.
    EXPECT_EQ(send(brw, "GetDisplayColsWidth").asInt64(), width() - 1);
    EXPECT_GT(send(column(brw, 3), "nWidth").asInt64(), 80);
}

TEST_F(XBrowseDrag, ABorderDragDrawsTheLineSetsTheWidthAndTheStretchFollows) {
    const int64_t headerHeight = send(brw, "nHeaderHeight").asInt64();
    // Column 1 starts at 25 and is 80 wide, so its right border is at 105.
    const int edge = 25 + 80, y = static_cast<int>(headerHeight / 2);
    const int below = height() - 10 - static_cast<int>(send(brw, "nFooterHeight").asInt64());   // under the rows, above the footer
    const COLORREF before = screenPixel(hwnd(brw), edge + 30, below);
    post(WM_LBUTTONDOWN, edge, y, MK_LBUTTON);
    post(WM_MOUSEMOVE, edge + 30, y, MK_LBUTTON);
    // The button is still down here, so the line is on the screen when the pixel is read.
    pump();
    const COLORREF during = screenPixel(hwnd(brw), edge + 30, below);
    // Inverting flips all 24 bits, so a white pixel, 0xFFFFFF, turns 0; drawing the line a second
    // time brings the old colour back.
    EXPECT_EQ(during, before ^ 0xFFFFFF) << "the inverted line crosses the browse";
    post(WM_LBUTTONUP, edge + 30, y);
    pump();
    // The border moved 30 pixels to the right: 80 + 30.
    EXPECT_EQ(send(column(brw, 1), "nWidth").asInt64(), 110);
    EXPECT_EQ(screenPixel(hwnd(brw), edge + 30, below), before) << "the line is gone";
    // Column 1 is 30 pixels wider, so the total can stay the same only if the stretch column gave
    // up as much.
    EXPECT_EQ(send(brw, "GetDisplayColsWidth").asInt64(), width() - 1) << "the stretch column took the rest";
}

TEST_F(XBrowseDrag, ARowBorderDragSetsTheRowHeight) {
    send(brw, "_nRowDividerStyle", {num(1)});
    send(brw, "Refresh");
    pump();
    const int header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    const int row = static_cast<int>(send(brw, "nRowHeight").asInt64());
    // The border is the first row's last pixel. Let go at header + 40, it leaves the row 40 pixels
    // high.
    const int bottom = header + row - 1, wanted = header + 40;
    // Sampled at x 400, far from the mouse at 40, to show that the line runs across the browse.
    const COLORREF before = screenPixel(hwnd(brw), 400, wanted);
    post(WM_LBUTTONDOWN, 40, bottom, MK_LBUTTON);
    post(WM_MOUSEMOVE, 40, wanted, MK_LBUTTON);
    pump();
    EXPECT_EQ(screenPixel(hwnd(brw), 400, wanted), before ^ 0xFFFFFF) << "the inverted line follows the mouse";
    post(WM_LBUTTONUP, 40, wanted);
    pump();
    EXPECT_EQ(send(brw, "nRowHeight").asInt64(), 40);
    // Never below 20 pixels: a drag up to the row's top leaves the line where it was.
    post(WM_LBUTTONDOWN, 40, header + 39, MK_LBUTTON);
    // The first row now ends at header + 39. Let go at header + 5 it would be about 5 pixels high,
    // under the limit, so the height has to stay 40.
    post(WM_MOUSEMOVE, 40, header + 5, MK_LBUTTON);
    post(WM_LBUTTONUP, 40, header + 5);
    pump();
    EXPECT_EQ(send(brw, "nRowHeight").asInt64(), 40);
}

TEST_F(XBrowseDrag, TheWheelMovesOnlyOverADataRow) {
    // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates, hence the conversion.
    // The turn is the signed high word of wParam, and a negative one rolls towards the user, which
    // is down.
    auto wheel = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd(brw), &p);
        PostMessageW(hwnd(brw), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(p.x, p.y));
        pump();
    };
    wheel(60, static_cast<int>(send(brw, "nHeaderHeight").asInt64() / 2));
    EXPECT_EQ(send(brw, "nArrayAt").asInt64(), 1) << "over the header nothing moves";
    wheel(60, static_cast<int>(send(brw, "nHeaderHeight").asInt64() + 3));
    // How many rows one notch moves is left open; the test asks just that the browse left row 1.
    EXPECT_GT(send(brw, "nArrayAt").asInt64(), 1) << "over a row the wheel moves down";
}

TEST_F(XBrowseDrag, AHeaderDraggedOntoAnotherSwapsThem) {
    const int y = static_cast<int>(send(brw, "nHeaderHeight").asInt64() / 2);
    // x 45 lies in column 1, which covers 25 to 104; x 147 lies in column 2, which starts at 25 +
    // 82 = 107.
    post(WM_LBUTTONDOWN, 25 + 20, y, MK_LBUTTON);
    post(WM_MOUSEMOVE, 25 + 82 + 40, y, MK_LBUTTON);
    post(WM_LBUTTONUP, 25 + 82 + 40, y);
    pump();
    EXPECT_EQ(header(brw, 1), "B");
    EXPECT_EQ(header(brw, 2), "A");
}

// A header press is held only when it can do something: swap the columns, sort, or run the
// header's click block.
TEST_F(XBrowseDrag, AHeaderPressIsHeldOnlyWhenItCanDoSomething) {
    send(brw, "_lAllowColSwapping", {yes(false)});
    const int y = static_cast<int>(send(brw, "nHeaderHeight").asInt64() / 2);
    const Value col = column(brw, 1);
    struct Case {
        const char* what;
        Value sortOrder, clickBlock;
        bool swapping;
        int64_t capture;
    } cases[] = {
        {"nothing to do", Value(), Value(), false, 0},
        {"swapping allowed", Value(), Value(), true, 1},
        {"a sort order", num(1), Value(), false, 1},
        {"a click block", Value(), rt::nativeBlock([](rt::Frame&) { return Value(); }), false, 1},
    };
    for (const Case& c : cases) {
        send(brw, "_lAllowColSwapping", {yes(c.swapping)});
        // An empty Value clears what the case before left on the column, so each case is tried
        // with its own settings alone.
        send(col, "_cSortOrder", {c.sortOrder});
        send(col, "_bLClickHeader", {c.clickBlock});
        post(WM_LBUTTONDOWN, 25 + 20, y, MK_LBUTTON);
        // nCapture has to be read between press and release, so the press is handled on its own
        // first.
        pump();
        EXPECT_EQ(send(brw, "nCapture").asInt64(), c.capture) << c.what;
        // Released where it was pressed, so no columns swap and col is still the first one when
        // the next case begins.
        post(WM_LBUTTONUP, 25 + 20, y);
        pump();
    }
}

TEST_F(XBrowseDrag, AFooterClickRunsItsBlockOnlyOverItsCell) {
    // Half a footer's height up from the bottom edge, the middle of the footer band.
    const int y = height() - static_cast<int>(send(brw, "nFooterHeight").asInt64()) / 2;
    post(WM_LBUTTONDOWN, 25 + 82 + 40, y, MK_LBUTTON);
    post(WM_LBUTTONUP, 25 + 82 + 40, y);
    pump();
    EXPECT_EQ(footerClicks, 1);
    post(WM_LBUTTONDOWN, 25 + 82 + 40, y, MK_LBUTTON);
    post(WM_LBUTTONUP, 25 + 40, y);   // released over another column
    pump();
    EXPECT_EQ(footerClicks, 1);
    // The row coordinate goes first and the column second, the reverse of post's x and y.
    EXPECT_TRUE(send(brw, "MouseAtFooter", {num(y), num(25 + 40)}).asLogical());
    EXPECT_FALSE(send(brw, "MouseAtHeader", {num(y), num(25 + 40)}).asLogical());
}

TEST_F(XBrowseDrag, SetPosAndTheWidthsAgreeWithTheScreen) {
    EXPECT_TRUE(send(brw, "SetPos", {num(3), num(2)}).asLogical());
    EXPECT_EQ(send(brw, "nRowSel").asInt64(), 3);
    EXPECT_EQ(send(brw, "nColSel").asInt64(), 2);
    // The first array row is at the top of the browse, so screen row 3 is also array row 3.
    EXPECT_EQ(send(brw, "nArrayAt").asInt64(), 3);
    EXPECT_FALSE(send(brw, "SetPos", {num(9), num(2)}).asLogical()) << "past the rows";
    pump();
    guitest::saveScreenshot(hwnd(brw), "xbrowse_mouse.bmp");
    std::ifstream in("xbrowse_mouse.bmp", std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RECT w{};
    GetWindowRect(hwnd(brw), &w);
    POINT origin{0, 0};
    ClientToScreen(hwnd(brw), &origin);
    // The picture starts at the window's corner, frame included, while x and y count from the
    // client area; the difference between the two origins is added.
    auto at = [&](int x, int y) { return guitest::bmpPixel(file, origin.x - w.left + x, origin.y - w.top + y) & 0xFFFFFF; };
    // A cell's coordinates come as top, left, bottom, right, so items 0 and 3 give its upper right
    // corner.
    const Value cell = send(brw, "aCellCoor", {num(3), num(2)});
    const auto& c = cell.arr()->items;
    const int top = static_cast<int>(c[0].asInt64()), right = static_cast<int>(c[3].asInt64());
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
    EXPECT_EQ(at(right - 3, top + 3), highlight) << "the cell SetPos chose is drawn selected";
    EXPECT_NE(at(right - 3, top + 3 + static_cast<int>(send(brw, "nRowHeight").asInt64())), highlight);
    // GetDisplayColsWidth fills the array passed to it with one width per column and returns the
    // total as well.
    Value widths = Value::array();
    const int64_t total = send(brw, "GetDisplayColsWidth", {widths}).asInt64();
    ASSERT_EQ(widths.arr()->size(), 3u);
    int64_t sum = 25;
    for (const Value& v : widths.arr()->items) sum += v.asInt64() + 2;
    EXPECT_EQ(total, sum);
    const Value last = send(brw, "aCellCoor", {num(1), num(3)});
    // The cell's right is its last pixel: 1 steps past it and 2 is the gap that follows each
    // column.
    EXPECT_EQ(total, last.arr()->items[3].asInt64() + 1 + 2) << "the last column ends where the widths say";
}

// While a press on the rows is pending the rows follow the mouse: two rows up brings two rows
// on, one row down one row back; a release where the press was leaves them there.
TEST_F(XBrowseDrag, APendingPressScrollsTheRowsWithTheMouse) {
    const int header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    const int row = static_cast<int>(send(brw, "nRowHeight").asInt64());
    // Screen rows count from 1 below the header: with a header of 24 and rows of 20, row 3 has its
    // middle at 24 + 40 + 10 = 74.
    auto middleOf = [&](int n) { return header + (n - 1) * row + row / 2; };
    post(WM_LBUTTONDOWN, 40, middleOf(3), MK_LBUTTON);
    pump();
    ASSERT_EQ(send(brw, "nArrayAt").asInt64(), 3);
    struct Case {
        // The cases build on each other. From row 3 to row 1 the mouse goes up two, so 3 + 2 = 5;
        // from row 1 to row 2 it comes down one, so 5 - 1 = 4.
        int toRow;
        int64_t at;
    } cases[] = {{1, 5}, {2, 4}};
    for (const Case& c : cases) {
        post(WM_MOUSEMOVE, 40, middleOf(c.toRow), MK_LBUTTON);
        pump();
        EXPECT_EQ(send(brw, "nArrayAt").asInt64(), c.at) << "mouse on row " << c.toRow;
    }
    post(WM_LBUTTONUP, 40, middleOf(3));
    pump();
    EXPECT_EQ(send(brw, "nArrayAt").asInt64(), 4);
    // The message still claims the left button is down, so it is the ended press, not the key
    // flag, that keeps the rows still.
    post(WM_MOUSEMOVE, 40, middleOf(1), MK_LBUTTON);
    pump();
    EXPECT_EQ(send(brw, "nArrayAt").asInt64(), 4) << "no press pending: nothing follows";
}

// ... and the columns: one column to the left brings the column cut off on the right into view,
// one column back to the right brings the first one back, and no further; the pressed column
// stays under the mouse, and the screen shows the columns in their places.
TEST_F(XBrowseDrag, APendingPressScrollsTheColumnsWithTheMouse) {
    const COLORREF backs[] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200)};
    for (int i = 1; i <= 3; ++i) {
        // Three columns need 25 + 3 * 252 = 781 pixels, more than the browse has, so the third is
        // cut off.
        send(column(brw, i), "_nWidth", {num(250)});
        const COLORREF back = backs[i - 1];
        send(column(brw, i), "_bClrStd", {rt::nativeBlock([back](rt::Frame&) { return Value::array({num(0), num(back)}); })});
    }
    send(brw, "Refresh");
    const int header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    const int row = static_cast<int>(send(brw, "nRowHeight").asInt64());
    // The press selects a cell in row 3; colours are read in row 1, where the highlight does not
    // cover them.
    const int y = header + 2 * row + row / 2, firstRowY = header + row / 2;
    post(WM_LBUTTONDOWN, 400, y, MK_LBUTTON);   // on the second column
    pump();
    ASSERT_EQ(send(brw, "nColSel").asInt64(), 2);
    // Column 2 covers 277 to 526 at offset 1 and 25 to 274 at offset 2, so it is under the mouse
    // at 400 and then at 150. At 560 it would need an offset of 0, which does not exist.
    struct Case {
        const char* what;
        int x;
        int64_t offset;
        const char* first;   // the header of the first column shown
    } cases[] = {
        {"one column left", 150, 2, "B"},
        {"back right", 400, 1, "A"},
        {"further right: no column is out of view on the left", 560, 1, "A"},
    };
    for (const Case& c : cases) {
        post(WM_MOUSEMOVE, c.x, y, MK_LBUTTON);
        pump();
        EXPECT_EQ(send(brw, "nColOffset").asInt64(), c.offset) << c.what;
        EXPECT_EQ(send(send(brw, "ColAtPos", {num(1)}), "cHeader").str(), c.first) << c.what;
        // The offset is the number of the first column shown, counted from 1, so offset 2 picks
        // the second colour.
        const COLORREF want = backs[c.offset - 1];
        // x 150 is the middle of the first column shown. The screen can lag behind the browse's
        // state, so the colour is waited for instead of read once.
        EXPECT_TRUE(guitest::pumpUntil([&] { return ownerdrawn::shownPixel(hwnd(brw), 25 + 125, firstRowY) == want; }, 5000))
            << c.what << ": waited for the first column's colour on the screen";
    }
    post(WM_LBUTTONUP, 400, y);
    post(WM_MOUSEMOVE, 150, y, MK_LBUTTON);
    pump();
    EXPECT_EQ(send(brw, "nColOffset").asInt64(), 1) << "no press pending: nothing follows";
}

}  // namespace xbrowse_mouse_test

// The grid's SetColor by slot over the staff table: slots for every column and the grid's
// defaults, one column alone, the line colour, two plain colours as the control's pair; the
// cells show the pane colour given, for every column or for one.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/picturetests.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"

namespace gridcolours_test {

using namespace gridtest;
using ownerdrawn::pump;

constexpr int64_t kRed = RGB(255, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 255), kGrey = RGB(90, 90, 90);

class GridColours : public ::testing::Test {
protected:
    void SetUp() override {
        openStaff();
        grid = staffGrid(window);
        pump();
    }
    void TearDown() override {
        send(window, "End");
        call("DBCLOSEALL");
    }
    Value col(int n) { return send(grid, "GetColumn", {num(n)}); }
    Value window, grid;
};

TEST_F(GridColours, SlotsGoToEveryColumnAndTheGridOrToOneColumn) {
    const int64_t count = win::getData(grid, "aColumns").arr()->size();
    send(grid, "SetColor", {Value::array({num(1), num(2)}), Value::array({num(kRed), num(kGreen)})});
    for (int i = 1; i <= count; ++i) {
        EXPECT_EQ(data(col(i), "nClrFore"), kRed) << "column " << i;
        EXPECT_EQ(data(col(i), "nClrBack"), kGreen) << "column " << i;
    }
    EXPECT_EQ(data(grid, "nClrText"), kRed) << "the grid's default for new columns";
    EXPECT_EQ(data(grid, "nClrPane"), kGreen);

    const int64_t focusOfFirst = data(col(1), "nClrFocuBack");
    send(grid, "SetColor", {num(6), Value::array({num(kBlue)}), num(2)});
    EXPECT_EQ(data(col(2), "nClrFocuBack"), kBlue) << "a single slot number, one column";
    EXPECT_EQ(data(col(1), "nClrFocuBack"), focusOfFirst);
    EXPECT_NE(data(grid, "nClrFocuBack"), kBlue) << "one column leaves the grid's default";

    send(grid, "SetColor", {Value::array({num(15)}), Value::array({num(kGrey)})});
    EXPECT_EQ(data(grid, "nClrLine"), kGrey);

    EXPECT_TRUE(send(grid, "SetColor", {num(1), num(kBlue), num(99)}).asInt64() == 0) << "a column past the last changes nothing";
    EXPECT_EQ(data(col(1), "nClrFore"), kRed);

    send(grid, "SetColor", {num(kBlue), num(kRed)});
    EXPECT_EQ(data(grid, "nClrText"), kBlue) << "two plain colours: the control's pair";
    EXPECT_EQ(data(grid, "nClrPane"), kRed);
    EXPECT_EQ(data(col(1), "nClrBack"), kGreen) << "the columns keep theirs";
}

TEST_F(GridColours, TheCellsShowThePaneColourGiven) {
    send(grid, "SetColor", {Value::array({num(2)}), Value::array({num(kGreen)})});
    send(grid, "GoBottom");
    pump();
    RECT r{};
    GetClientRect(hwnd(grid), &r);
    const int rowHeight = static_cast<int>(data(grid, "nHeightCell")), header = static_cast<int>(data(grid, "nHeightHead"));
    // The first row's right end of the first column: plain, past the text.
    const int64_t width = data(col(1), "nWidth");
    const COLORREF shown =
        picturetest::screenPixel(hwnd(grid), static_cast<int>(width - 4), static_cast<int>(header + rowHeight / 2)) & 0xFFFFFF;
    EXPECT_EQ(shown, static_cast<COLORREF>(kGreen));
}

// A pane colour given for one column shows in that column's cells and not in the one beside it.
TEST_F(GridColours, AColumnsOwnPaneShowsInItsCellsOnly) {
    send(grid, "SetColor", {Value::array({num(2)}), Value::array({num(kGreen)}), num(2)});
    send(grid, "GoBottom");   // the cursor off the first row, which shows plain colours
    const int y = static_cast<int>(data(grid, "nHeightHead") + data(grid, "nHeightCell") / 2);
    const int first = static_cast<int>(data(col(1), "nWidth")), second = first + static_cast<int>(data(col(2), "nWidth"));
    auto shownAt = [&](int x) { return picturetest::screenPixel(hwnd(grid), x, y) & 0xFFFFFF; };
    // The screen shows the paint a moment after it is made: read until it does, bounded (3 s).
    for (int tries = 0; tries < 30 && shownAt(second - 4) != static_cast<COLORREF>(kGreen); ++tries) pump();
    EXPECT_EQ(shownAt(second - 4), static_cast<COLORREF>(kGreen)) << "column 2";
    EXPECT_NE(shownAt(first - 4), static_cast<COLORREF>(kGreen)) << "column 1";
}

}  // namespace gridcolours_test

// The grid's ChangeFont and ShowSizes over the staff table: a larger font makes the rows and
// the header taller, a smaller one shrinks nothing, a level touches only its band; the sizes
// box lists each column's width, their total and the grid's width; a cell font given for one
// column draws that column's cells only.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/cellrecorder.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"

namespace gridfonts_test {

using namespace gridtest;
using ownerdrawn::pump;

class GridFonts : public ::testing::Test {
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
    Value font(int height) { return send(call("TFONT"), "New", {text("Arial"), num(0), num(-height)}); }
    Value window, grid;
};

TEST_F(GridFonts, ALargerFontGrowsTheBandsItIsGivenFor) {
    const int64_t cell = data(grid, "nHeightCell"), head = data(grid, "nHeightHead");
    send(grid, "ChangeFont", {font(30), num(0), num(1)});
    EXPECT_GT(data(grid, "nHeightCell"), cell);
    EXPECT_GE(data(grid, "nHeightCell"), 30);
    EXPECT_EQ(data(grid, "nHeightHead"), head) << "level 1 is the cells only";
    send(grid, "ChangeFont", {font(34)});
    EXPECT_GE(data(grid, "nHeightHead"), 34);
    const int64_t grown = data(grid, "nHeightCell");
    send(grid, "ChangeFont", {font(8)});
    EXPECT_EQ(data(grid, "nHeightCell"), grown) << "heights never shrink here";
}

// A font given for the cells of one column draws that column's cells, and no other cell or
// heading.
TEST_F(GridFonts, ACellFontForOneColumnDrawsThatColumnsCellsOnly) {
    const Value big = font(20);
    send(grid, "ChangeFont", {big, num(2), num(1)});
    const int64_t bigHandle = win::getData(big, "hFont").asInt64();
    const int second = static_cast<int>(data(send(grid, "GetColumn", {num(1)}), "nWidth"));   // column 2's x
    int inSecond = 0, elsewhere = 0;
    {
        guitest::CellRecorder painted;
        InvalidateRect(hwnd(grid), nullptr, TRUE);
        UpdateWindow(hwnd(grid));
        for (const guitest::CellCall& c : painted.calls()) {
            const bool withBig = c.arg(10).asInt64() == bigHandle;
            if (c.kind() == 0 && c.x() == second) inSecond += withBig ? 1 : -1000;
            else elsewhere += withBig;
        }
    }
    EXPECT_GT(inSecond, 0) << "every cell of column 2 in the font given";
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(GridFonts, ShowSizesListsTheWidthsAndTheirTotal) {
    win::setData(send(grid, "GetColumn", {num(2)}), "cHeading", num(0));   // a heading that is no text
    std::string shown, title;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = guitest::findWindow(L"#32770");
        shown = guitest::messageBoxText(box);
        title = guitest::textOf(box);
        guitest::postKey(box, VK_RETURN);
    });
    script.run([&] { send(grid, "ShowSizes"); });
    EXPECT_FALSE(script.timedOut());
    int64_t total = 0;
    const Value cols = win::getData(grid, "aColumns");
    for (const Value& c : cols.arr()->items) {
        const int64_t w = win::getData(c, "nWidth").asInt64();
        total += w;
        const Value heading = win::getData(c, "cHeading");
        if (heading.isString()) {
            EXPECT_NE(shown.find(heading.str() + ": "), std::string::npos) << heading.str();
        }
    }
    EXPECT_NE(shown.find("Columna 2: "), std::string::npos) << shown;
    char line[64];
    std::snprintf(line, sizeof line, "Total %4lld Pixels", static_cast<long long>(total));
    EXPECT_NE(shown.find(line), std::string::npos) << shown;
    // The grid's own width, its scroll bar and border included.
    EXPECT_NE(shown.find("Area Visible  600 Pixels"), std::string::npos) << shown;
    EXPECT_EQ(title, "Anchura de Columnas");
}

}  // namespace gridfonts_test

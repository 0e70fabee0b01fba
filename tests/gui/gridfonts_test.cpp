// The grid's ChangeFont and ShowSizes over the staff table: a larger font makes the rows and
// the header taller, a smaller one shrinks nothing, a level touches only its band; the sizes
// box lists each column's width, their total and the grid's width.
#include <gtest/gtest.h>

#include <windows.h>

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

TEST_F(GridFonts, ShowSizesListsTheWidthsAndTheirTotal) {
    std::string shown;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = guitest::findWindow(L"#32770");
        shown = guitest::messageBoxText(box);
        guitest::postKey(box, VK_RETURN);
    });
    script.run([&] { send(grid, "ShowSizes"); });
    EXPECT_FALSE(script.timedOut());
    int64_t total = 0;
    const Value cols = win::getData(grid, "aColumns");
    for (const Value& c : cols.arr()->items) {
        const int64_t w = win::getData(c, "nWidth").asInt64();
        total += w;
        const std::string heading = win::getData(c, "cHeading").str();
        EXPECT_NE(shown.find(heading + ": "), std::string::npos) << heading;
    }
    char line[64];
    std::snprintf(line, sizeof line, "Total %4lld Pixels", static_cast<long long>(total));
    EXPECT_NE(shown.find(line), std::string::npos) << shown;
}

}  // namespace gridfonts_test

// The grid's icon view over the staff table: icons on a 50-pixel grid with their captions in
// white on navy, on the screen; nAtIcon finds the icon under a point; a click posted through
// the queue selects the icon under the pointer.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "tests/gui/bmpfile.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"

namespace gridicons_test {

using namespace gridtest;
using ownerdrawn::pump;

constexpr COLORREF kNavy = RGB(0, 0, 128);

class GridIcons : public ::testing::Test {
protected:
    void SetUp() override {
        openStaff();
        grid = staffGrid(window);
        win::setData(grid, "lIconView", yes());
        win::setData(grid, "bIconText", rt::nativeBlock([](rt::Frame&) { return call("RECNO"); }));
        InvalidateRect(hwnd(grid), nullptr, TRUE);
        pump();
    }
    void TearDown() override {
        send(window, "End");
        call("DBCLOSEALL");
    }
    Value window, grid;
};

TEST_F(GridIcons, TheIconUnderAPointCountsAlongTheRows) {
    RECT r{};
    GetClientRect(hwnd(grid), &r);
    const int64_t perRow = r.right / 50;
    EXPECT_EQ(send(grid, "nAtIcon", {num(20), num(20)}).asInt64(), 1);
    EXPECT_EQ(send(grid, "nAtIcon", {num(20), num(70)}).asInt64(), 2);
    EXPECT_EQ(send(grid, "nAtIcon", {num(70), num(20)}).asInt64(), perRow + 1);
    EXPECT_EQ(send(grid, "nAtIcon", {num(20), num(50)}).asInt64(), 0) << "between two icons";
}

TEST_F(GridIcons, IconsAndCaptionsShowAndAClickSelectsTheIconUnderThePointer) {
    std::vector<char> file;
    auto shoot = [&] {
        guitest::saveScreenshot(hwnd(grid), "gridicons.bmp");
        std::ifstream in("gridicons.bmp", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    RECT w{};
    GetWindowRect(hwnd(grid), &w);
    POINT origin{0, 0};
    ClientToScreen(hwnd(grid), &origin);
    auto at = [&](int x, int y) { return guitest::bmpPixel(file, origin.x - w.left + x, origin.y - w.top + y) & 0xFFFFFF; };
    // Each caption's band (row + 35 .. row + 48) holds navy, the space between icons none.
    auto navyIn = [&](int left, int top) {
        int n = 0;
        for (int y = top + 35; y < top + 48; ++y)
            for (int x = left - 5; x < left + 40; ++x) n += at(x, y) == kNavy;
        return n;
    };
    // The screen shows the paint a moment after it is made: wait for it, bounded (3 s).
    shoot();
    for (int tries = 0; tries < 30 && navyIn(10, 10) <= 5; ++tries) {
        pump();
        Sleep(100);
        shoot();
    }
    EXPECT_GT(navyIn(10, 10), 5) << "the first caption";
    EXPECT_GT(navyIn(60, 60), 5) << "a caption of the second row";
    EXPECT_EQ(navyIn(10, 10) > 0 ? at(10 + 45, 10 + 40) : 0u, 0xFFFFFFu & GetSysColor(COLOR_WINDOW)) << "none between icons";
    int inIcon = 0;
    for (int y = 10; y < 42; ++y)
        for (int x = 10; x < 42; ++x) inIcon += at(x, y) != (GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    EXPECT_GT(inIcon, 20) << "the first icon";
    EXPECT_EQ(call("RECNO").asInt64(), 1) << "the work area is back on the first record drawn";

    PostMessageW(hwnd(grid), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(125, 25));
    PostMessageW(hwnd(grid), WM_LBUTTONUP, 0, MAKELPARAM(125, 25));
    pump();
    EXPECT_EQ(data(grid, "nRowPos"), 3);
}

}  // namespace gridicons_test

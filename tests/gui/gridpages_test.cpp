// The data grid over a long array, moved a page at a time: in page mode Down off the last row
// shows the next page with the cursor on its first row, Up off the first row the previous page
// with the cursor on its last, and PageUp and PageDown go to the page's first and last rows; the
// scroll thumb dropped at either end of its bar goes to the first or the last row. Keys and bar
// messages posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"

namespace gridpages_test {

using namespace guitest;
using gridwindow::GridWindow;
using gridwindow::withGrid;
using rt::Value;

constexpr int kRows = 30;

// The grid of GridWindow over kRows rows.
void longRows(GridWindow& g) {
    Value rows = Value::array();
    for (int i = 1; i <= kRows; ++i) rows.arr()->items.push_back(GridWindow::row(("Fila " + std::to_string(i)).c_str(), i, i % 2 == 0));
    rt::send(g.grid, "SetArray", {rows});
}

TEST(GridPages, InPageModeTheRowsMoveAPageAtATime) {
    GridWindow g;
    longRows(g);
    win::setData(g.grid, "lPageMode", Value::logical(true));
    int64_t page = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            page = rt::send(g.grid, "nRowCount").asInt64();
            ASSERT_GE(page, 3);
            ASSERT_LT(page, kRows / 2);
            rt::send(g.grid, "GoTop");
            for (int64_t i = 1; i < page; ++i) postKey(g.hwnd, VK_DOWN);
        });
        s.waitUntil([&] { return g.data("nAt") == page; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), page) << "the page's last row";
            postKey(g.hwnd, VK_DOWN);
        });
        s.waitUntil([&] { return g.data("nAt") == page + 1; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), 1) << "the next page starts";
            postKey(g.hwnd, VK_DOWN);
            postKey(g.hwnd, VK_NEXT);
        });
        s.waitUntil([&] { return g.data("nAt") == 2 * page; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), page) << "PageDown: the page's last row";
            postKey(g.hwnd, VK_PRIOR);
        });
        s.waitUntil([&] { return g.data("nAt") == page + 1; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), 1) << "PageUp: the page's first row";
            postKey(g.hwnd, VK_UP);
        });
        s.waitUntil([&] { return g.data("nAt") == page; });
        s.then([&] { EXPECT_EQ(g.data("nRowPos"), page) << "the previous page, on its last row"; });
    });
}

// The thumb dropped at the bar's bottom end goes to the last row, at its top end to the first.
TEST(GridPages, TheThumbDroppedAtAnEndOfTheBarGoesToThatEnd) {
    GridWindow g;
    longRows(g);
    int64_t page = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            page = rt::send(g.grid, "nRowCount").asInt64();
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kRows - page + 1), 0);
        });
        s.waitUntil([&] { return g.data("nAt") == kRows; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), page);
            EXPECT_TRUE(win::getData(g.grid, "lHitBottom").asLogical());
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
        });
        s.waitUntil([&] { return g.data("nAt") == 1; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), 1);
            EXPECT_TRUE(win::getData(g.grid, "lHitTop").asLogical());
            // A drop in the middle moves there.
            PostMessageW(g.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
        });
        s.waitUntil([&] { return g.data("nAt") == 10; });
        s.then([&] {
            EXPECT_FALSE(win::getData(g.grid, "lHitTop").asLogical());
            EXPECT_FALSE(win::getData(g.grid, "lHitBottom").asLogical());
        });
    });
}

}  // namespace gridpages_test

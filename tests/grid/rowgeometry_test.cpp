// The grid's row arithmetic: rows that fit, the row under a y, cell tops, the scrolled band and
// the gradient's colour steps.
#include "grid/rowgeometry.h"

#include <gtest/gtest.h>

namespace {

using win::grid::CellKind;
using win::grid::RowHeights;

TEST(GridRowGeometry, WholeRowsFitBetweenHeadersAndFooter) {
    struct Case {
        int client;
        RowHeights h;
        int rows;
    } cases[] = {
        {200, {16, 18, 0, 0}, 11},   // (200 - 18 + 1) / 16
        {200, {16, 18, 20, 10}, 9},
        {33, {16, 0, 0, 0}, 2},
        {10, {16, 18, 0, 0}, 0},
        {200, {0, 18, 0, 0}, 0},     // no cell height: no rows, no division
    };
    for (const Case& c : cases) EXPECT_EQ(win::grid::rowsThatFit(c.client, c.h), c.rows) << c.client;
}

TEST(GridRowGeometry, RowUnderYIsHeaderDataOrFooter) {
    const RowHeights h{16, 18, 20, 4};
    // The two headers take 18 + 4 pixels and y 22 still counts as theirs, so row 1 is y 23 to 37
    // and row 2 starts at 38, which is 22 + 16. Only 9 whole rows fit, yet y 179 gives row 10, the
    // one the footer cuts off at 200 - 20.
    struct Case {
        int64_t y;
        int row;
    } cases[] = {{0, 0}, {22, 0}, {23, 1}, {37, 1}, {38, 2}, {179, 10}, {180, 65535}, {0x10000 + 23, 1}};
    for (const Case& c : cases) EXPECT_EQ(win::grid::rowUnderY(c.y, 200, h), c.row) << c.y;
}

TEST(GridRowGeometry, CellTopsByKind) {
    const RowHeights h{16, 18, 20, 4};
    // Data starts one pixel above the end of the headers, 18 + 4 - 1 = 21, and row 3 lies two
    // cells lower, 21 + 2 * 16 = 53.
    EXPECT_EQ(win::grid::cellTop(CellKind::Data, 1, 200, 16, h), 21);
    EXPECT_EQ(win::grid::cellTop(CellKind::Data, 3, 200, 16, h), 53);
    EXPECT_EQ(win::grid::cellTop(CellKind::Header, 0, 200, 18, h), 3);
    EXPECT_EQ(win::grid::cellTop(CellKind::SuperHeader, 0, 200, 18, h), 0);
    EXPECT_EQ(win::grid::cellTop(CellKind::Footer, 0, 200, 20, h), 180);
}

TEST(GridRowGeometry, ScrolledBandHoldsWholeRows) {
    const win::grid::Band b = win::grid::scrolledBand(200, RowHeights{16, 18, 20, 4});
    EXPECT_EQ(b.top, 22);
    EXPECT_EQ(b.bottom, 22 + 9 * 16);
}

TEST(GridRowGeometry, GradientStepsTowardTheBottomColourAndStaysInRange) {
    EXPECT_EQ(win::grid::gradientChannel(255, 0, 20, 0), 255);
    // The division comes first and drops its fraction: 255 / 20 gives 12, so 255 - 12 = 243;
    // below, 128 / 20 gives 6, and 19 steps make 114.
    EXPECT_EQ(win::grid::gradientChannel(255, 0, 20, 1), 243);
    EXPECT_EQ(win::grid::gradientChannel(0, 128, 20, 19), 114);
    EXPECT_EQ(win::grid::gradientChannel(10, 10, 20, 5), 10);
    EXPECT_EQ(win::grid::gradientChannel(0, 255, 2, 3), 255);   // clamped
    EXPECT_EQ(win::grid::gradientColour(0xFFFFFF, 0x800000, 20, 1), 0xF9F3F3u);
}

}  // namespace

// The grid's cell renderer drawn into a picture of known size (the window gives the client
// size only), its pixels read back; and the row geometry on a real window.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "grid/cellrender.h"
#include "grid/rowgeometry.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "tests/gui/canvas.h"
#include "tests/gui/cellrecorder.h"

namespace gridcell_test {

using rt::Value;
using namespace guitest;

// Each CellCanvas test takes the renderer's positional arguments from cell(), changes the few it
// is about, sends them through draw() and reads colours back with at() or count(). The fixture
// holds a window, a memory device context and a picture selected into it, and SetUp paints the
// picture white so that a mark left by the renderer stands out. draw() also compares the counts of
// live GDI objects, selections and contexts around the call. The GridRows tests at the end need no
// picture: they make their own window, call the geometry functions and check the numbers returned.
constexpr int kWidth = 300, kHeight = 200;
constexpr COLORREF kWhite = RGB(255, 255, 255), kNavy = RGB(0, 0, 128), kBlack = RGB(0, 0, 0);

// A hidden window whose client area is kWidth x kHeight and a picture of that size to draw on.
class CellCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        // A popup without border or caption has no frame, so its client area equals the size asked
        // for.
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        memory_.emplace(win::gdi::DeviceContext::compatibleWith(nullptr));
        picture_.reset(win::bitmaps::newSection(kWidth, kHeight));
        selected_.emplace(memory_->get(), picture_.get());
        dc_ = memory_->get();
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // The selection goes first: GDI does not delete a bitmap that is still selected into a
        // device context.
        selected_.reset();
        picture_.reset();
        memory_.reset();
        DestroyWindow(window_);
    }

    // The 29 arguments with the usual defaults: a data cell of row 1 at x 10, 100 wide, text
    // "abc", black on white, cell height 16, line style 1 in navy, no fixed rows.
    std::vector<Value> cell() const {
        // Entries 26 to 28 are not assigned and stay default values; the tests overwrite single
        // positions, so the order here must match what TSDRAWCELL reads.
        std::vector<Value> a(29);
        a[0] = win::handleValue(window_);
        a[1] = win::handleValue(dc_);
        a[2] = num(1), a[3] = num(10), a[4] = num(100), a[5] = Value::string("abc"), a[6] = num(0);
        a[7] = num(kBlack), a[8] = num(kWhite), a[9] = num(0), a[10] = num(0), a[11] = num(16);
        a[12] = Value::logical(false), a[13] = num(1), a[14] = num(kNavy), a[15] = num(0);
        a[16] = num(0), a[17] = num(0), a[18] = num(0), a[19] = Value::logical(false), a[20] = Value::logical(false);
        a[21] = num(1), a[22] = num(0), a[23] = num(0), a[24] = Value::logical(false), a[25] = num(0);
        return a;
    }
    void draw(const std::vector<Value>& a) {
        // The counts are taken right around the call, so objects a test made earlier cancel out
        // and a difference belongs to the renderer.
        const win::gdi::LiveCounts before = win::gdi::liveCounts();
        rt::runtime().call("TSDRAWCELL", a);
        EXPECT_EQ(win::grid::cellRendererLiveObjects(), 0);
        const win::gdi::LiveCounts after = win::gdi::liveCounts();
        EXPECT_EQ(after.objects, before.objects);
        EXPECT_EQ(after.selections, before.selections);
        EXPECT_EQ(after.contexts, before.contexts);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Pixels of colour c in the rectangle.
    int count(const RECT& r, COLORREF c) const {
        // Right and bottom are exclusive, so a rectangle of 0, 0, kWidth, kHeight covers the whole
        // picture without reading outside it.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) == c;
        return n;
    }

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    // Members are destroyed in reverse order, selection, picture, context, which is also the order
    // TearDown uses.
    std::optional<win::gdi::DeviceContext> memory_;
    win::gdi::Bitmap picture_;
    std::optional<win::gdi::Selection> selected_;
};

TEST_F(CellCanvas, DataCellFillsItsRowAndFramesItWithTheLineColour) {
    auto a = cell();
    a[8] = num(RGB(0, 255, 0));
    a[2] = num(2);   // row 2: top = (2 - 1) * 16 - 1 = 15
    draw(a);
    // Row 2 runs from 15 to 31, so y 22 is inside it and y 40 falls in row 3.
    EXPECT_EQ(at(50, 22), RGB(0, 255, 0));
    EXPECT_EQ(at(50, 40), kWhite);   // row 3 untouched
    EXPECT_EQ(at(10 + 4 - 3, 22), kNavy);   // left edge: content left (x + 4) less 3
    EXPECT_EQ(at(50, 14), kNavy);           // top edge: one pixel above the cell, shared with row 1
    EXPECT_EQ(at(50, 30), kNavy);           // bottom edge: one pixel above the cell's bottom
}

TEST_F(CellCanvas, LineStylesDecideTheEdges) {
    struct Case {
        int style, width;
        bool left, top;
    } cases[] = {{0, 100, false, false}, {1, 100, true, true}, {2, 100, true, false}, {3, 100, false, true}, {1, -2, false, false}};
    for (const Case& c : cases) {
        // Each style needs a fresh white picture, or navy left by the one before would show where
        // no line is expected. The calls stay paired, as the framework runs SetUp before the body
        // and TearDown after it.
        TearDown();
        SetUp();
        auto a = cell();
        // Row 2 is used because its top edge, y 14, lies in the picture; for row 1 it would be at
        // -2.
        a[13] = num(c.style), a[4] = num(c.width), a[5] = Value::string(""), a[2] = num(2);
        draw(a);
        EXPECT_EQ(at(11, 22) == kNavy, c.left) << "style " << c.style << " width " << c.width;
        EXPECT_EQ(at(50, 14) == kNavy, c.top) << "style " << c.style << " width " << c.width;
    }
}

TEST_F(CellCanvas, NegativeWidthReachesTheRightEdge) {
    auto a = cell();
    a[4] = num(-1), a[8] = num(RGB(255, 0, 0)), a[13] = num(0), a[5] = Value::string("");
    draw(a);
    // x 299 is the last pixel column; a cell 100 wide starting at 10 would end far before it.
    EXPECT_EQ(at(kWidth - 1, 8), RGB(255, 0, 0));
}

TEST_F(CellCanvas, RowsThatDoNotFitAndCellsBeyondTheWidthAreNotDrawn) {
    // Row 13 would run from 12 * 16 - 1 = 191 to 207, past the height of 200: a row that fits in
    // part is left out entirely. The second pair starts one pixel beyond the width.
    for (auto [row, x] : {std::pair{13, 10}, std::pair{1, kWidth + 1}}) {
        auto a = cell();
        a[2] = num(row), a[3] = num(x), a[8] = num(RGB(255, 0, 0));
        draw(a);
        EXPECT_EQ(count(RECT{0, 0, kWidth, kHeight}, RGB(255, 0, 0)), 0) << row << " " << x;
    }
}

TEST_F(CellCanvas, AmpersandShowsAsItself) {
    auto a = cell();
    // GDI text drawing takes a lone ampersand as a mnemonic prefix by default and shows nothing,
    // so black pixels prove that it was drawn as text.
    a[5] = Value::string("&"), a[13] = num(0);
    draw(a);
    EXPECT_GT(count(RECT{12, 0, 40, 16}, kBlack), 3);
}

TEST_F(CellCanvas, HeaderGradientStepsFromTheTopColour) {
    auto a = cell();
    a[2] = num(0), a[15] = num(1), a[11] = num(20), a[16] = num(20), a[18] = num(1);   // super height 1: top 0
    a[8] = num(kWhite), a[23] = num(kNavy), a[24] = Value::logical(true), a[5] = Value::string("");
    draw(a);
    for (int line : {0, 1, 10, 18})
        EXPECT_EQ(at(50, line), win::grid::gradientColour(kWhite, kNavy, 20, line)) << line;
    // The loop compares with gradientColour itself, so these fixed values also pin that function.
    // Integer division drops the fractions: 255 / 20 is 12 and 127 / 20 is 6.
    EXPECT_EQ(at(50, 0), kWhite);
    EXPECT_EQ(at(50, 1), RGB(243, 243, 249));   // 255 - 255 / 20 and 255 - 127 / 20
}

TEST_F(CellCanvas, CheckBoxesTickedAndEmpty) {
    for (int kind : {3, 4}) {
        TearDown();
        SetUp();
        auto a = cell();
        a[22] = num(kind), a[6] = num(0), a[11] = num(20), a[5] = Value::string("");
        draw(a);
        // content: left x + 4 = 14, top -1, bottom 19: box top (20 + 1) / 2 - 1 - 8 = 1
        const int l = 14, t = 1;
        EXPECT_EQ(at(l + 12, t + 12), kWhite);
        EXPECT_EQ(at(l, t), RGB(128, 128, 128));
        // Kind 3 has the tick and kind 4 does not; comparing with the condition checks that the
        // pixel is black in one and not in the other.
        EXPECT_EQ(at(l + 9, t + 7) == kBlack, kind == 3);
        EXPECT_EQ(at(l + 9, t + 8) == kBlack, kind == 3);
    }
}

TEST_F(CellCanvas, BrushFillsTheCell) {
    win::gdi::Brush brush(CreateSolidBrush(RGB(10, 20, 30)));
    auto a = cell();
    a[25] = win::handleValue(brush.get()), a[13] = num(0), a[5] = Value::string("");
    draw(a);
    // The pane colour in a[8] is still white, so this colour can come from the brush alone.
    EXPECT_EQ(at(60, 8), RGB(10, 20, 30));
}

TEST_F(CellCanvas, BitmapIsCentredAndItsKeyColourTakesThePane) {
    // The 2 x 2 corner gives exactly 4 magenta pixels, the rest is blue.
    win::gdi::Bitmap pic(makePicture(8, 8, [](int x, int y) { return x < 2 && y < 2 ? RGB(255, 0, 255) : RGB(0, 0, 255); }));
    auto a = cell();
    a[5] = win::handleValue(pic.get()), a[10] = num(1), a[6] = num(1), a[8] = num(RGB(0, 255, 0)), a[13] = num(0);
    draw(a);
    EXPECT_EQ(count(RECT{10, 0, 112, 16}, RGB(255, 0, 255)), 0);
    EXPECT_GT(count(RECT{10, 0, 112, 16}, RGB(0, 0, 255)), 0);
    // With 2 in place of 1 the same picture keeps its corner: all 4 magenta pixels appear, which
    // also shows it is drawn unscaled.
    a[10] = num(2);
    draw(a);
    EXPECT_EQ(count(RECT{10, 0, 112, 16}, RGB(255, 0, 255)), 4);
}

TEST_F(CellCanvas, RecorderKeepsEveryCallAndItsArguments) {
    CellRecorder rec;
    auto a = cell();
    a[5] = Value::string("Nombre");
    draw(a);
    a[5] = Value::string("Sueldo"), a[15] = num(1), a[2] = num(0);
    draw(a);
    ASSERT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.calls()[0].text(), "Nombre");
    // Of the two calls, the second one alone has a[15] set to 1.
    EXPECT_EQ(rec.ofKind(1).size(), 1u);
    ASSERT_NE(rec.lastWithText("Sueldo"), nullptr);
    EXPECT_EQ(rec.lastWithText("Sueldo")->back(), static_cast<int>(kWhite));
    EXPECT_EQ(rec.leakedAfterCalls(), 0);
}

// A visible window of known client size for the geometry functions.
HWND geometryWindow(int clientHeight) {
    // The fixed origin 100, 100 and the width 400 enter the screen coordinates expected below; the
    // caller destroys the window.
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 100, 400, clientHeight, nullptr, nullptr, nullptr, nullptr);
}

TEST(GridRows, RowsFitTheDataAreaAndYFindsTheRow) {
    HWND w = geometryWindow(200);
    const Value hw = win::handleValue(w);
    // Whole rows only: (200 - 18) / 16 gives 11, and with another 20 and 10 taken off, 152 / 16
    // gives 9.
    EXPECT_EQ(call("NSBROWS", {hw, num(0), num(0), num(16), num(18), num(0), num(0)}).asInt64(), 11);
    EXPECT_EQ(call("NSBROWS", {hw, num(0), num(0), num(16), num(18), num(20), num(10)}).asInt64(), 9);
    // The header still owns y 18. Row 1 covers 19 to 33 and row 2 starts at 18 + 16 = 34. The
    // bottom 20 pixels start at 180 and answer 65535, although row 11, begun at 178, is cut short
    // there.
    struct Case {
        int y, row;
    } cases[] = {{5, 0}, {18, 0}, {19, 1}, {33, 1}, {34, 2}, {179, 11}, {180, 65535}, {199, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(call("NTSBROW", {hw, num(0), num(c.y), num(0), num(16), num(18), num(20), num(0)}).asInt64(), c.row) << c.y;
    DestroyWindow(w);
}

TEST(GridRows, CellRectangleOnTheScreenLeavesRoomForTheBar) {
    HWND w = geometryWindow(200);
    const Value hw = win::handleValue(w);
    Value r = call("ATSBRWPOSRECT", {hw, num(2), num(30), num(80), num(0), num(16), num(18), num(4)});
    ASSERT_TRUE(r.isArray());
    // Items are top, left, bottom, right in screen coordinates. Row 2 adds one cell height of 16,
    // so the top is 139 and the bottom 155.
    EXPECT_EQ(r.arr()->items[0].asInt64(), 100 + 18 + 4 + 16 + 1);
    EXPECT_EQ(r.arr()->items[1].asInt64(), 130);
    EXPECT_EQ(r.arr()->items[2].asInt64(), 100 + 18 + 4 + 16 + 1 + 16);
    EXPECT_EQ(r.arr()->items[3].asInt64(), 210);
    r = call("ATSBRWPOSRECT", {hw, num(1), num(350), num(80), num(0), num(16), num(18), num(0)});
    // Unlimited, the right side would be 100 + 350 + 80 = 530; it is held 18 short of the window's
    // right side at 500.
    EXPECT_EQ(r.arr()->items[3].asInt64(), 500 - 18);
    DestroyWindow(w);
}

TEST(GridRows, MeasuresOfFontsWindowsAndPictures) {
    HWND w = geometryWindow(200);
    const Value hw = win::handleValue(w);
    EXPECT_GT(call("SBGETHEIGHT", {hw, num(0), num(0)}).asInt64(), 8);
    EXPECT_GT(call("SBGETHEIGHT", {hw, num(0), num(1)}).asInt64(), 2);
    // The client height plus one; the two calls above get a lower bound instead of an exact value.
    EXPECT_EQ(call("SBGETHEIGHT", {hw, num(0), num(2)}).asInt64(), 201);
    // Width and height differ, so returning the wrong one would be noticed.
    win::gdi::Bitmap pic(makePicture(8, 13, [](int, int) { return RGB(0, 0, 0); }));
    EXPECT_EQ(call("SBMPHEIGHT", {win::handleValue(pic.get())}).asInt64(), 13);
    DestroyWindow(w);
}

}  // namespace gridcell_test

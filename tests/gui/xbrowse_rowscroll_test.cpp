// The extended browse's one-row moves, posted as keys: the highlight walks the screen rows, and
// a step past the top or the bottom scrolls the rows by one; the screen shows the right rows after
// each key, and the browse was never painted whole for them.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "runtime/classes.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"
#include "tests/gui/xbrowserows.h"

namespace xbrowse_rowscroll_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr int kRows = 30;
constexpr int kCellWidth = 80;

// Each data row's background: one colour per row, so the screen tells which row it shows.
COLORREF rowColour(int64_t n) { return RGB(8 * n, 160, 96); }

// A browse class whose Change notes its lRow and lets the usual Change run, as a script's
// subclass would (a method block: Self first).
std::vector<bool> changeRows;
const rt::ClassDef* notingChangeBrowse() {
    static const rt::ClassDef* c = nullptr;
    if (!c) {
        rt::ClassBuilder b("TNotingChangeBrowse", {"TXBrowse"});
        b.method("Change", rt::nativeBlock([](rt::Frame& f) {
            changeRows.push_back(f.arg(2).asLogical());
            const Value args[] = {f.arg(2), f.arg(3)};
            return rt::sendSuper(f.arg(1), c, "Change", args);
        }));
        c = b.build();
    }
    return c;
}

// The cells drawn on each screen row since the last clear.
std::map<int64_t, int> cellsDrawn;
const rt::ClassDef* countingColumn() {
    return xbrowserows::recordingColumn([](int64_t row) { ++cellsDrawn[row]; });
}

class XBrowseRowScroll : public ::testing::Test {
protected:
    void SetUp() override { make(nullptr); }
    // `browseClass` the browse's class, `columnClass` its columns' (nil: the usual).
    void make(const rt::ClassDef* browseClass, const rt::ClassDef* columnClass = nullptr) {
        Value rows = Value::array();
        for (int i = 1; i <= kRows; ++i) rows.arr()->items.push_back(Value::array({text("fila " + std::to_string(i)), num(i)}));
        auto made = xbrowserows::makeBrowse({.source = rows,
                                             .windowHeight = 400,
                                             .bottom = 139,
                                             .cellWidth = kCellWidth,
                                             .rowColour = [](const Value& b) { return rowColour(send(b, "nArrayAt").asInt64()); },
                                             .browseClass = browseClass,
                                             .columnClass = columnClass});
        window = made.window, brw = made.brw;
        screenRows = static_cast<int>(send(brw, "RowCount").asInt64());
    }
    void TearDown() override { send(window, "End"); }

    POINT cellPoint(int row, int column) const { return xbrowserows::cellPoint(brw, kCellWidth, row, column); }
    COLORREF shown(int row, int column) const { return xbrowserows::shownCell(brw, kCellWidth, row, column); }
    // What differs between the screen and rows top.. shown from the first screen row, the
    // highlight on screen row `lit` of the selected first column; empty when they agree.
    std::string differences(int64_t top, int lit) const {
        std::ostringstream out;
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
        for (int row = 1; row <= screenRows; ++row) {
            const COLORREF plain = rowColour(top + row - 1);
            if (const COLORREF c = shown(row, 2); c != plain)
                out << "row " << row << " is not data row " << top + row - 1 << " (" << std::hex << c << std::dec << "); ";
            if (shown(row, 1) != (row == lit ? highlight : plain)) out << "row " << row << (row == lit ? " unlit; " : " lit; ");
        }
        return out.str();
    }
    // What differs between the screen and rows top.. shown from the first screen row, every
    // cell of the screen rows in `lit` in the highlight (the multiple selection's rows and the
    // current one), the others in their row's colour; empty when they agree.
    std::string selectionDifferences(int64_t top, const std::set<int>& lit) const {
        std::ostringstream out;
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
        for (int row = 1; row <= screenRows; ++row)
            for (int column : {1, 2}) {
                const COLORREF want = lit.count(row) ? highlight : rowColour(top + row - 1);
                if (const COLORREF c = shown(row, column); c != want)
                    out << "row " << row << " column " << column << " shows " << std::hex << c << " for " << want << std::dec << "; ";
            }
        return out.str();
    }
    // The multiple selection style with row 1 alone selected, once the screen shows it.
    bool multipleSelectionOnRowOne() {
        send(brw, "_nMarqueeStyle", {num(6)});
        send(brw, "Select", {num(1)});
        send(brw, "Refresh");
        return guitest::pumpUntil([&] { return selectionDifferences(1, {1}).empty(); });
    }
    Value window, brw;
    int screenRows = 0;
};

using xbrowserows::holdKeys;

TEST_F(XBrowseRowScroll, UpAndDownScrollOneRowAndPaintOnlyWhatChanged) {
    ASSERT_GE(screenRows, 3);
    ASSERT_LT(screenRows, kRows - 2);
    ASSERT_TRUE(guitest::pumpUntil([&] { return differences(1, 1).empty(); })) << "the first paint: " << differences(1, 1);
    const int64_t wholePaints = send(brw, "nWholePaints").asInt64();
    ASSERT_GT(wholePaints, 0) << "the first paint is counted";
    const int last = screenRows;
    struct Case {
        const char* what;
        UINT key;
        int presses;
        int64_t top;   // the data row on the first screen row after them
        int lit;       // the screen row highlighted
    } cases[] = {
        {"Down to the last screen row", VK_DOWN, last - 1, 1, last},
        {"Down past it: the rows scroll up one", VK_DOWN, 1, 2, last},
        {"Up to the first screen row", VK_UP, last - 1, 2, 1},
        {"Up past it: the rows scroll down one", VK_UP, 1, 1, 1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) {
            guitest::postKey(hwnd(brw), c.key);
            pump(20);
        }
        const bool agreed = guitest::pumpUntil([&] { return differences(c.top, c.lit).empty(); }, 5000);
        EXPECT_TRUE(agreed) << c.what << ": waited for the screen to show it: " << differences(c.top, c.lit);
        EXPECT_EQ(send(brw, "nArrayAt").asInt64(), c.top + c.lit - 1) << c.what;
        EXPECT_EQ(send(brw, "nRowSel").asInt64(), c.lit) << c.what;
        EXPECT_EQ(send(brw, "nWholePaints").asInt64(), wholePaints) << c.what << ": the browse was painted whole";
        if (c.top == 2 && c.lit == last) guitest::saveShown(hwnd(brw), "xbrowse_rowscroll.bmp");
    }
}

// Down on the last row moves nothing but puts the bar at the end, where the window's bar shows it.
TEST_F(XBrowseRowScroll, DownOnTheLastRowPutsTheWindowsBarAtTheEnd) {
    send(brw, "GoBottom");
    pump();
    send(brw, "_nVScrollPos", {num(5)});   // a bar out of place, as an estimated one may be
    send(brw, "Refresh");
    pump();
    SCROLLINFO before{};
    before.cbSize = sizeof before;
    before.fMask = SIF_POS | SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(hwnd(brw), SB_VERT, &before));
    ASSERT_LT(before.nPos, before.nMax) << "the bar starts away from the end";
    guitest::postKey(hwnd(brw), VK_DOWN);
    pump(20);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_POS | SIF_RANGE;
    const bool atEnd = guitest::pumpUntil([&] { return GetScrollInfo(hwnd(brw), SB_VERT, &bar) && bar.nPos == bar.nMax; }, 5000);
    EXPECT_TRUE(atEnd) << "waited for the bar at the end: at " << bar.nPos << " of " << bar.nMax;
    EXPECT_EQ(send(brw, "nArrayAt").asInt64(), kRows);
}

// In the multiple selection style a key or a click draws again only the rows whose look
// changed, never the whole browse: Shift+Down adds the rows it reaches, a plain Down leaves the
// new row alone selected, Ctrl with a click adds the row clicked and Shift+Up past the first
// screen row scrolls the rows down with the selection kept.
TEST_F(XBrowseRowScroll, TheMultipleSelectionDrawsOnlyTheRowsWhoseLookChanged) {
    ASSERT_GE(screenRows, 5);
    ASSERT_TRUE(multipleSelectionOnRowOne()) << "waited for row 1 alone selected: " << selectionDifferences(1, {1});
    const int64_t wholePaints = send(brw, "nWholePaints").asInt64();
    struct Case {
        const char* what;
        std::vector<int> held;
        UINT key;        // 0: a click on the second column of screen row `clicked`
        int presses;
        int clicked;
        int64_t top;     // the data row on the first screen row after them
        std::set<int> lit;
        size_t selected;
    } cases[] = {
        {"Shift+Down twice", {VK_SHIFT}, VK_DOWN, 2, 0, 1, {1, 2, 3}, 3},
        {"Down", {}, VK_DOWN, 1, 0, 1, {4}, 1},
        {"Ctrl and a click on row 2", {VK_CONTROL}, 0, 1, 2, 1, {2, 4}, 2},
        {"Shift+Up to row 1", {VK_SHIFT}, VK_UP, 1, 0, 1, {1, 2, 4}, 3},
        {"Down to the last screen row", {}, VK_DOWN, screenRows - 1, 0, 1, {screenRows}, 1},
        {"Shift+Down past it: the rows scroll up one", {VK_SHIFT}, VK_DOWN, 1, 0, 2, {screenRows - 1, screenRows}, 2},
    };
    for (const Case& c : cases) {
        holdKeys(c.held);
        for (int i = 0; i < c.presses; ++i) {
            if (c.key) {
                guitest::postKey(hwnd(brw), c.key);
            } else {
                const POINT p = cellPoint(c.clicked, 2);
                const WPARAM flags = MK_LBUTTON | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
                PostMessageW(hwnd(brw), WM_LBUTTONDOWN, flags, MAKELPARAM(p.x, p.y));
                PostMessageW(hwnd(brw), WM_LBUTTONUP, flags & ~MK_LBUTTON, MAKELPARAM(p.x, p.y));
            }
            pump(20);
        }
        const bool agreed = guitest::pumpUntil([&] { return selectionDifferences(c.top, c.lit).empty(); }, 5000);
        holdKeys({});
        EXPECT_TRUE(agreed) << c.what << ": waited for the screen to show it: " << selectionDifferences(c.top, c.lit);
        EXPECT_EQ(send(brw, "aSelected").arr()->size(), c.selected) << c.what;
        EXPECT_EQ(send(brw, "nWholePaints").asInt64(), wholePaints) << c.what << ": the browse was painted whole";
        if (c.clicked) guitest::saveShown(hwnd(brw), "xbrowse_multiselect.bmp");
    }
}

// A click sends Change, so a browse class that overrides it hears of the new row; the usual
// Change it passes on runs the change block without painting the browse whole.
class XBrowseClickChange : public XBrowseRowScroll {
protected:
    void SetUp() override { make(notingChangeBrowse()); }
};

TEST_F(XBrowseClickChange, AClickSendsChangeToTheBrowsesClass) {
    ASSERT_GE(screenRows, 3);
    ASSERT_TRUE(guitest::pumpUntil([&] { return differences(1, 1).empty(); })) << "the first paint: " << differences(1, 1);
    auto changeBlocks = std::make_shared<int>(0);
    send(brw, "_bChange", {rt::nativeBlock([changeBlocks](rt::Frame&) {
             ++*changeBlocks;
             return Value();
         })});
    changeRows.clear();
    const int64_t wholePaints = send(brw, "nWholePaints").asInt64();
    const POINT p = cellPoint(3, 1);   // the selected column stays the first
    PostMessageW(hwnd(brw), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(hwnd(brw), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(guitest::pumpUntil([] { return !changeRows.empty(); })) << "waited for the class's Change";
    EXPECT_EQ(changeRows, std::vector<bool>{true}) << "one Change, for a new row";
    EXPECT_TRUE(guitest::pumpUntil([&] { return differences(1, 3).empty(); }, 5000))
        << "waited for row 3 lit: " << differences(1, 3);
    EXPECT_EQ(*changeBlocks, 1) << "the usual Change ran the change block";
    EXPECT_EQ(send(brw, "nWholePaints").asInt64(), wholePaints) << "the browse was painted whole";
}

// In the multiple selection style a key move draws each row whose look it changed once: the
// row left and the row reached, after the selection follows the move, also when the rows scroll.
class XBrowseSelectionRowDraws : public XBrowseRowScroll {
protected:
    void SetUp() override { make(nullptr, countingColumn()); }
};

TEST_F(XBrowseSelectionRowDraws, AKeyMoveDrawsEachChangedRowOnce) {
    ASSERT_GE(screenRows, 3);
    ASSERT_TRUE(multipleSelectionOnRowOne()) << "waited for row 1 alone selected: " << selectionDifferences(1, {1});
    const int columns = static_cast<int>(send(brw, "aCols").arr()->size());
    struct Case {
        const char* what;
        int presses;                  // Down keys before the one counted
        std::map<int64_t, int> rows;  // screen row: cells drawn
        int64_t top;
        int lit;
    } cases[] = {
        {"Down from row 1", 0, {{1, columns}, {2, columns}}, 1, 2},
        {"Down past the last screen row", screenRows - 2, {{screenRows - 1, columns}, {screenRows, columns}}, 2, screenRows},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) guitest::postKey(hwnd(brw), VK_DOWN);
        pump(20 * (c.presses + 1));
        const int64_t wanted = c.top + c.lit - 2;   // the data row before the counted Down
        ASSERT_TRUE(guitest::pumpUntil([&] { return send(brw, "nArrayAt").asInt64() == wanted; }, 5000))
            << c.what << ": waited for data row " << wanted << ", at " << send(brw, "nArrayAt").asInt64();
        pump(20);
        cellsDrawn.clear();
        guitest::postKey(hwnd(brw), VK_DOWN);
        const bool agreed = guitest::pumpUntil([&] { return selectionDifferences(c.top, {c.lit}).empty(); }, 5000);
        EXPECT_TRUE(agreed) << c.what << ": waited for the screen to show it: " << selectionDifferences(c.top, {c.lit});
        pump(20);
        EXPECT_EQ(cellsDrawn, c.rows) << c.what;
    }
}

}  // namespace xbrowse_rowscroll_test

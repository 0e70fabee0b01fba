// The data grid under the mouse, input posted through the queue: a click moves the cursor row
// or runs the header's action; on the header a press sizes or drags a column and a move shows
// the cursor of what a press would do; a press on a data row of a grid with bDragBegin leaves
// a drag start pending, which the first move off the header hands to the control base.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"

namespace gridmouse_test {

using rt::Value;
using namespace guitest;
using namespace gridwindow;

void mouse(HWND h, UINT msg, int x, int y, WPARAM keys = MK_LBUTTON) { PostMessageW(h, msg, keys, MAKELPARAM(x, y)); }

// The y of the middle of data row n.
int rowY(const GridWindow& g, int n) {
    return static_cast<int>(g.data("nHeightHead") + (n - 1) * g.data("nHeightCell") + g.data("nHeightCell") / 2);
}

HCURSOR systemCursor(LPCWSTR id) { return LoadCursorW(nullptr, id); }
HCURSOR handCursor() { return win::toHandle<HCURSOR>(call("GETCURSORHAND")); }
// The real pointer kept away from the test's windows, so that only the posted moves set cursors.
void pointerAway() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }
bool flagOf(const GridWindow& g, const char* name) { return win::getData(g.grid, name).asLogical(); }

TEST(GridMouse, ClickMovesTheCursorAndHeaderRunsItsAction) {
    GridWindow g;
    int ran = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "aActions", Value::array({rt::nativeBlock([&](rt::Frame& f) {
                ran += f.arg(1).isObject() ? 1 : 100;
                return Value();
            })}));
            const int y = static_cast<int>(g.data("nHeightHead") + 2 * g.data("nHeightCell") + g.data("nHeightCell") / 2);
            mouse(g.hwnd, WM_LBUTTONDOWN, 100, y);
            mouse(g.hwnd, WM_LBUTTONUP, 100, y);
        });
        s.waitUntil([&] { return g.data("nAt") == 3; });
        s.then([&] {
            EXPECT_EQ(g.data("nRowPos"), 3);
            EXPECT_EQ(g.data("nCell"), 2);
            mouse(g.hwnd, WM_LBUTTONDOWN, 30, 5);
            mouse(g.hwnd, WM_LBUTTONUP, 30, 5);
        });
        s.waitUntil([&] { return ran > 0; });
        s.then([&] { EXPECT_EQ(ran, 1); });
    });
}

TEST(GridMouse, SizingAColumnShowsItsWidthAndStopsAtTen) {
    GridWindow g;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            mouse(g.hwnd, WM_LBUTTONDOWN, 79, 5);   // the first column's right edge is at 80
            mouse(g.hwnd, WM_MOUSEMOVE, 59, 5);
        });
        s.waitUntil([&] { return findWindow(L"Static", "Anchura:   60") != nullptr; });
        s.then([&] { mouse(g.hwnd, WM_MOUSEMOVE, 2, 5); });
        s.waitUntil([&] { return findWindow(L"Static", "Anchura:   11") != nullptr; });   // x 10 plus the grab of 1
        s.then([&] { mouse(g.hwnd, WM_LBUTTONUP, 2, 5); });
        s.waitUntil([&] { return !win::getData(g.grid, "lLineDrag").asLogical(); });
        s.then([&] {
            Value col = win::getData(g.grid, "aColumns").arr()->items[0];
            EXPECT_EQ(win::getData(col, "nWidth").asInt64(), 11);
            EXPECT_EQ(win::getData(g.grid, "aColSizes").arr()->items[0].asInt64(), 11);
            EXPECT_EQ(findWindow(L"Static", "Anchura:   11"), nullptr);
        });
    });
}

// A move without a button over the grid: the cursor it leaves.
struct CursorCase {
    const char* where;
    int x;
    bool onHeader;   // else over data row 2
    int64_t frozen;
    bool columnsChange;
    HCURSOR (*expected)();
};

TEST(GridMouse, AMoveShowsTheCursorOfWhatAPressWouldDoThere) {
    const CursorCase cases[] = {
        {"the middle of a heading", 120, true, 0, true, handCursor},
        {"a column's right edge", 79, true, 0, true, [] { return systemCursor(IDC_SIZEWE); }},
        {"two pixels past an edge", 162, true, 0, true, [] { return systemCursor(IDC_SIZEWE); }},
        {"a data row", 120, false, 0, true, [] { return systemCursor(IDC_ARROW); }},
        {"a frozen column's heading", 40, true, 1, true, [] { return systemCursor(IDC_ARROW); }},
        {"a heading after the frozen column", 120, true, 1, true, handCursor},
        {"a heading of a grid whose columns stay put", 120, true, 0, false, [] { return systemCursor(IDC_ARROW); }},
    };
    for (const CursorCase& c : cases) {
        GridWindow g;
        HCURSOR shown = nullptr;
        withGrid(g, [&](GuiScript& s) {
            s.then([&] {
                pointerAway();
                win::setData(g.grid, "nFreeze", num(c.frozen));
                win::setData(g.grid, "lMChange", Value::logical(c.columnsChange));
                g.repaint();   // the frozen columns laid out
                SetCursor(systemCursor(IDC_CROSS));
                mouse(g.hwnd, WM_MOUSEMOVE, c.x, c.onHeader ? 5 : rowY(g, 2), 0);
            });
            s.then([&] { shown = GetCursor(); });
        });
        EXPECT_EQ(shown, c.expected()) << c.where;
    }
}

TEST(GridMouse, AColumnDragShowsTheSizeCursorAndSizingTheWestEastOne) {
    GridWindow g;
    HCURSOR dragging = nullptr, sizing = nullptr;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            pointerAway();
            mouse(g.hwnd, WM_LBUTTONDOWN, 120, 5);
            mouse(g.hwnd, WM_MOUSEMOVE, 130, 5);
        });
        s.then([&] {
            dragging = GetCursor();
            mouse(g.hwnd, WM_LBUTTONUP, 130, 5, 0);
            mouse(g.hwnd, WM_LBUTTONDOWN, 79, 5);
            mouse(g.hwnd, WM_MOUSEMOVE, 70, 5);
        });
        s.then([&] {
            sizing = GetCursor();
            mouse(g.hwnd, WM_LBUTTONUP, 70, 5, 0);
        });
        s.waitUntil([&] { return !flagOf(g, "lLineDrag"); });
    });
    EXPECT_EQ(dragging, systemCursor(IDC_SIZEALL));
    EXPECT_EQ(sizing, systemCursor(IDC_SIZEWE));
}

TEST(GridMouse, LeavingTheHeaderEndsASizingDragWithItsWidth) {
    GridWindow g;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            mouse(g.hwnd, WM_LBUTTONDOWN, 79, 5);   // the grab is 1 pixel left of the edge at 80
            mouse(g.hwnd, WM_MOUSEMOVE, 70, 5);
            mouse(g.hwnd, WM_MOUSEMOVE, 70, rowY(g, 2));
        });
        s.waitUntil([&] { return !flagOf(g, "lLineDrag"); });
        s.then([&] {
            Value col = win::getData(g.grid, "aColumns").arr()->items[0];
            EXPECT_EQ(win::getData(col, "nWidth").asInt64(), 71);
            EXPECT_FALSE(flagOf(g, "lCaptured"));
            EXPECT_EQ(GetCapture(), nullptr);
            EXPECT_EQ(findWindow(L"Static", "Anchura:   71"), nullptr);
            mouse(g.hwnd, WM_LBUTTONUP, 70, rowY(g, 2), 0);
        });
    });
}

// A grid that may be dragged from (bDragBegin and a drag cursor) in a window that takes drops.
struct DragSource {
    std::vector<std::vector<int64_t>> begun;   // row, column of each bDragBegin
    bool sourceGiven = false;
    std::vector<int64_t> dropped;              // row, column of the drop
    explicit DragSource(GridWindow& g) {
        win::setData(g.grid, "oDragCursor", rt::send(call("TRECT"), "New"));   // any object marks a drag source
        win::setData(g.grid, "bDragBegin", rt::nativeBlock([this, h = g.hwnd](rt::Frame& f) {
            begun.push_back({f.arg(1).asInt64(), f.arg(2).asInt64()});
            sourceGiven = f.arg(4).isObject() && win::windowOf(f.arg(4)) == h;
            return Value();
        }));
        win::setData(g.window, "bDropOver", rt::nativeBlock([this](rt::Frame& f) {
            dropped = {f.arg(2).asInt64(), f.arg(3).asInt64()};
            return Value();
        }));
    }
};

TEST(GridMouse, APressOnARowBeginsItsDragOnceTheMouseMovesOffTheHeader) {
    GridWindow g;
    DragSource source(g);
    bool pendingAfterPress = false, capturedWhileDragging = false;
    size_t begunWithinThreshold = 99;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            pointerAway();
            const int y = rowY(g, 2);
            mouse(g.hwnd, WM_LBUTTONDOWN, 40, y);
            mouse(g.hwnd, WM_MOUSEMOVE, 43, y + 3);   // within the 5 pixels: no drag yet
        });
        s.then([&] {
            pendingAfterPress = flagOf(g, "lGrasp");
            begunWithinThreshold = source.begun.size();
            mouse(g.hwnd, WM_MOUSEMOVE, 350, 100);   // out over the window, still captured
        });
        s.waitUntil([&] { return !source.begun.empty(); });
        s.then([&] {
            capturedWhileDragging = GetCapture() == g.hwnd;
            mouse(g.hwnd, WM_LBUTTONUP, 350, 100, 0);
        });
        s.waitUntil([&] { return !source.dropped.empty(); });
    });
    EXPECT_TRUE(pendingAfterPress);
    EXPECT_EQ(begunWithinThreshold, 0u);
    ASSERT_EQ(source.begun.size(), 1u);
    EXPECT_EQ(source.begun[0], (std::vector<int64_t>{100, 350}));
    EXPECT_TRUE(source.sourceGiven);
    EXPECT_TRUE(capturedWhileDragging);
    EXPECT_EQ(source.dropped, (std::vector<int64_t>{100, 350}));   // in the grid's client coordinates
    EXPECT_FALSE(flagOf(g, "lGrasp"));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(GridMouse, AMoveOntoTheHeaderCancelsAPendingDragStart) {
    GridWindow g;
    DragSource source(g);
    HCURSOR shown = nullptr;
    bool pending = false, stillPending = true;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            pointerAway();
            mouse(g.hwnd, WM_LBUTTONDOWN, 120, rowY(g, 2));
        });
        s.then([&] {
            pending = flagOf(g, "lGrasp");
            mouse(g.hwnd, WM_MOUSEMOVE, 120, 5);
        });
        s.then([&] {
            stillPending = flagOf(g, "lGrasp");
            shown = GetCursor();
            mouse(g.hwnd, WM_LBUTTONUP, 120, 5, 0);
        });
    });
    EXPECT_TRUE(pending);
    EXPECT_FALSE(stillPending);
    EXPECT_EQ(shown, systemCursor(IDC_ARROW));
    EXPECT_TRUE(source.begun.empty());
    EXPECT_TRUE(source.dropped.empty());
}

// Where a press leaves no drag start pending.
TEST(GridMouse, OnlyAPressOnADataRowOfAGridWithADragBlockLeavesADragPending) {
    struct Case {
        const char* what;
        bool dragBlock;
        bool onHeader;
    };
    for (const Case& c : {Case{"a header press", true, true}, Case{"a grid without bDragBegin", false, false}}) {
        GridWindow g;
        std::optional<DragSource> source;
        if (c.dragBlock) source.emplace(g);
        bool pending = true;
        withGrid(g, [&](GuiScript& s) {
            s.then([&] { mouse(g.hwnd, WM_LBUTTONDOWN, 120, c.onHeader ? 5 : rowY(g, 2)); });
            s.then([&] {
                pending = flagOf(g, "lGrasp");
                mouse(g.hwnd, WM_LBUTTONUP, 120, c.onHeader ? 5 : rowY(g, 2), 0);
            });
        });
        EXPECT_FALSE(pending) << c.what;
    }
}

}  // namespace gridmouse_test

namespace gridmouse_test {

// The middle button runs bMButtonDown with (y, x, flags) and moves nothing.
TEST(GridMouse, TheMiddleButtonRunsItsBlockWithTheRowAndColumnInPixels) {
    GridWindow g;
    std::vector<int64_t> seen;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "bMButtonDown", rt::nativeBlock([&](rt::Frame& f) {
                seen = {f.arg(1).asInt64(), f.arg(2).asInt64(), f.arg(3).asInt64()};
                return Value();
            }));
            mouse(g.hwnd, WM_MBUTTONDOWN, 120, rowY(g, 3), MK_MBUTTON);
            mouse(g.hwnd, WM_MBUTTONUP, 120, rowY(g, 3), 0);
        });
        s.waitUntil([&] { return !seen.empty(); });
        s.then([&] {
            EXPECT_EQ(seen, (std::vector<int64_t>{rowY(g, 3), 120, MK_MBUTTON}));
            EXPECT_EQ(g.data("nAt"), 1) << "the cursor stays";
        });
    });
}

}  // namespace gridmouse_test

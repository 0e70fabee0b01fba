// A grid over a tree: its rows are the open items, the prompt in the last column, and Enter on
// an item with children opens it.
#include <gtest/gtest.h>

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"

namespace gridtree_test {

using rt::Value;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;

// A (A1 (A1a, A1b), A2), B
Value threeLevels() {
    // Calls nest by order: a TREEBEGIN right after an item opens the level under that item, and
    // its TREEEND returns to the level above. The three of each must pair up, or later items land
    // on the wrong level. Only the outermost tree is kept, as the inner ones hang from it.
    Value tree = call("TREEBEGIN");
    call("_TREEITEM", {text("A")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("A1")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("A1a")});
    call("_TREEITEM", {text("A1b")});
    call("TREEEND");
    call("_TREEITEM", {text("A2")});
    call("TREEEND");
    call("_TREEITEM", {text("B")});
    call("TREEEND");
    return tree;
}

// Gives an empty string when the grid has no current item, so a comparison fails instead of
// reading a property of nil.
std::string currentPrompt(const Value& grid) {
    const Value item = win::getData(grid, "oItem");
    return item.isObject() ? win::getData(item, "cPrompt").str() : std::string();
}

TEST(GridTree, RowsAreTheOpenItemsAndEnterOpensAnItemWithChildren) {
    Value tree = threeLevels();
    Value window = rt::send(call("TWINDOW"), "New", {num(2), num(2), num(25), num(60), text("Arbol")});
    std::vector<Value> args(29);
    args[0] = num(0), args[1] = num(0), args[2] = num(300), args[3] = num(200);
    args[7] = window, args[20] = Value::logical(true);
    Value grid = rt::send(call("TSBROWSE"), "New", std::span<const Value>(args));
    rt::send(grid, "SetTree", {tree});
    HWND h = win::windowOf(grid);
    ASSERT_TRUE(h);
    ShowWindow(win::windowOf(window), SW_SHOW);
    // The wait is bounded: the block ends the loop once the grid has painted, or on its 31st call
    // if it never does, so the checks below fail rather than hang.
    int passes = 0;
    call("STOPUNTIL", {rt::nativeBlock([&](rt::Frame&) {
        UpdateWindow(h);
        return Value::logical(win::getData(grid, "lPainted").asLogical() || ++passes > 30);
    })});
    EXPECT_EQ(win::getData(grid, "nLen").asInt64(), 2);                   // A and B, closed
    EXPECT_EQ(rt::send(grid, "nColCount").asInt64(), 5);                 // three levels, picture, prompt
    EXPECT_FALSE(win::getData(grid, "lDrawHeaders").asLogical());
    EXPECT_TRUE(win::getData(grid, "lNoHScroll").asLogical());
    const Value row = rt::runtime().evalBlock(win::getData(grid, "bLine"), {});
    ASSERT_TRUE(row.isArray());
    EXPECT_EQ(row.arr()->items.back().str(), "A");
    EXPECT_EQ(currentPrompt(grid), "A");
    // Sent, not posted, so the key has been handled before the next line reads nLen. Opening A
    // adds only its direct children, 2 + 2 = 4; A1 stays closed, so A1a and A1b are not counted.
    SendMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(win::getData(grid, "nLen").asInt64(), 4);                   // A, A1, A2, B
    rt::send(grid, "GoDown");
    EXPECT_EQ(currentPrompt(grid), "A1");
    EXPECT_EQ(win::getData(grid, "nAt").asInt64(), 2);
    rt::send(grid, "GoBottom");
    EXPECT_EQ(currentPrompt(grid), "B");
    // The window goes first, so the grid is not left on screen over a tree that has ended.
    DestroyWindow(win::windowOf(window));
    rt::send(tree, "End");
}

}  // namespace gridtree_test

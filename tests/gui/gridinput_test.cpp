// The data grid's wheel and modifier keys on an array grid: a wheel notch over the grid moves a
// row each way and one outside it moves nothing; Shift+Down outside select mode selects
// nothing and moves nothing, in select mode it marks the row; Ctrl+Shift with an arrow sets the
// column's move after an edit; a letter typed on a number cell opens no editor. Messages sent
// and posted through the queue, the modifiers set in the thread's keyboard state.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "tests/gui/gridwindow.h"
#include "tests/gui/harness.h"

namespace gridinput_test {

using namespace guitest;
using gridwindow::GridWindow;
using gridwindow::withGrid;
using rt::Value;

// The key with Ctrl and Shift as given, as the grid reads them (GetKeyState).
void keyWith(HWND grid, UINT vk, bool ctrl, bool shift) {
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(grid, WM_KEYDOWN, vk, 0);
    state[VK_CONTROL] = state[VK_SHIFT] = 0;
    SetKeyboardState(state);
}

// A wheel notch (delta 120 up, -120 down) with the pointer at screen point `at`.
void wheel(HWND grid, int delta, POINT at) {
    SendMessageW(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), MAKELPARAM(at.x, at.y));
}

size_t selectedCount(const GridWindow& g) {
    const rt::ArrayData* a = win::getData(g.grid, "aSelected").arr();
    return a ? a->size() : 0;
}

TEST(GridInput, AWheelNotchOverTheGridMovesARowAndOutsideItNothing) {
    GridWindow g;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            POINT inside{40, 40}, outside{350, 250};   // the grid is 300 x 200 in a 400 x 300 window
            ClientToScreen(g.hwnd, &inside);
            ClientToScreen(g.hwnd, &outside);
            wheel(g.hwnd, -120, inside);
            EXPECT_EQ(g.data("nAt"), 2) << "down a row";
            wheel(g.hwnd, -240, inside);
            EXPECT_EQ(g.data("nAt"), 3) << "two notches, clamped at the last row";
            wheel(g.hwnd, 120, inside);
            EXPECT_EQ(g.data("nAt"), 2) << "up a row";
            wheel(g.hwnd, 120, outside);
            EXPECT_EQ(g.data("nAt"), 2) << "outside the grid nothing moves";
        });
    });
}

TEST(GridInput, ShiftDownSelectsOnlyInSelectModeAndCtrlShiftArrowsSetTheEditMove) {
    GridWindow g;
    int told = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            keyWith(g.hwnd, VK_DOWN, false, true);
            EXPECT_EQ(selectedCount(g), 0u) << "outside select mode nothing is marked";
            EXPECT_EQ(g.data("nAt"), 1) << "nor moved";
            rt::send(g.grid, "SetSelectMode", {Value::logical(true), rt::nativeBlock([&](rt::Frame&) {
                                                   ++told;
                                                   return Value();
                                               })});
            keyWith(g.hwnd, VK_DOWN, false, true);
            EXPECT_EQ(selectedCount(g), 1u) << "select mode marks the row";
            EXPECT_EQ(told, 1);
            keyWith(g.hwnd, VK_UP, false, true);
            EXPECT_EQ(selectedCount(g), 0u) << "and Shift+Up takes the mark back";
            win::setData(g.grid, "nCell", num(2));
            const Value salary = rt::send(g.grid, "GetColumn", {num(2)});
            struct Case {
                UINT vk;
                int64_t move;
            };
            for (const Case c : {Case{VK_RIGHT, 1}, Case{VK_DOWN, 2}, Case{VK_LEFT, 3}, Case{VK_UP, 4}}) {
                keyWith(g.hwnd, c.vk, true, true);
                EXPECT_EQ(win::getData(salary, "nEditMove").asInt64(), c.move) << c.vk;
            }
            EXPECT_EQ(g.data("nAt"), 1) << "Ctrl+Shift arrows move nothing";
            EXPECT_EQ(g.data("nCell"), 2);
        });
    });
}

TEST(GridInput, ALetterOnANumberCellOpensNoEditorAndADigitDoes) {
    GridWindow g;
    int ticks = 0;
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            win::setData(g.grid, "nCell", num(2));
            postKey(g.hwnd, 0, L'a');
        });
        s.waitUntil([&] { return ++ticks > 8; });
        s.then([&] {
            EXPECT_FALSE(win::getData(g.grid, "lEditing").asLogical());
            postKey(g.hwnd, 0, L'5');
        });
        s.waitUntil([&] { return win::getData(g.grid, "lEditing").asLogical(); });
        s.then([&] {
            HWND editor = GetFocus();
            ASSERT_EQ(classOf(editor), L"Edit");
            postKey(editor, VK_ESCAPE);
        });
        s.waitUntil([&] { return !win::getData(g.grid, "lEditing").asLogical(); });
        s.then([&] { EXPECT_EQ(g.cell(1, 2).asInt64(), 1500) << "Escape stores nothing"; });
    });
}

// The right button on a data row takes the row and the column and runs bRClicked; the
// Applications key runs bContext; bUserKeys may replace a key or swallow it.
TEST(GridInput, RightClickContextKeyAndUserKeysReachTheirBlocks) {
    GridWindow g;
    std::vector<int64_t> rightClick, context;
    win::setData(g.grid, "bRClicked", rt::nativeBlock([&](rt::Frame& f) {
                     rightClick = {f.arg(1).asInt64(), f.arg(2).asInt64()};
                     return Value();
                 }));
    win::setData(g.grid, "bContext", rt::nativeBlock([&](rt::Frame& f) {
                     context = {f.arg(1).asInt64(), f.arg(2).asInt64()};
                     EXPECT_TRUE(f.arg(3).identical(g.grid));
                     return Value();
                 }));
    win::setData(g.grid, "bUserKeys", rt::nativeBlock([](rt::Frame& f) {
                     if (f.arg(1).asInt64() == VK_F5) return num(VK_DOWN);          // F5 walks down
                     if (f.arg(1).asInt64() == VK_UP) return Value::logical(false);  // Up is swallowed
                     return Value();
                 }));
    withGrid(g, [&](GuiScript& s) {
        s.then([&] {
            const int y = static_cast<int>(g.data("nHeightHead") + 2 * g.data("nHeightCell") + g.data("nHeightCell") / 2);
            SendMessageW(g.hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, y));   // row 3, column 2
            EXPECT_EQ(g.data("nAt"), 3);
            EXPECT_EQ(g.data("nCell"), 2);
            EXPECT_EQ(rightClick, (std::vector<int64_t>{y, 100}));
            SendMessageW(g.hwnd, WM_KEYDOWN, VK_APPS, 22872065);
            EXPECT_EQ(context, (std::vector<int64_t>{3, 1})) << "nRowPos and nColPos";
            rt::send(g.grid, "GoTop");
            SendMessageW(g.hwnd, WM_KEYDOWN, VK_F5, 0);
            EXPECT_EQ(g.data("nAt"), 2) << "F5 replaced by Down";
            SendMessageW(g.hwnd, WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(g.data("nAt"), 2) << "Up swallowed";
        });
    });
}

}  // namespace gridinput_test

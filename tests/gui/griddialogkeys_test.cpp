// A grid inside a kit dialog gets its keys through the dialog manager: Enter and Tab reach the
// grid (its key hook hears them, the default button is not pressed, Tab moves on from the
// grid) and Escape stays the dialog's, which ends it cancelled; the same in a modeless dialog
// on the message loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <span>
#include <vector>

#include "grid/griddata.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/kit/dialog.h"
#include "tests/gui/harness.h"

namespace griddialogkeys_test {

using rt::Value;
using namespace guitest;
namespace kit = win::kit;

constexpr int kGrid = 101, kDefault = 201, kOther = 202;

// An array grid of three rows on `d`, with one column over the row's text.
Value arrayGrid(kit::Dialog& d) {
    std::vector<Value> args(29);
    args[0] = Value::integer(10);
    args[1] = Value::integer(10);
    args[2] = Value::integer(300);
    args[3] = Value::integer(150);
    args[7] = d.object();
    Value grid = rt::send(rt::runtime().call("TSBROWSE"), "New", std::span<const Value>(args));
    std::vector<Value> rows;
    for (const char* r : {"UNO", "DOS", "TRES"}) rows.push_back(Value::array({Value::string(r)}));
    rt::send(grid, "SetArray", {Value::array(std::move(rows))});
    return grid;
}

struct Seen {
    std::vector<int64_t> gridKeys;
    int defaultClicks = 0;
};

// The dialog: the grid first, a default button and another one after it.
void build(kit::Dialog& d, Value& grid, Seen& seen) {
    d.onInit([&] {
        grid = arrayGrid(d);
        // The grid's own key hook: the first step of its key table.
        win::setData(grid, win::SBrowseData::bUserKeys, rt::nativeBlock([&seen](rt::Frame& f) {
            seen.gridKeys.push_back(f.arg(1).asInt64());
            return Value::logical(true);
        }));
        d.add("BUTTON", "&Aceptar", BS_DEFPUSHBUTTON | WS_TABSTOP, {320, 10, 90, 26}, kDefault).onAction([&seen] {
            ++seen.defaultClicks;
        });
        d.add("BUTTON", "&Otro", BS_PUSHBUTTON | WS_TABSTOP, {320, 50, 90, 26}, kOther);
        d.setDefaultButton(kDefault);
        SetFocus(win::windowOf(grid));
        return false;
    });
}

bool contains(const std::vector<int64_t>& keys, int64_t key) {
    for (int64_t k : keys)
        if (k == key) return true;
    return false;
}

TEST(GridDialogKeys, EnterAndTabReachTheGridAndEscapeCancelsTheDialog) {
    kit::Dialog d = kit::Dialog::inMemory("Rejilla con teclas", 420, 170);
    Value grid;
    Seen seen;
    build(d, grid, seen);
    bool openAfterEnter = false, focusLeftGrid = false;
    int64_t rowAfterDown = 0;
    GuiScript script;
    script.waitUntil([&] { return grid.isObject() && win::windowOf(grid) && IsWindowVisible(d.handle()); })
        .then([&] {
            postKey(win::windowOf(grid), VK_DOWN);
            postKey(win::windowOf(grid), VK_RETURN);
        })
        .waitUntil([&] { return contains(seen.gridKeys, VK_RETURN); })
        .then([&] {
            openAfterEnter = IsWindowVisible(d.handle()) != FALSE;
            rowAfterDown = win::getData(grid, win::SBrowseData::nAt).asInt64();
            postKey(win::windowOf(grid), VK_TAB);
        })
        .waitUntil([&] { return GetFocus() != win::windowOf(grid); })
        .then([&] {
            focusLeftGrid = GetFocus() == d.itemHandle(kDefault);
            SetFocus(win::windowOf(grid));
            postKey(win::windowOf(grid), VK_ESCAPE);
        });
    int code = 0;
    script.run([&] { code = d.runModal(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(seen.defaultClicks, 0);   // Enter was the grid's, not the default button's
    EXPECT_EQ(rowAfterDown, 2);
    EXPECT_TRUE(contains(seen.gridKeys, VK_TAB));
    EXPECT_TRUE(focusLeftGrid);
    EXPECT_FALSE(contains(seen.gridKeys, VK_ESCAPE));
    EXPECT_EQ(code, 2);
}

TEST(GridDialogKeys, EnterReachesTheGridOfAModelessDialogOnTheMainLoop) {
    Value main = rt::send(rt::runtime().call("TWINDOW"), "New",
                          {Value::integer(1), Value::integer(1), Value::integer(20), Value::integer(60), Value::string("Principal")});
    kit::Dialog d = kit::Dialog::inMemory("Rejilla sin modo", 420, 170);
    Value grid;
    Seen seen;
    build(d, grid, seen);
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(main)) != 0; })
        .then([&] { d.openModeless(); })
        .waitUntil([&] { return grid.isObject() && win::windowOf(grid) && IsWindowVisible(d.handle()); })
        .then([&] {
            SetFocus(win::windowOf(grid));
            postKey(win::windowOf(grid), VK_RETURN);
        })
        .waitUntil([&] { return contains(seen.gridKeys, VK_RETURN); })
        .then([&] {
            d.close();
            rt::send(main, "End");
        });
    script.run([&] { rt::send(main, "Activate"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(seen.defaultClicks, 0);
}

}  // namespace griddialogkeys_test

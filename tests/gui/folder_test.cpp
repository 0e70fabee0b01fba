// Tab folders in a dialog built in memory: a click on a tab hides the current page and shows
// and focuses the new one with bChange(new, previous); a disabled tab beeps and the strip
// stays; positions beyond the pages select nothing; hot keys; SYSWAIT runs pending messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "runtime/library.h"
#include "source/base/objdata.h"
#include "source/controls/tfolderdata.h"
#include "source/core/tcontroldata.h"
#include "tests/gui/controltests.h"

namespace folder_test {

using namespace controltest;
using guitest::clickTab;
using guitest::GuiScript;

// Controls are built through the runtime's own constructors and then driven with window messages
// or method calls. In the dialog test a GuiScript works step by step while runModal holds the
// dialog open; its steps store what they see in local variables, which are checked after the
// dialog has closed. The beep counter is shared between recordBeep and that test, which sets it to
// zero before use. The remaining tests need no script, because they call the methods or send the
// messages directly.
int beeps = 0;
// Takes the place of MSGBEEP, so a beep can be counted.
Value recordBeep(rt::Frame&) {
    ++beeps;
    return Value();
}

// Each pair gives an argument position and its value; the positions not listed among the 16 are
// left to make. The owner is fifth and the prompts are third.
Value newFolder(const Value& owner, Value prompts) {
    return make("TFOLDER", "New", 16,
                {{1, num(5)}, {2, num(5)}, {3, std::move(prompts)}, {5, owner}, {9, yes()}, {11, num(320)}, {12, num(200)}});
}

// n counts from 1 like nOption, so page 2 is items[1]. There is no range check: n must lie between
// 1 and the number of pages.
Value page(const Value& folder, int n) { return win::getData(folder, win::FolderData::aDialogs).arr()->items[static_cast<size_t>(n - 1)]; }

// The focus may rest on a control inside the page, so descendants count too.
bool focusIn(HWND h) { return GetFocus() == h || IsChild(h, GetFocus()); }

TEST(Folder, ATabClickChangesThePageAndADisabledTabOnlyBeeps) {
    // Static, so the table outlives the call that registers it.
    static constexpr rt::NamedFunction kRecorder[] = {{"MSGBEEP", recordBeep}};
    rt::defineApplication(kRecorder);
    beeps = 0;
    Value dlg = newDialog(340, 220);
    Value folder = newFolder(dlg, Value::array({text("&Uno"), text("&Dos"), text("&Tres")}));
    std::vector<std::vector<int64_t>> changes;
    // The block captures changes by reference, so that vector must outlive the modal run. Each
    // entry is {new, previous}.
    win::setData(folder, win::ControlData::bChange, rt::nativeBlock([&](rt::Frame& f) {
        changes.push_back({f.arg(1).asInt64(), f.arg(2).asInt64()});
        return Value();
    }));
    // Index 2 is the third page, disabled before the dialog is shown.
    win::getData(folder, win::FolderData::aEnable).arr()->items[2] = Value::logical(false);
    HWND tab = nullptr;
    bool firstShown = false, movedToSecond = false, stayedOnSecond = false;
    // Counts polls across two waits: the first ends on poll 6, the second goes on to poll 16. They
    // give late messages time to arrive before the state is read.
    int ticks = 0;
    GuiScript script;
    script.waitUntil([&] { return (tab = win::windowOf(folder)) != nullptr && IsWindowVisible(win::windowOf(dlg)); })
        .then([&] {
            firstShown = IsWindowVisible(win::windowOf(page(folder, 1))) && !IsWindowVisible(win::windowOf(page(folder, 2)));
            clickTab(tab, 1);
        })
        .waitUntil([&] { return win::getData(folder, win::FolderData::nOption).asInt64() == 2; })
        .waitUntil([&] { return ++ticks > 5; })
        .then([&] {
            // clickTab counts tabs from 0 and nOption from 1, so the click on tab 1 has selected
            // page 2.
            HWND second = win::windowOf(page(folder, 2));
            movedToSecond = IsWindowVisible(second) && !IsWindowVisible(win::windowOf(page(folder, 1))) && focusIn(second);
            clickTab(tab, 2);
        })
        .waitUntil([&] { return beeps > 0; })
        .waitUntil([&] { return ++ticks > 15; })
        .then([&] {
            // TCM_GETCURSEL also counts from 0, so 1 here and an nOption of 2 mean the same page.
            stayedOnSecond = SendMessageW(tab, TCM_GETCURSEL, 0, 0) == 1 &&
                             win::getData(folder, win::FolderData::nOption).asInt64() == 2 &&
                             IsWindowVisible(win::windowOf(page(folder, 2))) && !IsWindowVisible(win::windowOf(page(folder, 3)));
            // With three pages, position 9 is out of range: the option stays 2 and bChange does
            // not run, as the two recorded changes confirm.
            rt::send(folder, "SetOption", {num(9)});
            stayedOnSecond = stayedOnSecond && win::getData(folder, win::FolderData::nOption).asInt64() == 2;
            rt::send(folder, "AddItem", {text("&Cuatro")});
            // Ending the dialog is what lets runModal return.
            rt::send(dlg, "End", {num(1)});
        });
    runModal(dlg, script);
    // Checked first, since a script that gave up leaves the flags below at false.
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(firstShown);
    EXPECT_TRUE(movedToSecond);
    EXPECT_EQ(changes, (std::vector<std::vector<int64_t>>{{2, 1}, {4, 2}}));   // the tab click, then the added page
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(stayedOnSecond);
    EXPECT_EQ(win::getData(folder, win::FolderData::nOption).asInt64(), 4);   // the added page became current
}

TEST(Folder, HotKeysFindAnotherEnabledPage) {
    Value folder = newFolder(newDialog(340, 220), Value::array({text("Datos &Generales"), text("Datos &Laborales")}));
    // The first page is current. 'l' finds "&Laborales" whatever its case, 'g' belongs to the
    // current page and gives 0, and 'x' matches no page.
    EXPECT_EQ(rt::send(folder, "GetHotPos", {num('l')}).asInt64(), 2);
    EXPECT_EQ(rt::send(folder, "GetHotPos", {num('g')}).asInt64(), 0);
    EXPECT_EQ(rt::send(folder, "GetHotPos", {num('x')}).asInt64(), 0);
}

TEST(SysWait, RunsPendingMessagesForTheTimeGiven) {
    HWND h = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Posted, not sent: the close waits in the queue until SYSWAIT runs messages, and its default
    // handling destroys the window.
    PostMessageW(h, WM_CLOSE, 0, 0);
    ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(rt::runtime().call("SYSWAIT", {Value::number(0.5, 1)}).isNil());
    // The tick count moves in steps of several milliseconds, so 450 leaves room below the 500
    // asked for.
    EXPECT_GE(GetTickCount64() - start, 450u);
    EXPECT_FALSE(IsWindow(h));
}

TEST(ScrollBar, MovesWithinItsRangeAndTellsItsBlocks) {
    Value w = make("TWINDOW", "New", 21, {{3, num(299)}, {4, num(399)}, {5, text("Barras")}, {21, yes()}});
    // A window's own vertical bar, made with no arguments: range 1..2, position 1.
    Value own = make("TSCROLLBAR", "WinNew", 15, {{5, w}});
    int lo = 0, hi = 0;
    GetScrollRange(win::windowOf(w), SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(rt::send(own, "GetPos").asInt64(), 1);
    int ups = 0;
    // A bar from 0 to 10 with a page of 4, whose block counts its calls in ups.
    Value bar = make("TSCROLLBAR", "New", 22,
                     {{1, num(10)}, {2, num(10)}, {3, num(0)}, {4, num(10)}, {5, num(4)}, {7, w}, {10, counting(ups)}, {15, yes()}});
    HWND barWindow = win::windowOf(bar);
    ASSERT_NE(barWindow, nullptr);
    SendMessageW(barWindow, 2049, 0, 0);   // up at the minimum: the thumb stays, the block runs
    EXPECT_EQ(rt::send(bar, "GetPos").asInt64(), 0);
    EXPECT_EQ(ups, 1);
    // From 0 a page down lands on 4, and GoBottom then goes to the maximum, 10.
    rt::send(bar, "PageDown");
    EXPECT_EQ(rt::send(bar, "GetPos").asInt64(), 4);
    rt::send(bar, "GoBottom");
    EXPECT_EQ(rt::send(bar, "GetPos").asInt64(), 10);
    EXPECT_EQ(SendMessageW(barWindow, 2062, 5, 0), 0);   // thumb tracking without a block
    EXPECT_EQ(rt::send(bar, "GetPos").asInt64(), 10);
    Value range = rt::send(bar, "GetRange");
    EXPECT_EQ(range.arr()->items[1].asInt64(), 10);
    // Destroying the parent destroys the separate bar with it.
    DestroyWindow(win::windowOf(w));
}

}  // namespace folder_test

// The extended browse's cell editors by edit type (date and time pickers, list, button,
// field with an ellipsis button), its backgrounds, its right button and column menu, its tool
// tips, fitting its size, and XBROWSE's search row; keys and clicks posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <map>

#include "source/base/restrack.h"
#include "source/winapi/gdi.h"
#include "tests/gui/bmpfile.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/trackerkinds.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_editors_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

// n counts from 1, as the browse numbers its columns, and becomes a zero-based index: column 3 is
// items[2]. An n of 0 would wrap to a huge index, and there is no range check.
Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }
int64_t num64(const Value& o, const char* name) { return send(o, name).asInt64(); }

// A shown window with an extended browse over `rows` at 0,0, 500 x 300.
struct ArrayBrowse {
    Value window, brw, rows;
    // The order counts: the browse needs its window first, then its rectangle and its data source,
    // and CreateFromCode comes last to make the control from them. The rectangle is passed as top,
    // left, bottom, right with inclusive edges, so 299 and 499 mean 300 high and 500 wide.
    explicit ArrayBrowse(Value data) : rows(std::move(data)) {
        window = picturetest::newShownWindow("Celdas");
        MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 0, 0, 299, 499);
        call("XBRWSETDATASOURCE", {brw, rows});
        send(brw, "CreateFromCode");
        // The tests check that focus comes back to the browse after an edit, so it starts there;
        // pump then empties the queue before a test posts its own messages.
        SetFocus(hwnd(brw));
        pump();
    }
    // Runs also when an ASSERT leaves a test early, so a failed test does not leave its window
    // open for the next one.
    ~ArrayBrowse() { send(window, "End"); }
    // Row and column count from 1. It reads the array that was handed to the browse, so an edit
    // shows up here only when it was written into the data, not merely drawn.
    Value cell(int row, int col) const { return rows.arr()->items[static_cast<size_t>(row - 1)].arr()->items[static_cast<size_t>(col - 1)]; }
};

// Columns 1, 2 and 3 hold a date, a time text and a number; the tests put the edit type that suits
// the value on the matching column. The numbers equal the row numbers.
Value datesAndTimes() {
    Value a = Value::array();
    a.arr()->items.push_back(Value::array({call("STOD", {text("20240305")}), text("10:20:30"), num(1)}));
    a.arr()->items.push_back(Value::array({call("STOD", {text("20240306")}), text("11:00:00"), num(2)}));
    return a;
}

// Gives the focused window when its class matches, ignoring case, and null when nothing has focus
// or the class differs. GetFocus sees only windows of the calling thread, which is enough because
// the tests pump messages on the thread that owns the browse.
HWND focusedClass(const wchar_t* cls) {
    HWND f = GetFocus();
    wchar_t name[64] = {};
    if (f) GetClassNameW(f, name, 64);
    return f && lstrcmpiW(name, cls) == 0 ? f : nullptr;
}

// Enter opens the editor of the selected cell (a child of the browse, open once Enter has
// returned); `keys` go to it.
bool editWithKeys(const Value& brw, const wchar_t* editorClass, std::vector<UINT> keys) {
    PostMessageW(hwnd(brw), WM_CHAR, VK_RETURN, 0);
    pump();
    HWND editor = focusedClass(editorClass);
    // A window of the right class outside the browse counts as a failure too, and no keys are sent
    // to it.
    if (!editor || !IsChild(hwnd(brw), editor)) return false;
    for (UINT k : keys) {
        // Focus is asked for again before each key, because an earlier key may have moved it; a
        // handle kept from before the loop could be stale by then.
        guitest::postKey(GetFocus(), k);
        pump();
    }
    return true;
}

TEST(XBrowseEditors, TheDatePickerStepsTheDayAndEnterWritesIt) {
    ArrayBrowse b(datesAndTimes());
    send(column(b.brw, 1), "_nEditType", {num(6)});
    ASSERT_TRUE(editWithKeys(b.brw, L"SysDateTimePick32", {VK_RIGHT, VK_UP, VK_RETURN}));
    const std::string written = call("DTOS", {b.cell(1, 1)}).str();
    // Right moves to another field of the picker, and which one that is depends on the system's
    // date format. Up may therefore have stepped the day (20240306), the month (20240405) or the
    // year (20250305), and all three pass.
    EXPECT_TRUE(written == "20240306" || written == "20240405" || written == "20250305") << written;
    EXPECT_NE(written, "20240305") << "one field of the date stepped up";
    EXPECT_EQ(GetFocus(), hwnd(b.brw));
    // Esc leaves the cell as it was.
    ASSERT_TRUE(editWithKeys(b.brw, L"SysDateTimePick32", {VK_UP, VK_ESCAPE}));
    // The comparison is with the date from the first edit, not with 20240305, since that edit has
    // already changed the cell.
    EXPECT_EQ(call("DTOS", {b.cell(1, 1)}).str(), written);
}

TEST(XBrowseEditors, TheTimePickerWritesItsTimeText) {
    ArrayBrowse b(datesAndTimes());
    send(column(b.brw, 2), "_nEditType", {num(7)});
    // Enter edits the selected cell, so the column under test has to be selected first; the date
    // test can skip this because it edits column 1.
    send(b.brw, "SelectCol", {num(2)});
    ASSERT_TRUE(editWithKeys(b.brw, L"SysDateTimePick32", {VK_UP, VK_RETURN}));
    const std::string written = b.cell(1, 2).str();
    // The length is asserted before written[2] is read. Which part of the time Up steps is left
    // open: the text has to differ and keep the eight characters of hh:mm:ss.
    ASSERT_EQ(written.size(), 8u) << written;
    EXPECT_NE(written, "10:20:30");
    EXPECT_EQ(written[2], ':');
}

TEST(XBrowseEditors, AListWithoutItsTextsSaysSoAndOpensNothing) {
    ArrayBrowse b(datesAndTimes());
    send(column(b.brw, 3), "_nEditType", {num(2)});
    send(b.brw, "SelectCol", {num(3)});
    std::string said;
    bool editorSeen = false;
    guitest::GuiScript script;
    // The message box runs its own message loop inside the pump below, so that pump cannot return
    // until something closes the box. The script does so from within that loop: it waits for the
    // box, reads it and posts Enter.
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Lumtrax: Class TXBrwColumn") != nullptr; }).then([&] {
        HWND box = guitest::findWindow(L"#32770", "Lumtrax: Class TXBrwColumn");
        // The loop ends when findChild runs out of static controls. Those without text are
        // skipped, so an icon does not overwrite the message.
        for (int i = 0; HWND st = guitest::findChild(box, L"Static", i); ++i)
            if (!guitest::textOf(st).empty()) said = guitest::textOf(st);
        editorSeen = focusedClass(L"ComboBox") != nullptr;
        guitest::postKey(box, VK_RETURN);
    });
    script.run([&] {
        PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
        pump();
    });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(said, "oCol:aEditListTxt not defined");
    EXPECT_FALSE(editorSeen);
    EXPECT_EQ(b.cell(1, 3).asInt64(), 1);
}

TEST(XBrowseEditors, AListWritesTheBoundValueOfTheChosenText) {
    ArrayBrowse b(datesAndTimes());
    const Value col = column(b.brw, 3);
    send(col, "_nEditType", {num(2)});
    send(col, "_aEditListTxt", {Value::array({text("Uno"), text("Dos"), text("Tres")})});
    send(col, "_aEditListBound", {Value::array({num(1), num(2), num(3)})});
    // The block gets the column, the new value and the key that ended the edit. It stores the
    // value itself by sending Value to the column, except after Esc.
    send(col, "_bOnPostEdit", {rt::nativeBlock([](rt::Frame& f) {
             if (f.arg(3).asInt64() != VK_ESCAPE) send(f.arg(1), "Value", {f.arg(2)});
             return Value();
         })});
    send(b.brw, "SelectCol", {num(3)});
    // The cell holds 1, which is bound to "Uno"; two steps down pass "Dos" and reach "Tres", whose
    // bound value 3 is what gets written.
    ASSERT_TRUE(editWithKeys(b.brw, L"ComboBox", {VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_EQ(b.cell(1, 3).asInt64(), 3) << "\"Tres\" stands for 3";
}

TEST(XBrowseEditors, TheButtonAndTheEllipsisTakeTheirBlocksValue) {
    ArrayBrowse b(datesAndTimes());
    const Value col = column(b.brw, 3);
    std::vector<Value> blockArgs;
    send(col, "_bEditBlock", {rt::nativeBlock([&](rt::Frame& f) {
             // Copies all the arguments of the call, so the test can check their count as well as
             // their values.
             blockArgs.assign(f.slots, f.slots + f.count());
             return num(77);
         })});
    send(col, "_nEditType", {num(3)});
    send(b.brw, "SelectCol", {num(3)});
    PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
    pump();
    EXPECT_EQ(b.cell(1, 3).asInt64(), 77);
    ASSERT_EQ(blockArgs.size(), 3u);
    // aCellCoor returns top, left, bottom, right, so items[2] is the bottom and items[1] the left
    // edge. The block receives them in the order bottom, left, column.
    const Value coor = send(b.brw, "aCellCoor", {num(1), num(3)});
    EXPECT_EQ(blockArgs[0].asInt64(), coor.arr()->items[2].asInt64()) << "the row's bottom";
    EXPECT_EQ(blockArgs[1].asInt64(), coor.arr()->items[1].asInt64()) << "the column's left";
    EXPECT_TRUE(blockArgs[2].identical(col));

    // Edit type 5: the field with an ellipsis button beside it.
    send(col, "_nEditType", {num(5)});
    // A new value, 55, tells this edit apart from the button's 77, which is still in the cell.
    send(col, "_bEditBlock", {rt::nativeBlock([](rt::Frame&) { return num(55); })});
    send(b.brw, "GoTop");
    PostMessageW(hwnd(b.brw), WM_CHAR, VK_RETURN, 0);
    pump();
    HWND field = GetFocus();
    ASSERT_TRUE(field && IsChild(hwnd(b.brw), field)) << "the field is in the browse";
    // The button is looked up as a child of the field itself, not as its neighbour in the browse.
    HWND ellipsis = guitest::findChild(field, L"Button");
    ASSERT_NE(ellipsis, nullptr);
    EXPECT_EQ(guitest::textOf(ellipsis), "...");
    // One click has to do the whole edit: run the block, write its value, destroy the field and
    // give focus back to the browse.
    guitest::clickButton(ellipsis);
    pump();
    EXPECT_EQ(b.cell(1, 3).asInt64(), 55);
    EXPECT_FALSE(IsWindow(field));
    EXPECT_EQ(GetFocus(), hwnd(b.brw));
}

// Counts of tracked resources by kind, taken before and after a piece of work so that two maps can
// be compared for leaks.
std::map<std::string, int> trackedKinds() { return guitest::trackedKinds(guitest::trackerReport()); }

// A pixel of the browse's client area, read from the screen.
COLORREF screenPixel(const Value& brw, int x, int y) {
    guitest::saveScreenshot(hwnd(brw), "xbrowse-back.bmp");
    std::ifstream in("xbrowse-back.bmp", std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RECT w{};
    GetWindowRect(hwnd(brw), &w);
    POINT origin{0, 0};
    ClientToScreen(hwnd(brw), &origin);
    // The picture starts at the window's corner, while x and y count from the client area. The
    // distance between the two origins is added: with a border 2 pixels wide, client x 200 is
    // picture x 202.
    return guitest::bmpPixel(file, origin.x - w.left + x, origin.y - w.top + y);
}

TEST(XBrowseBackground, AGradientShowsUnderTheRowsAndTwentyBackgroundsGiveBackWhatTheyTake) {
    ArrayBrowse b(datesAndTimes());
    // One gradient step: the share of the height it fills (1 for all of it), the colour it starts
    // from and the colour it ends with.
    const Value redToBlue = Value::array({Value::array({num(1), num(RGB(255, 0, 0)), num(RGB(0, 0, 255))})});
    send(b.brw, "SetBackground", {redToBlue});
    pump();
    RECT c{};
    GetClientRect(hwnd(b.brw), &c);
    const int64_t header = num64(b.brw, "nHeaderHeight"), row = num64(b.brw, "nRowHeight");
    // Just below the two data rows, where no cell text can cover the background. The checks
    // compare red with blue instead of exact colours, since a few pixels into the gradient the
    // colours are already mixed.
    const COLORREF top = screenPixel(b.brw, 200, static_cast<int>(header + 2 * row + 4));
    const COLORREF bottom = screenPixel(b.brw, 200, c.bottom - 3);
    EXPECT_GT(GetRValue(top), GetBValue(top)) << "red at the top of the data area";
    EXPECT_GT(GetBValue(bottom), GetRValue(bottom)) << "blue at its bottom";
    // An unhighlighted cell shows the background too.
    const COLORREF cell = screenPixel(b.brw, static_cast<int>(send(b.brw, "aCellCoor", {num(2), num(1)}).arr()->items[3].asInt64() - 3),
                                      static_cast<int>(header + row + 2));
    EXPECT_NE(cell, GetSysColor(COLOR_WINDOW));

    Value bitmap;
    {
        // The inner block releases the screen context before the live counts are taken; held any
        // longer, it would be part of the baseline.
        win::gdi::WindowContext screen(nullptr);
        bitmap = call("CREATECOMPATIBLEBITMAP", {Value::handle(reinterpret_cast<uint64_t>(static_cast<HDC>(screen))), num(8), num(8)});
    }
    // The baseline is taken with the gradient set and the bitmap made. The loop ends at i = 19
    // with no background, so the gradient is set once more afterwards to compare like with like.
    const auto tracked = trackedKinds();
    const win::gdi::LiveCounts live = win::gdi::liveCounts();
    for (int i = 0; i < 20; ++i) {
        // Four kinds of call take turns: a gradient with its flag on at 0, 8 and 16 and off at 4
        // and 12; the bitmap with modes 1, 2, 0, 1, 2; an empty background with a mode; and no
        // arguments at all.
        if (i % 4 == 0) send(b.brw, "SetBackground", {redToBlue, yes(i % 8 == 0)});
        else if (i % 4 == 1) send(b.brw, "SetBackground", {bitmap, num(i % 3)});
        else if (i % 4 == 2) send(b.brw, "SetBackground", {Value(), num(2)});
        else send(b.brw, "SetBackground");
        pump();
    }
    send(b.brw, "SetBackground", {redToBlue});
    pump();
    EXPECT_EQ(trackedKinds(), tracked);
    EXPECT_EQ(win::gdi::liveCounts().objects, live.objects);
    EXPECT_EQ(win::gdi::liveCounts().contexts, live.contexts);
    // The test made the bitmap, so the test deletes it, and not before the gradient has replaced
    // it as the background and the counts have been compared.
    call("DELETEOBJECT", {bitmap});
    send(b.brw, "SetBackground");
    EXPECT_FALSE(win::getData(b.brw, "lTransparent").asLogical());
}

TEST(XBrowseMouse, TheRightButtonOnAHeaderOpensTheColumnMenu) {
    ArrayBrowse b(datesAndTimes());
    const int64_t header = num64(b.brw, "nHeaderHeight");
    std::vector<UINT> states;
    guitest::GuiScript script;
    // #32768 is the system's class for popup menus. An open menu runs its own message loop inside
    // pump, so the script has to read it and close it from there.
    script.waitUntil([] { return guitest::findWindow(L"#32768") != nullptr; })
        .then([&] {
            HWND m = guitest::findWindow(L"#32768");
            HMENU menu = reinterpret_cast<HMENU>(SendMessageW(m, 0x01E1 /* MN_GETHMENU */, 0, 0));
            for (int i = 0; i < GetMenuItemCount(menu); ++i) states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
            // Down highlights the first item; Enter follows in a separate step, once the menu has
            // had the chance to handle Down.
            guitest::postKey(m, VK_DOWN);
        })
        .then([] { guitest::postKey(guitest::findWindow(L"#32768"), VK_RETURN); });
    script.run([&] {
        PostMessageW(hwnd(b.brw), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, header / 2));
        pump();
    });
    EXPECT_FALSE(script.timedOut());
    ASSERT_EQ(states.size(), 3u);
    for (UINT st : states) EXPECT_TRUE(st & MF_CHECKED) << "every column shown";
    EXPECT_TRUE(send(column(b.brw, 1), "lHide").asLogical()) << "the first item hides the first column";
    EXPECT_EQ(send(b.brw, "aDisplay").arr()->size(), 2u);

    // With one column left its item is not offered.
    send(column(b.brw, 2), "_lHide", {yes()});
    send(b.brw, "GetDisplayCols");
    // The script appends to states, so the three entries from the first menu have to go before the
    // count is checked again.
    states.clear();
    guitest::GuiScript last;
    last.waitUntil([] { return guitest::findWindow(L"#32768") != nullptr; }).then([&] {
        HWND m = guitest::findWindow(L"#32768");
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(m, 0x01E1, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
        guitest::postKey(m, VK_ESCAPE);
    });
    last.run([&] {
        PostMessageW(hwnd(b.brw), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, header / 2));
        pump();
    });
    // Hidden columns keep their items, so there are still three and states[2] belongs to column 3.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[2] & (MF_GRAYED | MF_DISABLED)) << "the only visible column";
    EXPECT_FALSE(states[0] & MF_CHECKED);
}

TEST(XBrowseMouse, TheRightButtonOnARowTakesItAndRunsTheColumnsBlock) {
    ArrayBrowse b(datesAndTimes());
    Value clicked;
    send(column(b.brw, 2), "_bRClickData", {rt::nativeBlock([&](rt::Frame& f) {
             clicked = f.arg(4);
             return Value();
         })});
    const Value coor = send(b.brw, "aCellCoor", {num(2), num(2)});
    PostMessageW(hwnd(b.brw), WM_RBUTTONDOWN, MK_RBUTTON,
                 MAKELPARAM(coor.arr()->items[1].asInt64() + 5, coor.arr()->items[0].asInt64() + 3));
    pump();
    EXPECT_EQ(send(b.brw, "nArrayAt").asInt64(), 2);
    EXPECT_EQ(send(b.brw, "nColSel").asInt64(), 2);
    EXPECT_TRUE(clicked.identical(column(b.brw, 2)));
}

TEST(XBrowseMouse, AHeadersToolTipShowsOncePerColumn) {
    ArrayBrowse b(datesAndTimes());
    send(column(b.brw, 2), "_cToolTip", {text("La hora")});
    const Value coor = send(b.brw, "aCellCoor", {num(1), num(2)});
    const int64_t header = num64(b.brw, "nHeaderHeight");
    PostMessageW(hwnd(b.brw), WM_MOUSEMOVE, 0, MAKELPARAM(coor.arr()->items[1].asInt64() + 5, header / 2));
    pump();
    EXPECT_EQ(send(b.brw, "nToolTipCol").asInt64(), 2);
    EXPECT_EQ(win::getData(b.brw, "cToolTip").str(), "La hora");
    PostMessageW(hwnd(b.brw), WM_MOUSEMOVE, 0, MAKELPARAM(40, header / 2));   // a column without a tip
    pump();
    // Zero means that no column's tip is showing. Without this reset, coming back to column 2
    // would look as if its tip were still up.
    EXPECT_EQ(send(b.brw, "nToolTipCol").asInt64(), 0);
}

TEST(XBrowseGeometry, BrwFitSizeTakesTheColumnsAndAtLeastThreeRows) {
    ArrayBrowse b(datesAndTimes());
    const Value wanted = send(b.brw, "BrwFitSize");
    ASSERT_TRUE(wanted.isArray());
    RECT c{};
    GetClientRect(hwnd(b.brw), &c);
    // The expected width is built the way the browse should build it: a fixed 26, then the width
    // of each displayed column plus 2. aDisplay holds column numbers, so column() turns them into
    // objects.
    int64_t width = 25 + 1;
    for (const Value& i : send(b.brw, "aDisplay").arr()->items) width += send(column(b.brw, static_cast<int>(i.asInt64())), "nWidth").asInt64() + 2;
    EXPECT_EQ(c.right, width);
    EXPECT_EQ(c.bottom, 3 * num64(b.brw, "nRowHeight") + num64(b.brw, "nHeaderHeight") + 1) << "two rows, three shown";
    EXPECT_EQ(wanted.arr()->items[0].asInt64(), c.right);
}

TEST(XBrowseDialog, ASortedBrowseHasASearchRowThatShowsTheSeekText) {
    Value rows = Value::array();
    for (const char* n : {"Eva", "Ana", "Luis", "Bea", "Juan"}) rows.arr()->items.push_back(Value::array({text(n), num(1)}));
    std::string label, wildText, seekShown;
    int64_t at = 0;
    bool wildAfter = false;
    int browseWidth = 0;
    guitest::GuiScript script;
    HWND d = nullptr, browse = nullptr;
    script.waitUntil([&] { return (d = guitest::findWindow(L"#32770", "Nombres")) != nullptr; })
        .then([&] {
            for (int i = 0; HWND st = guitest::findChild(d, L"Static", i); ++i)
                if (guitest::textOf(st) == "Search For :") label = guitest::textOf(st);
            for (int i = 0; HWND bt = guitest::findChild(d, L"Button", i); ++i)
                if (guitest::textOf(bt) == "WildSeek") wildText = guitest::textOf(bt);
            // The browse is found by asking for the object behind each child window and comparing
            // its class name, so the test does not depend on the window class or the order of the
            // controls.
            for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                Value obj = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(c))});
                if (obj.isObject() && rt::upperName(rt::className(obj)) == "TXBROWSE") browse = c;
            }
            RECT r{};
            GetWindowRect(browse, &r);
            browseWidth = r.right - r.left;
            PostMessageW(browse, WM_CHAR, 'l', 0);
        })
        .then([&] {
            Value obj = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(browse))});
            at = send(obj, "nArrayAt").asInt64();
            for (int i = 0; HWND st = guitest::findChild(d, L"Static", i); ++i)
                if (guitest::textOf(st) == "l" || guitest::textOf(st) == "L") seekShown = guitest::textOf(st);
            for (int i = 0; HWND bt = guitest::findChild(d, L"Button", i); ++i)
                if (guitest::textOf(bt) == "WildSeek") guitest::clickButton(bt);
        })
        .then([&] {
            Value obj = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(browse))});
            wildAfter = send(obj, "lSeekWild").asLogical();
            // XBROWSE does not return while its dialog is open, so closing it here is what lets
            // script.run finish. Everything the checks need has been copied into locals by then.
            PostMessageW(d, WM_CLOSE, 0, 0);
        });
    script.run([&] { call("XBROWSE", {rows, text("Nombres"), yes()}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(label, "Search For :");
    EXPECT_EQ(wildText, "WildSeek");
    EXPECT_GE(browseWidth, 300) << "the browse fits its contents, at least 300 wide";
    // The position is looked up in the rows instead of being compared with a fixed number, so the
    // check is about the name found. A position of 0, meaning the script never got that far, would
    // index out of range.
    EXPECT_EQ(rows.arr()->items[static_cast<size_t>(at - 1)].arr()->items[0].str(), "Luis");
    EXPECT_FALSE(seekShown.empty()) << "the seek text shows";
    EXPECT_TRUE(wildAfter);
}

}  // namespace xbrowse_editors_test

namespace xbrowse_editors_test {

// A text colour over a cell's pixels: black over a dark background becomes white; over a light
// one it stays; white over a dark one stays.
TEST(XBrowseBackground, ContrastColourOverDarkAndLightCells) {
    struct Case {
        COLORREF back, text, expected;
    };
    const Case cases[] = {{RGB(20, 20, 60), 0, RGB(255, 255, 255)},
                          {RGB(240, 240, 230), 0, 0},
                          {RGB(20, 20, 60), RGB(255, 255, 255), RGB(255, 255, 255)},
                          {RGB(240, 240, 230), RGB(250, 250, 250), 0}};
    // Locals are destroyed in reverse order, so the selection ends before the bitmap and the
    // memory context go; a bitmap should not be deleted while it is selected into a context.
    win::gdi::WindowContext screen(nullptr);
    win::gdi::DeviceContext mem = win::gdi::DeviceContext::compatibleWith(screen);
    win::gdi::Bitmap bitmap(CreateCompatibleBitmap(screen, 120, 20));
    win::gdi::Selection keep(mem, bitmap);
    for (const Case& c : cases) {
        win::gdi::Brush fill(CreateSolidBrush(c.back));
        RECT all{0, 0, 120, 20};
        FillRect(mem, &all, fill);
        // The area examined, 100 by 20 from the corner, lies inside the 120 by 20 bitmap, so each
        // pixel in it has the case's back colour. The last case covers near-white text on a light
        // cell, which has to turn black.
        const Value got = call("CONTRASTCOLOR", {Value::handle(reinterpret_cast<uint64_t>(static_cast<HDC>(mem))), num(0), num(0), num(100),
                                                 num(20), num(static_cast<int64_t>(c.text))});
        EXPECT_EQ(got.asInt64(), static_cast<int64_t>(c.expected)) << std::hex << c.back << " " << c.text;
    }
}

}  // namespace xbrowse_editors_test

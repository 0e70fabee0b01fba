// TSBrowse's columns, arrays, text files and deletion; TSColumn's defaults and save string;
// TSBScrlBar and the grid's message table.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>

#include "runtime/lib/uitext.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"

namespace sbrowsecols_test {

using namespace gridtest;
// data() itself: the table tools' namespace data, read by an earlier file of a batch, makes it ambiguous.
using gridtest::data;


// Passes the arguments by position. The tests below fill slot 0 (heading), slot 4 (alignments) and
// slot 5 (width), and leave the rest NIL.
Value newColumn(const std::vector<Value>& args) { return sendArgs(call("TSCOLUMN"), "New", args); }

// A grid (New, in pixels) of the given size in a shown window.
Value gridIn(Value& window, int width, int height) {
    // The window is handed back through the parameter, and the caller must end it. In "Value
    // window, grid = gridIn(window, ...)" the window is already constructed when the call runs,
    // because declarators are initialised from left to right.
    window = picturetest::newShownWindow("Rejilla");
    std::vector<Value> args(29);
    args[2] = num(width);
    args[3] = num(height);
    args[7] = window;
    // This alias stands in place of a work area; the rows come later through SetArray.
    args[19] = text("ARRAY");
    args[20] = yes();
    return sendArgs(call("TSBROWSE"), "New", args);
}

Value rowsOf(int n) {
    std::vector<Value> rows;
    // Rows count from 1: rowsOf(2) gives {"fila 1", 1} and {"fila 2", 2}.
    for (int i = 1; i <= n; ++i) rows.push_back(Value::array({text("fila " + std::to_string(i)), num(i)}));
    return Value::array(rows);
}

TEST(SBrowseColumns, PanEndShowsTheLastColumnsThatFit) {
    Value window, grid = gridIn(window, 400, 200);
    send(grid, "SetArray", {rowsOf(50)});
    for (int i = 1; i <= 10; ++i) {
        std::vector<Value> a(26);
        a[0] = text("C" + std::to_string(i));
        // Ten columns of 80 pixels need 800, twice the width of the grid, so panning has something
        // to do.
        a[5] = num(80);
        send(grid, "AddColumn", {newColumn(a)});
    }
    ASSERT_EQ(send(grid, "nColCount").asInt64(), 10);
    send(grid, "PanEnd");
    // Columns 7 to 10 take 320 pixels. A fifth would need the full 400, more than the grid can
    // give its columns.
    EXPECT_EQ(data(grid, "nColPos"), 7);
    // nCell counts over all the columns, not over the visible ones, so the last is 10 and not 4.
    EXPECT_EQ(data(grid, "nCell"), 10);
    send(grid, "PanHome");
    EXPECT_EQ(data(grid, "nColPos"), 1);
    win::setData(grid, "lCellBrw", yes(false));
    // PanHome has gone back to the start, so the cell is set to 5 by hand to make the return to 1
    // visible.
    win::setData(grid, "nCell", num(5));
    send(grid, "GoLeft");   // row mode: straight back to the first column
    EXPECT_EQ(data(grid, "nCell"), 1);
    EXPECT_FALSE(send(grid, "HiliteCell", {num(3)}).asLogical());   // no cell mode, no x: nothing
    send(window, "End");
}

TEST(SBrowseColumns, TheOrderMarkerStaysOnItsColumn) {
    Value window, grid = gridIn(window, 400, 200);
    send(grid, "SetArray", {rowsOf(5)});
    // The column objects are kept so that the marker can be checked by identity: a position alone
    // would not show which column it points to.
    std::vector<Value> cols;
    for (int i = 1; i <= 5; ++i) {
        std::vector<Value> a(26);
        a[0] = text("C" + std::to_string(i));
        a[5] = num(60);
        cols.push_back(newColumn(a));
        send(grid, "AddColumn", {cols.back()});
    }
    // nColOrder is read afresh on each call, so this follows the marker through every change
    // below.
    auto orderColumn = [&] { return send(grid, "GetColumn", {num(data(grid, "nColOrder"))}); };
    win::setData(grid, "nColOrder", num(3));
    // C3 and C5 trade places, so the marker has to go from 3 to 5.
    send(grid, "Exchange", {num(3), num(5)});
    EXPECT_TRUE(orderColumn().identical(cols[2]));
    // Columns are shuffled to the left of the marked one, which stays last.
    send(grid, "MoveColumn", {num(1), num(4)});
    EXPECT_TRUE(orderColumn().identical(cols[2]));
    // Now the marked column itself moves, from the last place to the first, and the marker goes
    // from 5 to 1.
    send(grid, "MoveColumn", {num(5), num(1)});
    EXPECT_TRUE(orderColumn().identical(cols[2]));
    // Deleting to the right of the marker leaves it at 1. Putting the removed column back at place
    // 1 then pushes it to 2.
    Value removed = send(grid, "DelColumn", {num(2)});
    EXPECT_TRUE(orderColumn().identical(cols[2]));
    send(grid, "InsColumn", {num(1), removed});
    EXPECT_TRUE(orderColumn().identical(cols[2]));
    send(grid, "DelColumn", {num(data(grid, "nColOrder"))});   // the order column itself: no order left
    EXPECT_EQ(data(grid, "nColOrder"), 0);
    // Four columns remain after the order column has gone. Three deletions leave one, and the next
    // is refused with NIL.
    for (int i = 0; i < 3; ++i) send(grid, "DelColumn", {num(1)});
    EXPECT_TRUE(send(grid, "DelColumn", {num(1)}).isNil());   // the last one stays
    EXPECT_EQ(send(grid, "nColCount").asInt64(), 1);
    send(window, "End");
}

// Right-clicks the header over x and, once the menu shows, runs `act` with its window and menu.
void headerMenu(const Value& grid, int x, const std::function<void(HWND, HMENU)>& act) {
    guitest::GuiScript script;
    // #32768 is the system's window class for popup menus.
    script.waitUntil([] { return guitest::findWindow(L"#32768") != nullptr; }).then([&] {
        HWND m = guitest::findWindow(L"#32768");
        // The menu's window is not the menu: its handle has to be asked for before item states can
        // be read.
        act(m, reinterpret_cast<HMENU>(SendMessageW(m, 0x01E1 /* MN_GETHMENU */, 0, 0)));
    });
    // The menu runs its own message loop inside this call, which comes back only when the menu
    // closes. So `act` must close it, by choosing a line or with Escape.
    script.run([&] { SendMessageW(hwnd(grid), WM_RBUTTONDOWN, 0, MAKELPARAM(x, 2)); });
    // If no menu showed, `act` never ran, and without this check the caller's values would merely
    // look unchanged.
    EXPECT_FALSE(script.timedOut());
}
// Posted so that the menu's own loop picks it up. Choosing by mnemonic does not depend on where
// the line stands in the menu.
void choose(HWND menu, char mnemonic) { PostMessageW(menu, WM_CHAR, static_cast<WPARAM>(mnemonic), 0); }
// "&Pegar Columna": the fifth line (undo, separator, copy, cut, paste).
bool pasteEnabled(HMENU m) { return !(GetMenuState(m, 4, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)); }

TEST(SBrowseColumns, HeaderMenuCutsUndoesAndPastesColumns) {
    Value window, grid = gridIn(window, 400, 200);
    send(grid, "SetArray", {rowsOf(5)});
    std::vector<Value> cols;
    for (int i = 1; i <= 4; ++i) {
        std::vector<Value> a(26);
        a[0] = text("C" + std::to_string(i));
        // With 60 pixels each, x = 10 falls on the first column, 70 on the second and 130 on the
        // third.
        a[5] = num(60);
        cols.push_back(newColumn(a));
        send(grid, "AddColumn", {cols.back()});
    }
    auto heading = [&](int i) { return win::getData(send(grid, "GetColumn", {num(i)}), "cHeading").str(); };
    headerMenu(grid, 70, [](HWND m, HMENU) { choose(m, 't'); });   // cut C2
    EXPECT_EQ(send(grid, "nColCount").asInt64(), 3);
    // The click is over C1, yet C2 has to come back to its own place, the second.
    headerMenu(grid, 10, [](HWND m, HMENU) { choose(m, 'd'); });   // undo
    EXPECT_EQ(send(grid, "nColCount").asInt64(), 4);
    EXPECT_EQ(heading(2), "C2");
    headerMenu(grid, 70, [](HWND m, HMENU) { choose(m, 't'); });   // cut C2 again
    // With C2 cut the columns are C1, C3, C4, so x = 130 is C4. The pasted column goes in before
    // it, giving C1, C3, C2, C4.
    headerMenu(grid, 130, [](HWND m, HMENU) { choose(m, 'p'); });  // paste over C4
    EXPECT_EQ(heading(3), "C2");
    EXPECT_EQ(heading(4), "C4");
    // Starts as true, so that the first check below can pass only if the menu was really looked
    // at.
    bool enabled = true;
    headerMenu(grid, 10, [&](HWND m, HMENU) { choose(m, 'c'); });  // copy C1
    headerMenu(grid, 10, [&](HWND m, HMENU h) {
        enabled = pasteEnabled(h);
        // Escape closes the menu without choosing anything; headerMenu would otherwise not return.
        PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_FALSE(enabled);
    headerMenu(grid, 10, [&](HWND m, HMENU) { choose(m, 'e'); });  // delete C1
    // C1 has been deleted, so this click falls on the column that took its place. Paste has to be
    // grey here too.
    headerMenu(grid, 10, [&](HWND m, HMENU h) {
        enabled = pasteEnabled(h);
        PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_FALSE(enabled);
    send(window, "End");
}

TEST(SBrowseArray, DeletingTheLastRowLeavesOneRowOfDefaults) {
    Value window, grid = gridIn(window, 300, 200);
    // One value of each kind: text, number, date, logical and NIL, so that the default for each
    // can be seen.
    Value only = Value::array({text("Juan"), num(12), call("DATE"), yes(), Value()});
    send(grid, "SetArray", {Value::array({only})});
    // Deletion is allowed with the second switch off. DeleteRow then has to run straight through,
    // as no script stands by to answer a box.
    send(grid, "SetDeleteMode", {yes(), yes(false)});
    send(grid, "DeleteRow");
    const rt::ArrayData* rows = win::getData(grid, "aArray").arr();
    // The array is not left empty: the last row is replaced by one with as many values as it had.
    ASSERT_EQ(rows->size(), 1u);
    const rt::ArrayData* row = rows->items[0].arr();
    ASSERT_EQ(row->size(), 5u);
    // The blank text keeps the length of the old one, four characters for "Juan".
    EXPECT_EQ(row->items[0].str(), "    ");
    EXPECT_EQ(row->items[1].asInt64(), 0);
    EXPECT_TRUE(call("EMPTY", {row->items[2]}).asLogical());
    EXPECT_FALSE(row->items[3].asLogical());
    // A NIL has no type to take a default from, so it becomes this text.
    EXPECT_EQ(row->items[4].str(), "???");
    EXPECT_EQ(data(grid, "nAt"), 1);
    send(window, "End");
}

TEST(SBrowseArray, MovesClampToTheRows) {
    Value window, grid = gridIn(window, 300, 200);
    send(grid, "SetArray", {rowsOf(30)});
    send(grid, "GoBottom");
    EXPECT_EQ(data(grid, "nAt"), 30);
    // At row 30 of 30 there is nowhere to go: the row stays and the attempt shows in lHitBottom.
    send(grid, "GoDown");
    EXPECT_EQ(data(grid, "nAt"), 30);
    EXPECT_TRUE(win::getData(grid, "lHitBottom").asLogical());
    send(grid, "GoTop");
    EXPECT_EQ(data(grid, "nAt"), 1);
    send(grid, "GoPos", {num(4), num(1)});
    EXPECT_EQ(data(grid, "nAt"), 4);
    EXPECT_EQ(send(grid, "nLogicPos").asInt64(), 4);
    send(window, "End");
}

TEST(SBrowseText, AMissingFileIsReportedAndLeavesTheGrid) {
    Value window, grid = gridIn(window, 300, 200);
    std::string shown, title;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = guitest::findWindow(L"#32770");
        shown = guitest::messageBoxText(box);
        title = guitest::textOf(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Declared outside the script so that the return value can be told apart from the message:
    // both are checked.
    Value answer;
    script.run([&] { answer = send(grid, "SetTxtFile", {text("no_hay.txt")}); });
    EXPECT_TRUE(answer.isNil());
    EXPECT_EQ(shown, "El fichero no_hay.txt no existe");
    EXPECT_EQ(title, "Error");
    // The grid is still in array mode, so the failed call has not begun to switch it over to text.
    EXPECT_EQ(win::getData(grid, "cAlias").str(), "ARRAY");
    send(window, "End");
}

class SBrowseDelete : public ::testing::Test {
protected:
    void SetUp() override {
        // The table has to be open before the grid is made, since the grid is given the alias T
        // and takes its columns from the fields.
        dir = openNames("griddelete");
        window = picturetest::newShownWindow("Borrar");
        std::vector<Value> args(29);
        args[2] = num(300);
        args[3] = num(200);
        args[7] = window;
        args[19] = text("T");
        args[20] = yes();
        grid = sendArgs(call("TSBROWSE"), "New", args);
        send(grid, "LoadFields", {yes(false)});
    }
    void TearDown() override {
        send(window, "End");
        call("DBCLOSEALL");
    }
    std::filesystem::path dir;
    Value window, grid;
};

TEST_F(SBrowseDelete, ARefusingBlockLeavesNoLock) {
    // A block that returns false refuses the deletion. The record must stay undeleted, and any
    // lock taken for the attempt must be given back.
    send(grid, "SetDeleteMode", {yes(), yes(false), rt::nativeBlock([](rt::Frame&) { return yes(false); })});
    send(grid, "DeleteRow");
    EXPECT_FALSE(call("DELETED").asLogical());
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
}

TEST_F(SBrowseDelete, AFailingBlockLeavesNoLock) {
    send(grid, "SetDeleteMode", {yes(), yes(false), rt::nativeBlock([](rt::Frame&) -> Value {
                                     throw std::runtime_error("bloque roto");
                                 })});
    // The exception has to reach the caller, and the lock must be released on that way out as
    // well.
    EXPECT_ANY_THROW(send(grid, "DeleteRow"));
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
}

TEST_F(SBrowseDelete, ADeletedRecordHiddenIsUnlocked) {
    bool hidden = rt::runtime().settings.deleted;
    // With deleted records hidden, the grid cannot stay on the row it has just deleted. The lock
    // belongs to the record left behind, so it must be released for that one and not for the new
    // current one.
    rt::runtime().settings.deleted = true;
    send(grid, "SetDeleteMode", {yes(), yes(false)});
    send(grid, "DeleteRow");
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
    // Going by record number reaches a record even while it is hidden, so its deleted mark can be
    // read.
    call("DBGOTO", {num(1)});
    EXPECT_TRUE(call("DELETED").asLogical());
    // The setting is shared by the whole runtime and would change what later tests see.
    rt::runtime().settings.deleted = hidden;
}

TEST(SColumn, DefaultsOfAColumnWithoutArguments) {
    Value col = newColumn({});
    EXPECT_EQ(win::getData(col, "cHeading").str(), "");
    EXPECT_EQ(win::getData(col, "cMsg").str(), std::string(rt::uiText<u8"Para cancelar la edición, presiona [Esc]">));
    EXPECT_EQ(data(col, "nEditMove"), 1);
    for (const char* slot : {"nClrFore", "nClrBack", "nClrHeadFore", "nClrHeadBack", "nClrFocuFore", "nClrFocuBack",
                             "nClrEditFore", "nClrEditBack", "nClrFootFore", "nClrFootBack", "nClrSeleFore",
                             "nClrSeleBack", "nClrOrdeFore", "nClrOrdeBack"})
        EXPECT_TRUE(win::getData(col, slot).isNumber()) << slot;
    EXPECT_EQ(data(col, "nClrSeleFore"), 12632256);
    EXPECT_TRUE(win::getData(col, "nWidth").isNumber());
    std::vector<Value> a(26);
    // A single alignment serves for the cells, the heading and the footing: all three become 2.
    a[4] = Value::array({text("right")});
    Value right = newColumn(a);
    EXPECT_EQ(data(right, "nAlign"), 2);
    EXPECT_EQ(data(right, "nHAlign"), 2);
    EXPECT_EQ(data(right, "nFAlign"), 2);
}

TEST(SColumn, SavesOnlyWhatDiffersAndLoadsLogicalsStrictly) {
    Value fresh = newColumn({});
    std::vector<Value> a(26);
    a[0] = text("Nombre");
    // Given the default width explicitly, the column differs from a fresh one in its heading
    // alone, so that is the one entry expected in the saved text.
    a[5] = win::getData(fresh, "nWidth");
    Value col = newColumn(a);
    std::string saved = send(col, "Save").str();
    std::string name = "TSCOLUMN";
    // The entries open with their count in two bytes, low byte first. Each then has the length of
    // its name, the name, a type letter, the length of the value and the value: 8 for "cHeading",
    // 6 for "Nombre". The explicit 2 is needed because a plain literal would stop at its zero
    // byte.
    std::string entries = std::string("\x01\x00", 2) + std::string("\x08\x00", 2) + "cHeading" + "C" +
                          std::string("\x06\x00", 2) + "Nombre";
    // Two bytes of length, the 8 letters of the class name and 21 bytes of entries make 31.
    // Lengths below 256 fit in the low byte, so the high one is written as zero.
    std::string body = std::string(1, static_cast<char>(name.size())) + std::string(1, '\0') + name + entries;
    std::string expected = "O" + std::string(1, static_cast<char>(body.size())) + std::string(1, '\0') + body;
    EXPECT_EQ(saved, expected);
    Value target = newColumn({});
    // Starts as true, so the false at the end proves that the entry was read and that a bare "T"
    // does not count as true.
    win::setData(target, "lEdit", yes(true));
    std::string logical = std::string("\x01\x00", 2) + std::string("\x05\x00", 2) + "lEdit" + "L" +
                          std::string("\x01\x00", 2) + "T";
    send(target, "Load", {text(logical)});
    EXPECT_FALSE(win::getData(target, "lEdit").asLogical());
}

TEST(SBScrlBar, RangesPositionsAndBlocks) {
    Value window = picturetest::newShownWindow("Barra");
    Value bar = send(call("TSBSCRLBAR"), "WinNew", {Value(), Value(), Value(), Value(), window});
    Value range = send(bar, "GetRange");
    EXPECT_EQ(range.arr()->items[0].asInt64(), 1);
    EXPECT_EQ(range.arr()->items[1].asInt64(), 2);
    EXPECT_EQ(send(bar, "GetPos").asInt64(), 1);
    int ups = 0;
    // The block counts its calls. At position 1 the bar cannot go higher, yet the block must still
    // run.
    win::setData(bar, "bGoUp", rt::nativeBlock([&](rt::Frame&) { ++ups; return Value(); }));
    send(bar, "GoUp");
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(send(bar, "GetPos").asInt64(), 1);
    send(bar, "SetRange", {num(1), num(50)});
    send(bar, "GoBottom");
    EXPECT_EQ(send(bar, "GetPos").asInt64(), 50);
    // The position is also read back from the window itself, where 1 means the vertical bar, so
    // the object and the bar on screen must agree.
    EXPECT_EQ(call("GETSCROLLPOS", {win::getData(window, "hWnd"), num(1)}).asInt64(), 50);
    send(window, "End");
}

TEST(SBrowseMessages, TheTableHasItsTextsInTheWindowsCodePage) {
    Value msgs = call("LOADMSG");
    // Stops here on a wrong size, since the lines below index up to the last entry, 54, counting
    // from zero.
    ASSERT_EQ(msgs.arr()->size(), 55u);
    EXPECT_EQ(msgs.arr()->items[36].str(), std::string(rt::uiText<u8"¿ Eliminar Registro ?">));
    EXPECT_EQ(msgs.arr()->items[20].str(), std::string(rt::uiText<u8"Página:">));
    EXPECT_EQ(msgs.arr()->items[54].str(), " O ");
}

}  // namespace sbrowsecols_test

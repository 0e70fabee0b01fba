// The record browse TWBrowse over a table of 2,000 rows: the rows painted are the records
// around the selection after every movement (keys, pages, ends, a thumb drop); a key-range
// scope with a quote in its bounds; an edit cancelled with Esc leaves the record free for
// another terminal; array and tree browses; a column wider than the browse; the kinetic
// scroll ending when the window closes under it.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace wbrowse_test {

using namespace wbrowsetest;

// SendMessageW returns after the browse has handled the key, so the next line can read its new
// state; nothing goes through the queue and no character message is made from the key.
void key(const Value& browse, UINT vk) { SendMessageW(hwnd(browse), WM_KEYDOWN, vk, 0); }
// Reads the selected work area, not the browse. A test that selects OTRO has to select WBRW again
// before the number means the browse's record.
int64_t recNo() { return call("RECNO").asInt64(); }

// Keeps one staff browse open for each test. openStaffTable leaves CODE order on and records were
// appended in code order, so record numbers and screen order agree: that is what lets the tests
// reckon rows by adding and subtracting record numbers.
class RecordBrowse : public ::testing::Test {
protected:
    // The table comes first because the browse is made over the alias WBRW. The row count is read
    // once, as the window keeps its size during the tests.
    void SetUp() override {
        openStaffTable();
        browse = staffBrowse(window);
        rows = send(browse, "nRowCount").asInt64();
    }
    void TearDown() override {
        // A test whose window has already closed sets the variable to Nil and is skipped here. The
        // window ends before the tables close, so the browse still has its work area while it
        // goes.
        if (window.isObject()) send(window, "End");
        call("DBCLOSEALL");
    }
    // The painted rows are the records from (current - nRowPos + 1) on, the selection on the
    // current one.
    void expectRowsAroundTheRecord() {
        // With record 12 current on row 2, row 1 must show 12 - 2 + 1 = record 11. This holds
        // while the order is CODE; under NAME, neighbouring rows are not neighbouring record
        // numbers.
        const int64_t at = gridtest::data(browse, "nRowPos"), rec = recNo();
        std::map<int, std::string> shown = paintedRows(browse);
        // A failed ASSERT leaves this helper but not the test that called it. Below, the map's []
        // gives an empty text for a row that was not painted, so a missing row fails the
        // comparison with its record's line.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[static_cast<int>(at)], recordLine(static_cast<int>(rec)));
        EXPECT_EQ(shown[1], recordLine(static_cast<int>(rec - at + 1)));
        EXPECT_LE(static_cast<int64_t>(shown.size()), rows);
    }
    Value window, browse;
    int64_t rows = 0;
};

// Follows one selection through all the moves, so each expectation starts from the record the step
// before left. The focus is on the record and the screen agreeing, not on the record number alone.
TEST_F(RecordBrowse, PaintsTheRecordsAroundTheSelectionAfterEveryMove) {
    ASSERT_GT(rows, 5);
    EXPECT_EQ(recNo(), 1);
    expectRowsAroundTheRecord();
    key(browse, VK_DOWN);
    EXPECT_EQ(recNo(), 2);
    EXPECT_EQ(gridtest::data(browse, "nRowPos"), 2);
    expectRowsAroundTheRecord();
    key(browse, VK_NEXT);
    // A page is as many records as there are data rows: from record 2 with 14 rows the selection
    // goes to record 16.
    EXPECT_EQ(recNo(), 2 + rows);
    expectRowsAroundTheRecord();
    key(browse, VK_END);
    EXPECT_EQ(recNo(), kStaff);
    // At the end the last record sits on the bottom row, so the screen is full of the records
    // before it and no blank rows follow.
    EXPECT_EQ(gridtest::data(browse, "nRowPos"), rows);
    expectRowsAroundTheRecord();
    key(browse, VK_NEXT);   // at the end: nothing moves
    EXPECT_EQ(recNo(), kStaff);
    key(browse, VK_HOME);
    EXPECT_EQ(recNo(), 1);
    EXPECT_EQ(gridtest::data(browse, "nRowPos"), 1);
    expectRowsAroundTheRecord();
    // The dropped position travels in the high word of wParam, which has 16 bits; 1000 fits. In
    // CODE order position 1000 is record 1000, and the scroll bar has to be left there too.
    SendMessageW(hwnd(browse), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kStaff / 2), 0);
    EXPECT_EQ(recNo(), kStaff / 2);
    EXPECT_EQ(GetScrollPos(hwnd(browse), SB_VERT), kStaff / 2);
    expectRowsAroundTheRecord();
    key(browse, VK_UP);
    EXPECT_EQ(recNo(), kStaff / 2 - 1);
    expectRowsAroundTheRecord();
}

// The screen shows the selection's bar (grey without the focus, the highlight with it) on its
// row and the window colour below the last data row; a screenshot is kept.
TEST_F(RecordBrowse, TheScreenShowsTheSelectionOnItsRow) {
    key(browse, VK_DOWN);
    key(browse, VK_DOWN);
    HWND h = hwnd(browse);
    RECT client{};
    GetClientRect(h, &client);
    // The header takes one row's height, hence rows + 1. In a client 300 high with 14 rows, a row
    // is 20 high.
    const int rowHeight = client.bottom / static_cast<int>(rows + 1);
    // The header fills slot 0, so data row n starts at n * rowHeight and half a row more is its
    // middle. At 20 a row, the selected row 3 is read at y = 70 and row 1 at y = 30. Two Downs
    // from row 1 put the selection on row 3.
    const int selectedY = 3 * rowHeight + rowHeight / 2, otherY = 1 * rowHeight + rowHeight / 2;
    // Each look read once the display shows it (bounded).
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    COLORREF selected = CLR_INVALID, other = CLR_INVALID;
    // The result of the wait is not used: the lambda leaves the last colours read in the outer
    // variables, so after a time-out the expectations fail showing what the display really had.
    guitest::pumpUntil([&] {
        selected = ownerdrawn::shownPixel(h, 300, selectedY);
        other = ownerdrawn::shownPixel(h, 300, otherY);
        return selected == static_cast<COLORREF>(8421504) && other == GetSysColor(COLOR_WINDOW);
    });
    EXPECT_EQ(selected, static_cast<COLORREF>(8421504));
    EXPECT_EQ(other, GetSysColor(COLOR_WINDOW));
    // The focus is given after the grey bar has been checked, since it changes the bar's colour.
    SetFocus(h);
    int colours = 0;
    guitest::pumpUntil([&] {
        selected = ownerdrawn::shownPixel(h, 300, selectedY);
        // The picture is saved again on each pass, so the file left is the one from the pass that
        // ended the wait. Asking for more than 3 keeps a blank picture from passing.
        colours = guitest::saveShown(h, "wbrowse-table.bmp");
        return selected == GetSysColor(COLOR_HIGHLIGHT) && colours > 3;
    });
    EXPECT_EQ(selected, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(colours, 3);
}

TEST_F(RecordBrowse, ScopeWithAQuoteShowsOnlyItsRows) {
    // The filter's bounds are names, so the NAME order has to be on before it is set.
    call("ORDSETFOCUS", {text("NAME")});
    send(browse, "SetFilter", {text("NAME"), text("O'B"), text("O'BZ")});
    // O'BRIEN goes to the records with i % 7 == 2, that is 2, 9, ... 1997. For 2,000 records, 2000
    // / 7 gives 285 and the remainder 5 adds one: 286.
    const int64_t inScope = kStaff / 7 + (kStaff % 7 >= 3 ? 1 : 0);
    EXPECT_EQ(gridtest::data(browse, "nLen"), inScope);
    EXPECT_EQ(send(browse, "RecCount", {text("O'B")}).asInt64(), inScope);
    for (UINT k : {VK_NEXT, VK_END, VK_HOME, VK_DOWN}) {
        key(browse, k);
        // A painted line is "000002", a tab, then the name. Six digits and the tab make 7, so the
        // 8 characters from there are the surname with its blank.
        for (const auto& [row, line] : paintedRows(browse)) EXPECT_EQ(line.substr(7, 8), "O'BRIEN ") << row;
    }
    key(browse, VK_END);
    EXPECT_EQ(trim(field("NAME").str()).substr(0, 7), "O'BRIEN");
    key(browse, VK_DOWN);   // past the range: stays
    EXPECT_EQ(trim(field("NAME").str()).substr(0, 7), "O'BRIEN");
    // The Down that found no further row in the range has to raise this flag, although the table
    // itself goes on with other names.
    EXPECT_TRUE(win::getData(browse, "lHitBottom").asLogical());
    // The cap counts no further than asked.
    win::setData(browse, "nMaxFilter", num(10));
    EXPECT_EQ(send(browse, "RecCount", {text("O'B")}).asInt64(), 10);
}

// Tests the skip block and the bottom search without a browse, so it opens and closes the tables
// itself.
TEST(BrowseScope, BoundsAreComparedAsValuesAndTheLastRowIsFoundByKey) {
    openStaffTable();
    call("ORDSETFOCUS", {text("NAME")});
    // The block takes a number of records to move and answers how many it moved. The upper bound
    // works because the codes start with 0: "O'BRIEN 001997" sorts below "O'BRIEN 9", so all the
    // O'BRIEN rows are inside.
    Value skip = call("BUILDSKIP", {text("WBRW"), text("NAME"), text("O'BRIEN"), text("O'BRIEN 9")});
    ASSERT_TRUE(skip.isBlock());
    call("DBSEEK", {text("O'BRIEN")});
    const int64_t first = recNo();
    // On the first row of the range a step back moves nothing: it answers 0 and the record stays,
    // though other names lie before it in the index.
    EXPECT_EQ(rt::runtime().evalBlock(skip, {num(-1)}).asInt64(), 0);
    EXPECT_EQ(recNo(), first);
    EXPECT_EQ(rt::runtime().evalBlock(skip, {num(3)}).asInt64(), 3);
    call("BRWGOBOTTOM", {text("O'BRIEN 9")});
    EXPECT_EQ(trim(field("NAME").str()).substr(0, 8), "O'BRIEN ");
    const int64_t last = recNo();
    // One step past the record found must give another name, which proves it was the last O'BRIEN.
    // The return to it afterwards is needed so that the skip of 5 starts from the range's end.
    call("DBSKIP");
    EXPECT_NE(trim(field("NAME").str()).substr(0, 7), "O'BRIEN");
    call("DBGOTO", {num(last)});
    EXPECT_EQ(rt::runtime().evalBlock(skip, {num(5)}).asInt64(), 0);
    // Bounds past every key, and an empty text.
    call("BRWGOBOTTOM", {text("ZZZ")});
    EXPECT_FALSE(call("EOF").asLogical());
    call("BRWGOBOTTOM", {text("")});
    EXPECT_FALSE(call("EOF").asLogical());
    call("DBCLOSEALL");
}

// OTRO is a second shared opening of the same file, so its locks compete with those of WBRW as
// another terminal's would. The same lock is tried twice: it must be refused while the edit is
// open and granted after Esc.
TEST_F(RecordBrowse, EscapeInAnEditLeavesTheRecordFreeForAnotherTerminal) {
    key(browse, VK_DOWN);
    const int64_t rec = recNo();
    bool lockedMeanwhile = false, otherLocks = false;
    guitest::GuiScript script;
    // These steps run while Edit is still inside its dialog, as Edit does not return until the
    // dialog closes.
    script.waitUntil([&] { return guitest::findWindow(L"#32770") != nullptr; })
        .then([&] {
            call("DBSELECTAREA", {text("OTRO")});
            call("DBGOTO", {num(rec)});
            lockedMeanwhile = !call("DBRLOCK", {num(rec)}).asLogical();
            // The edit goes on over the selected work area when the dialog closes, so WBRW has to
            // be selected again before Esc is posted.
            call("DBSELECTAREA", {text("WBRW")});
            guitest::postKey(GetFocus(), VK_ESCAPE);
        });
    script.run([&] { send(browse, "Edit", {num(2)}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(lockedMeanwhile);
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(rec)});
    otherLocks = call("DBRLOCK", {num(rec)}).asLogical();
    // The lock just taken is given back, and WBRW selected, before the name is read to see that
    // the cancelled edit wrote nothing.
    call("DBRUNLOCK");
    call("DBSELECTAREA", {text("WBRW")});
    EXPECT_TRUE(otherLocks);
    EXPECT_EQ(trim(field("NAME").str()), trim(staffName(static_cast<int>(rec))));
}

TEST_F(RecordBrowse, AColumnWiderThanTheBrowseEndsTheMoveRight) {
    // The browse is 600 pixels wide, so column 2 at 2000 can never be wholly visible. A move that
    // went on scrolling until it fitted would have no end there; the selection must stop on column
    // 2 and then go on to 3.
    win::setData(browse, "aColSizes", Value::array({num(40), num(2000), num(60), num(60), num(60)}));
    win::setData(browse, "lCellStyle", yes());
    key(browse, VK_RIGHT);
    EXPECT_EQ(gridtest::data(browse, "nColAct"), 2);
    EXPECT_EQ(gridtest::data(browse, "nColPos"), 2);
    key(browse, VK_RIGHT);
    EXPECT_EQ(gridtest::data(browse, "nColAct"), 3);
}

TEST_F(RecordBrowse, KineticScrollEndsWhenTheWindowClosesUnderIt) {
    // Two pages down leave records above and below, so the scroll has somewhere to go in either
    // direction.
    key(browse, VK_NEXT);
    key(browse, VK_NEXT);
    const int64_t h = send(browse, "nRowCount").asInt64();
    ASSERT_GT(h, 8);
    RECT client{};
    GetClientRect(hwnd(browse), &client);
    const int y = client.bottom - 4;
    // These three values imitate a drag begun on row 1 about 50 ms ago. The button then comes up 4
    // pixels from the bottom, so many rows were crossed in little time and the scroll is a fast
    // one.
    win::setData(browse, "lPressed", yes());
    win::setData(browse, "nStartMRow", num(1));
    win::setData(browse, "nStartTime", num(static_cast<int64_t>(GetTickCount()) - 50));
    // Posted, not sent: the close waits in the queue until the scroll handles messages, so the
    // window goes while the button-up is still being processed.
    PostMessageW(hwnd(window), WM_CLOSE, 0, 0);
    const DWORD start = GetTickCount();
    SendMessageW(hwnd(browse), WM_LBUTTONUP, 0, MAKELPARAM(10, y));
    // The unsigned subtraction stays right even if the tick count wraps between the two readings.
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_FALSE(IsWindow(hwnd(window)));
    // The window is already gone; Nil keeps TearDown from sending End to it.
    window = Value();
}

// The small modal browse: the current work area's records, its six buttons; "E&xit" closes it.
TEST_F(RecordBrowse, TheModalBrowseShowsTheAreaAndItsButtons) {
    std::vector<std::string> buttons;
    std::string firstRow;
    guitest::GuiScript script;
    script.waitUntil([&] { return guitest::findWindow(L"#32770", "Staff") != nullptr; })
        .then([&] {
            HWND d = guitest::findWindow(L"#32770", "Staff");
            // The loop ends at the first index without a button. Counting starts at 0, so index 5,
            // clicked below, is the sixth button, "E&xit".
            for (int i = 0; HWND b = guitest::findChild(d, L"Button", i); ++i) buttons.push_back(guitest::textOf(b));
            // Looks among this dialog's children because the fixture has a browse of its own in
            // another window. The rows are read here since the dialog exists only until the click
            // on "E&xit" lets WBROWSE return.
            for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                Value obj = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(c))});
                if (obj.isObject() && rt::upperName(rt::className(obj)) == "TWBROWSE") firstRow = paintedRows(obj)[1];
            }
            guitest::clickButton(guitest::findChild(d, L"Button", 5));
        });
    script.run([&] { call("WBROWSE", {text("Staff")}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(buttons, (std::vector<std::string>{"&New", "&Modify", "&Delete", "&Search", "&Print", "E&xit"}));
    EXPECT_EQ(firstRow, recordLine(1));
}

// The application defines its own row editor under the companions' names (its definitions
// win by name); the modal browse still deletes through its own: its question is asked and the
// application's function is not run.
TEST_F(RecordBrowse, TheModalBrowseDeletesThroughItsOwnCompanionWhenTheApplicationOverridesTheName) {
    // Static so that the lambda without captures can reach it; set again below because a repeated
    // run in the same process would keep the old value.
    static bool overrideRan = false;
    overrideRan = false;
    rt::SymbolTable& symbols = rt::runtime().symbols;
    // Kept to be put back after the run, or later tests in this process would find the replacement
    // under that name.
    const rt::Binding previous = symbols.current("RECDELETE");
    symbols.defineApplication("RECDELETE", [](rt::Frame&) {
        overrideRan = true;
        return Value();
    });
    bool asked = false;
    guitest::GuiScript script;
    // Index 2 is "&Delete". The steps wait for the question, answer it, wait until it has gone and
    // then leave with button 5, so no click reaches the browse while the question is open.
    script.waitUntil([&] { return guitest::findWindow(L"#32770", "Staff") != nullptr; })
        .then([&] { guitest::clickButton(guitest::findChild(guitest::findWindow(L"#32770", "Staff"), L"Button", 2)); })
        .waitUntil([&] { return guitest::findWindow(L"#32770", "Please, confirm") != nullptr; })
        .then([&] {
            asked = true;
            // Answering No keeps the record: the table files stay on disk for the following tests,
            // which count on all 2,000 rows.
            PostMessageW(guitest::findWindow(L"#32770", "Please, confirm"), WM_COMMAND, IDNO, 0);
        })
        .waitUntil([&] { return guitest::findWindow(L"#32770", "Please, confirm") == nullptr; })
        .then([&] { guitest::clickButton(guitest::findChild(guitest::findWindow(L"#32770", "Staff"), L"Button", 5)); });
    script.run([&] { call("WBROWSE", {text("Staff")}); });
    symbols.restore("RECDELETE", previous);
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(overrideRan);
}

TEST(ArrayBrowse, RowsComeFromTheArrayByItsPosition) {
    Value window = picturetest::newShownWindow("Lista");
    MoveWindow(hwnd(window), 0, 0, 400, 300, TRUE);
    std::vector<Value> items;
    for (int i = 1; i <= 40; ++i) items.push_back(Value::array({text("Fila " + std::to_string(i)), text(codeOf(i))}));
    Value array = Value::array(items);
    // New takes its arguments by position; the ones not set here stay Nil.
    std::vector<Value> args(27);
    args[2] = num(300), args[3] = num(200), args[7] = window, args[20] = text("ARRAY"), args[21] = yes();
    args[5] = Value::array({text("Nombre"), text("Código")});
    args[6] = Value::array({num(120), num(80)});
    Value browse = sendArgs(call("TWBROWSE"), "New", args);
    send(browse, "SetArray", {array});
    // The block gets the browse as its first argument and reads the row from nAt, which counts
    // from 1 while items counts from 0: nAt 3 gives items[2], "Fila 3".
    win::setData(browse, "bLine", rt::nativeBlock([array](rt::Frame& f) {
        return array.arr()->items[static_cast<size_t>(win::getData(f.arg(1), "nAt").asInt64() - 1)];
    }));
    send(browse, "GoTop");
    key(browse, VK_DOWN);
    key(browse, VK_DOWN);
    EXPECT_EQ(gridtest::data(browse, "nAt"), 3);
    std::map<int, std::string> shown = paintedRows(browse);
    EXPECT_EQ(shown[1], "Fila 1\t000001");
    EXPECT_EQ(shown[3], "Fila 3\t000003");
    key(browse, VK_END);
    EXPECT_EQ(gridtest::data(browse, "nAt"), 40);
    // The last item has to be on the selected screen row, wherever that is; a further Down leaves
    // nAt at 40.
    EXPECT_EQ(paintedRows(browse)[static_cast<int>(gridtest::data(browse, "nRowPos"))], "Fila 40\t000040");
    key(browse, VK_DOWN);
    EXPECT_EQ(gridtest::data(browse, "nAt"), 40);
    send(window, "End");
}

TEST(TreeBrowse, EnterOpensAndClosesABranch) {
    Value window = picturetest::newShownWindow("Arbol");
    MoveWindow(hwnd(window), 0, 0, 400, 300, TRUE);
    // Three levels: Empresa > Nómina > Empleado, opened.
    Value tree = call("TREEBEGIN");
    // Each TREEBEGIN opens a level inside the one before, and the items go to the innermost open
    // level. The three TREEEND calls close them in turn, and the first TREEBEGIN's object is the
    // whole tree.
    call("_TREEITEM", {text("Empresa")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("Nomina")});
    call("TREEBEGIN");
    call("_TREEITEM", {text("Empleado")});
    call("TREEEND");
    call("TREEEND");
    call("TREEEND");
    ASSERT_TRUE(tree.isObject());
    send(tree, "OpenAll");
    std::vector<Value> args(27);
    args[2] = num(300), args[3] = num(200), args[7] = window, args[20] = text(""), args[21] = yes();
    Value browse = sendArgs(call("TWBROWSE"), "New", args);
    send(browse, "SetTree", {tree});
    EXPECT_FALSE(win::getData(browse, "lMChange").asLogical());
    EXPECT_EQ(send(browse, "Skip", {num(0)}).asInt64(), 0);
    // nLen counts the visible items, not all those in the tree. Closing Empresa hides both levels
    // below it, 3 to 1; opening it again gives 3 because Nomina is still open inside.
    EXPECT_EQ(win::getData(browse, "nLen").asInt64(), 3);
    key(browse, VK_RETURN);   // the first item closes: one row left
    EXPECT_EQ(win::getData(browse, "nLen").asInt64(), 1);
    key(browse, VK_RETURN);
    EXPECT_EQ(win::getData(browse, "nLen").asInt64(), 3);
    key(browse, VK_DOWN);
    key(browse, VK_DOWN);
    Value item = win::getData(browse, "Cargo");
    EXPECT_EQ(win::getData(item, "cPrompt").str(), "Empleado");
    send(window, "End");
}

TEST(DateSeekMask, DigitsFillTheMaskAndBackspaceStepsOverTheSlashes) {
    // Each case is the text before, the key and the text after. A digit takes the first blank and
    // Backspace (8) blanks the last digit, passing over a slash: "13/05/    " becomes "13/0 /
    // ". A full mask takes no more digits, an empty one has nothing to erase, and a letter changes
    // nothing.
    struct Case {
        const char* text;
        int key;
        const char* result;
    } cases[] = {
        {"", '1', "1 /  /    "},           {"1 /  /    ", '3', "13/  /    "},
        {"13/  /    ", '0', "13/0 /    "}, {"13/0 /    ", 8, "13/  /    "},
        {"13/  /    ", 8, "1 /  /    "},   {"13/05/    ", 8, "13/0 /    "},
        {"13/05/2024", '9', "13/05/2024"}, {"13/05/2024", 8, "13/05/202 "},
        {"  /  /    ", 8, "  /  /    "},   {"13/  /    ", 'A', "13/  /    "},
    };
    for (const Case& c : cases) EXPECT_EQ(call("DATESEEK", {text(c.text), num(c.key)}).str(), c.result) << c.text << " " << c.key;
}

}  // namespace wbrowse_test

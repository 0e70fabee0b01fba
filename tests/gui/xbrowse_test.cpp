// The extended browse's window over the staff table (2,000 rows, CODE order) and over arrays:
// keys and mouse posted through the queue move the current row, and the rows painted (read
// back through the first column's text block) follow it; a header click sorts; the thumb at
// mid bar lands mid-table; a cell edited with Enter reaches the table and Esc writes nothing;
// Ctrl+C copies the selected rows and moves nothing; XBROWSE over an array, on the screen.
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
#include "tests/gui/reportstandin.h"
#include "tests/gui/trackerkinds.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_test {

using namespace wbrowsetest;

using ownerdrawn::pump;

// Both messages wait in the browse's queue until pump() hands them out, so when press returns the
// key has been dealt with and the caller can read the new position.
void press(const Value& brw, UINT vk) {
    PostMessageW(hwnd(brw), WM_KEYDOWN, vk, 0);
    PostMessageW(hwnd(brw), WM_KEYUP, vk, 0);
    pump();
}

// The cast through unsigned char keeps a code above 127 positive: where char is signed, 0xD1 is
// -47 and would otherwise reach WPARAM sign-extended, not as 0xD1.
void typeChar(const Value& brw, char c) {
    PostMessageW(hwnd(brw), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    pump();
}

// x and y are client coordinates of the browse. Only a left press gets its release posted too; a
// caller that passes another message gets that message alone.
void click(const Value& brw, int x, int y, UINT msg = WM_LBUTTONDOWN) {
    PostMessageW(hwnd(brw), msg, MK_LBUTTON, MAKELPARAM(x, y));
    if (msg == WM_LBUTTONDOWN) PostMessageW(hwnd(brw), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
}

// Columns are numbered from 1 here, as in the browse, while the array behind them starts at 0.
// Passing 0 would wrap to a huge index.
Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }
int64_t num64(const Value& o, const char* name) { return send(o, name).asInt64(); }

// The texts the first column painted, by screen row (1 = first under the header).
std::map<int, std::string> paintedFirstColumn(const Value& brw) {
    std::map<int, std::string> rows;
    // Read before the repaint, since the paint block below turns each cell's top into a row number
    // with them.
    const int64_t header = num64(brw, "nHeaderHeight"), height = num64(brw, "nRowHeight");
    Value col = column(brw, 1);
    // The leading underscore in a message assigns the member, here and in the tests below. The
    // block holds this function's locals by reference, so it must be off the column again before
    // the function returns.
    send(col, "_bPaintText", {rt::nativeBlock([&](rt::Frame& f) {
             const int64_t top = f.arg(4).arr()->items[0].asInt64();
             // With a header of 24 and rows of 20, a top of 26 gives (26 - 24) / 20 + 1 = 1 and a
             // top of 46 gives 2: the division drops a few pixels of frame. A row painted twice
             // keeps its last text.
             rows[static_cast<int>((top - header) / height + 1)] = trim(f.arg(3).str());
             return Value();
         })});
    // The whole client area is marked, so unchanged rows paint too. UpdateWindow then paints at
    // once, without the queue, which fills the map before the block is taken off.
    InvalidateRect(hwnd(brw), nullptr, FALSE);
    UpdateWindow(hwnd(brw));
    send(col, "_bPaintText", {Value()});
    return rows;
}

// RECNO answers for the selected work area, so a test that selects another area has to select WBRW
// again before it relies on this.
int recNo() { return static_cast<int>(call("RECNO").asInt64()); }

// The row under the selection is the current record, painted at the selection's screen row.
void expectCurrentRowPainted(const Value& brw) {
    const auto rows = paintedFirstColumn(brw);
    const int at = static_cast<int>(num64(brw, "nRowSel"));
    // A fatal assertion leaves only this helper, not the test that called it. It stands before
    // rows.at(), which would throw for a row that was not painted.
    ASSERT_TRUE(rows.count(at)) << "screen row " << at;
    EXPECT_EQ(rows.at(at), codeOf(recNo()));
}

// Each test starts on a shown 700x420 window with a 640x330 browse at its corner, on the first
// record, with the CODE order active and the focus in the browse.
class XBrowseWindow : public StaffTableTest {
protected:
    void SetUp() override {
        StaffTableTest::SetUp();
        window = picturetest::newShownWindow("Personal");
        MoveWindow(hwnd(window), 0, 0, 700, 420, TRUE);
        // XBROWSENEW takes its arguments by position; the places not filled below stay nil.
        std::vector<Value> args(39);
        args[0] = window;
        args[1] = num(0), args[2] = num(0), args[3] = num(640), args[4] = num(330);
        args[17] = text("WBRW");
        args[21] = yes();
        args[23] = yes();   // sorting by the tagged columns
        browse = rt::runtime().call("XBROWSENEW", std::span<const Value>(args));
        // The edit tests find the cell editor through GetFocus and expect the focus to come back
        // here, so the browse must own it from the start.
        SetFocus(hwnd(browse));
        pump();
    }
};

TEST_F(XBrowseWindow, TheFirstPageIsTheTableReadDirectly) {
    ASSERT_TRUE(IsWindow(hwnd(browse)));
    EXPECT_EQ(send(column(browse, 1), "cHeader").str(), "CODE");
    const auto rows = paintedFirstColumn(browse);
    // The table is far longer than a page, so the rows holding data and the rows that fit are the
    // same number.
    const int64_t shown = num64(browse, "nDataRows");
    ASSERT_GT(shown, 5);
    EXPECT_EQ(shown, num64(browse, "RowCount"));
    // Record numbers run in CODE order, so screen row i must show the code of record i. The other
    // tests lean on this when they compare RECNO with a position.
    for (int i = 1; i <= shown; ++i) EXPECT_EQ(rows.at(i), codeOf(i)) << "row " << i;
}

TEST_F(XBrowseWindow, KeysMoveTheRowAndThePaintFollows) {
    const int64_t page = num64(browse, "RowCount");
    press(browse, VK_DOWN);
    EXPECT_EQ(recNo(), 2);
    EXPECT_EQ(num64(browse, "nRowSel"), 2);
    expectCurrentRowPainted(browse);
    press(browse, VK_NEXT);
    // Page down moves by a whole page from where the selection stood: from record 2 with a page of
    // 14 rows, to record 16.
    EXPECT_EQ(recNo(), 2 + page);
    expectCurrentRowPainted(browse);
    press(browse, VK_END);
    EXPECT_EQ(recNo(), kStaff);
    // The last record sits on the last screen row, so the final page is full and not scrolled past
    // the end.
    EXPECT_EQ(num64(browse, "nRowSel"), page);
    expectCurrentRowPainted(browse);
    press(browse, VK_HOME);
    EXPECT_EQ(recNo(), 1);
    EXPECT_EQ(num64(browse, "nRowSel"), 1);
    expectCurrentRowPainted(browse);
    press(browse, VK_UP);   // at the top nothing moves
    EXPECT_EQ(recNo(), 1);
}

TEST_F(XBrowseWindow, TheThumbAtMidBarLandsMidTable) {
    // The position travels in the high word of WPARAM, which has 16 bits; half of 2,000 fits. The
    // scroll message itself is posted, so no thumb is really dragged.
    PostMessageW(hwnd(browse), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kStaff / 2), 0);
    pump();
    // One record either way is allowed, for the rounding between a bar position and a record.
    EXPECT_NEAR(recNo(), kStaff / 2, 1);
    expectCurrentRowPainted(browse);
    SCROLLINFO si{sizeof si, SIF_POS | SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd(browse), SB_VERT, &si);
    EXPECT_EQ(si.nMax, kStaff);
    EXPECT_NEAR(si.nPos, kStaff / 2, 1);
}

TEST_F(XBrowseWindow, AClickTakesTheRowAndAHeaderClickSortsByItsColumn) {
    const int64_t header = num64(browse, "nHeaderHeight"), height = num64(browse, "nRowHeight");
    // x = 40 lies to the right of the record selector. The y is the middle of the third row: with
    // a header of 24 and rows of 20, 24 + 40 + 10 = 74.
    click(browse, 40, static_cast<int>(header + height * 2 + height / 2));
    EXPECT_EQ(recNo(), 3);
    EXPECT_EQ(num64(browse, "nRowSel"), 3);
    click(browse, 10, static_cast<int>(header + height / 2));   // the record selector: nothing
    EXPECT_EQ(recNo(), 3);
    const Value name = column(browse, 2);
    ASSERT_EQ(send(name, "cSortOrder").str(), "NAME");
    // aCellCoor gives top, left, bottom and right. The left of the second column plus 10 lands
    // inside its header, at whatever width the first column has.
    const Value coor = send(browse, "aCellCoor", {num(1), num(2)});
    click(browse, static_cast<int>(coor.arr()->items[1].asInt64() + 10), static_cast<int>(header / 2));
    EXPECT_EQ(call("ORDSETFOCUS").str(), "NAME");
    EXPECT_EQ(send(name, "cOrder").str(), "A");
    // The mark moves with the order: the column that was sorted before must lose its own.
    EXPECT_EQ(send(column(browse, 1), "cOrder").str(), "");
}

// A second click on the header of the active order walks it descending (this area only, the
// tag is not rebuilt); a third brings it back ascending.
TEST_F(XBrowseWindow, AHeaderClickedAgainReversesTheActiveOrder) {
    const int64_t header = num64(browse, "nHeaderHeight");
    const Value name = column(browse, 2);
    const Value coor = send(browse, "aCellCoor", {num(1), num(2)});
    const int x = static_cast<int>(coor.arr()->items[1].asInt64() + 10), y = static_cast<int>(header / 2);
    // Found by comparing the names themselves, so the expected record does not depend on the index
    // under test. The strict comparison keeps the lowest record among equal names.
    int last = 1;   // the record with the greatest name
    for (int i = 2; i <= kStaff; ++i)
        if (staffName(i) > staffName(last)) last = i;
    struct Step {
        const char* mark;
        bool descending;
        int top;   // the record Home lands on
    };
    // The table opens in CODE order, so the first click only activates NAME, ascending; the second
    // and third turn it round. A top of 0 means that Home must land anywhere but on the greatest
    // name.
    const Step steps[] = {{"A", false, 0}, {"D", true, last}, {"A", false, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mark);
        click(browse, x, y);
        EXPECT_EQ(call("ORDSETFOCUS").str(), "NAME");
        EXPECT_EQ(send(name, "cOrder").str(), step.mark);
        EXPECT_EQ(call("ORDDESCEND").asLogical(), step.descending);
        // The test does not rely on where the click leaves the selection; Home brings it to the
        // first record of the order as it now runs.
        press(browse, VK_HOME);
        if (step.top) EXPECT_EQ(recNo(), step.top);
        else EXPECT_NE(recNo(), last);
        expectCurrentRowPainted(browse);
    }
    call("DBSELECTAREA", {text("OTRO")});   // another area on the same bag keeps the tag's way
    call("ORDLISTADD", {text((std::filesystem::current_path() / "wbrowse" / "wbrw.cdx").string())});
    call("ORDSETFOCUS", {text("NAME")});
    EXPECT_FALSE(call("ORDDESCEND").asLogical());
    call("DBSELECTAREA", {text("WBRW")});
}

TEST_F(XBrowseWindow, EnterValueEnterLandsInTheTableAndEscWritesNothing) {
    Value salary = column(browse, 3);
    ASSERT_EQ(send(salary, "cHeader").str(), "SALARY");
    // The column has to be made editable, and selected, before Enter can open an editor on it.
    send(salary, "_nEditType", {num(1)});
    send(browse, "SelectCol", {num(3)});
    press(browse, VK_DOWN);
    const int rec = recNo();
    // Enter opens the editor over the cell (the loop goes on); a new value and Enter write it.
    typeChar(browse, '\r');
    // The editor is found as the window that took the focus; the IsChild check tells it from the
    // browse itself, which would have kept the focus if no editor had opened.
    HWND editor = GetFocus();
    ASSERT_TRUE(editor && IsChild(hwnd(browse), editor));
    // With the old text all selected, the first character typed replaces it; otherwise the digits
    // would be added to the old salary.
    SendMessageW(editor, EM_SETSEL, 0, -1);
    for (char c : std::string("4321")) PostMessageW(editor, WM_CHAR, static_cast<WPARAM>(c), 0);
    pump();
    guitest::postKey(editor, VK_RETURN);
    pump();
    EXPECT_EQ(GetFocus(), hwnd(browse));
    // Reading through a second area shows that the value got to the table and not just to the
    // browse's own record buffer. The lock taken there would fail if the edit still held the
    // record.
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(rec)});
    EXPECT_EQ(field("SALARY").asInt64(), 4321) << "another area reads the value";
    EXPECT_TRUE(call("DBRLOCK", {num(rec)}).asLogical()) << "and may lock the record";
    call("DBRUNLOCK");
    call("DBSELECTAREA", {text("WBRW")});
    // Esc leaves the cell as it was.
    typeChar(browse, '\r');
    editor = GetFocus();
    ASSERT_TRUE(editor && IsChild(hwnd(browse), editor));
    SendMessageW(editor, EM_SETSEL, 0, -1);
    for (char c : std::string("99")) PostMessageW(editor, WM_CHAR, static_cast<WPARAM>(c), 0);
    pump();
    guitest::postKey(editor, VK_ESCAPE);
    pump();
    EXPECT_FALSE(IsWindow(editor));
    // A skip of zero stays on the record, so the checks below also show that Esc moved nothing;
    // the salary must still be the 4321 written in the first half.
    call("DBSKIP", {num(0)});
    EXPECT_EQ(recNo(), rec);
    EXPECT_EQ(field("SALARY").asInt64(), 4321);
}

TEST_F(XBrowseWindow, AColumnWiderThanTheBrowseEndsTheMovesRight) {
    // 5000 pixels is far beyond the 640 of the browse, so this column can never be shown whole.
    // Two moves right from CODE must still get past NAME to SALARY.
    send(column(browse, 2), "_nWidth", {num(5000)});
    press(browse, VK_RIGHT);
    press(browse, VK_RIGHT);
    EXPECT_EQ(send(send(browse, "SelectedCol"), "cHeader").str(), "SALARY");
    // The rest of the keyboard state is kept and only Ctrl changes; 0x80 is the bit for a key held
    // down. press() pumps before it returns, so the browse sees Ctrl down while it handles the
    // arrow.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    press(browse, VK_RIGHT);   // to the last column, however wide the others
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(send(send(browse, "SelectedCol"), "cHeader").str(), "ACTIVE");
}

TEST_F(XBrowseWindow, AKineticScrollEndsWhenTheWindowClosesUnderIt) {
    press(browse, VK_NEXT);
    press(browse, VK_NEXT);
    RECT client{};
    GetClientRect(hwnd(browse), &client);
    // These three members put the browse in the middle of a drag: pressed on row 1, 50 ms ago. A
    // release near the bottom edge is then a long, quick drag. The tick count is widened before
    // the subtraction, so it cannot wrap below zero.
    send(browse, "_lPressed", {yes()});
    send(browse, "_nStartMRow", {num(1)});
    send(browse, "_nStartTime", {num(static_cast<int64_t>(GetTickCount()) - 50)});
    // Posted, so the close stays in the queue until something pumps: here that is the scroll
    // running inside the button-up handler.
    PostMessageW(hwnd(window), WM_CLOSE, 0, 0);
    const ULONGLONG start = GetTickCount64();
    // Sent and not posted: the call returns only when the handler has ended, so the time measured
    // covers the whole scroll. The handler has to come back although its window was destroyed
    // meanwhile.
    SendMessageW(hwnd(browse), WM_LBUTTONUP, 0, MAKELPARAM(40, client.bottom - 4));
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_FALSE(IsWindow(hwnd(window)));
    // The window is gone, so the fixture lets go of its object.
    window = Value();
}

TEST_F(XBrowseWindow, ShiftDownSelectsRowsAndCtrlCCopiesThemOnly) {
    send(browse, "_nMarqueeStyle", {num(6)});
    // Selects the current row, record 1; the two Shift+Down below add records 2 and 3, which makes
    // the three expected.
    send(browse, "Select", {num(1)});
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    press(browse, VK_DOWN);
    press(browse, VK_DOWN);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(send(browse, "aSelected").arr()->size(), 3u);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    press(browse, 'C');
    typeChar(browse, 3);   // the character Ctrl+C also types: nothing moves
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // Checked before the DBGOTO calls below, which move the record themselves.
    EXPECT_EQ(recNo(), 3) << "the position is kept";
    Value clip = call("TCLIPBOARD");
    send(clip, "New", {num(1), window});
    const std::string copied = send(clip, "GetText").str();
    // Logicals go in the spreadsheet language's words, as the column gives them.
    std::string words[2];
    call("DBGOTO", {num(2)});
    // The words are asked of the ACTIVE column, on record 2 for false and on record 1 for true, so
    // the test holds in whatever language they come.
    words[0] = send(column(browse, 5), "ClpText").str();
    call("DBGOTO", {num(1)});
    words[1] = send(column(browse, 5), "ClpText").str();
    std::string expected;
    // Every cell ends in a tab, the last one too, and CRLF stands between rows but not after the
    // last. A date goes from DTOS form to dashes: 20200315 becomes 2020-03-15.
    for (int i = 1; i <= 3; ++i) {
        call("DBGOTO", {num(i)});
        const std::string hired = call("DTOS", {field("HIRED")}).str();
        char salary[32];
        std::snprintf(salary, sizeof salary, "%.2f", field("SALARY").asDouble());
        expected += (i > 1 ? "\r\n" : "") + codeOf(i) + "\t" + trim(staffName(i)) + "\t" + salary + "\t" + hired.substr(0, 4) + "-" +
                    hired.substr(4, 2) + "-" + hired.substr(6, 2) + "\t" + words[i % 2 == 0 ? 0 : 1] + "\t";
    }
    EXPECT_EQ(copied, expected);
}

// aDisplay holds column numbers in the order shown, without the hidden columns. Turning them into
// headers lets two browses be compared by what the user sees.
std::vector<std::string> shownHeaders(const Value& brw) {
    std::vector<std::string> out;
    for (const Value& i : send(brw, "aDisplay").arr()->items)
        out.push_back(send(column(brw, static_cast<int>(i.asInt64())), "cHeader").str());
    return out;
}

TEST_F(XBrowseWindow, ASavedLayoutShowsAgainInAFreshBrowse) {
    send(browse, "MoveCol", {num(2), num(4)});
    send(column(browse, 1), "_nWidth", {num(77)});
    send(column(browse, 3), "_lHide", {yes()});
    send(column(browse, 1), "_cHeader", {text(rt::uiText<u8"Código">)});
    // Brings aDisplay up to date after the move and the hiding, before shownHeaders reads it. Five
    // columns less the hidden one leave four.
    send(browse, "GetDisplayCols");
    const std::vector<std::string> layout = shownHeaders(browse);
    ASSERT_EQ(layout.size(), 4u);
    const std::string state = send(browse, "SaveState").str();
    ASSERT_EQ(state.substr(0, 4), "XSS:");
    Value other = picturetest::newShownWindow("Otra");
    std::vector<Value> args(39);
    // The fresh browse has another size and none of the changes made above, so a match can come
    // only from the restored state.
    args[0] = other, args[3] = num(600), args[4] = num(300), args[17] = text("WBRW"), args[21] = yes();
    Value fresh = rt::runtime().call("XBROWSENEW", std::span<const Value>(args));
    EXPECT_TRUE(send(fresh, "RestoreState", {text(state)}).asLogical());
    EXPECT_EQ(shownHeaders(fresh), layout);
    EXPECT_EQ(send(column(fresh, 1), "nWidth").asInt64(), 77);
    EXPECT_FALSE(send(fresh, "RestoreState", {text("XSS:ZZ")}).asLogical()) << "bad hex changes nothing";
    // A state that cannot be read must leave the layout restored just before untouched.
    EXPECT_EQ(shownHeaders(fresh), layout);
    send(other, "End");
}

// The windows of this thread, children included.
int threadWindows() {
    int n = 0;
    // The outer call finds the thread's top-level windows and the inner one all the descendants of
    // each, so a window is counted once. The counter's address travels in the LPARAM because the
    // callbacks are plain functions and cannot capture; returning TRUE keeps the enumeration
    // going.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM p) {
            ++*reinterpret_cast<int*>(p);
            EnumChildWindows(
                h, [](HWND, LPARAM q) { return ++*reinterpret_cast<int*>(q), TRUE; }, p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

TEST_F(XBrowseWindow, EditsAndFontSizesGiveBackWhatTheyTake) {
    send(column(browse, 2), "_nEditType", {num(1)});
    send(browse, "SelectCol", {num(2)});
    const Value font = send(call("TFONT"), "New", {text("Tahoma"), num(0), num(-12)});
    send(browse, "SetFont", {font});
    // The test gives up its own hold on the font once the browse has it, so that it does not weigh
    // in the counts.
    send(font, "End");
    // A full paint before the counts are taken, so that what the browse creates on first painting
    // is part of the starting point and not mistaken for a leak.
    paintedFirstColumn(browse);
    const std::string tracked = guitest::trackerReport();
    const win::gdi::LiveCounts live = win::gdi::liveCounts();
    const int windows = threadWindows();
    int edits = 0;
    for (int i = 0; i < 100; ++i) {
        PostMessageW(hwnd(browse), WM_CHAR, VK_RETURN, 0);
        pump(30);
        HWND editor = GetFocus();
        // Leaves at the first Enter that opens no editor; the count below 100 then reports it.
        if (!editor || !IsChild(hwnd(browse), editor)) break;
        ++edits;
        guitest::postKey(editor, VK_ESCAPE);
        pump(30);
    }
    EXPECT_EQ(edits, 100);
    // Ten sizes up and ten down end at the size the browse began with, after replacing the font
    // twenty times. A font or handle left behind at each step would show in the counts.
    for (int i = 0; i < 20; ++i) send(browse, "FontSize", {num(i < 10 ? 1 : -1)});
    paintedFirstColumn(browse);
    pump();
    // The fonts the sizes replaced went: the browse holds one font as before, made elsewhere.
    EXPECT_EQ(guitest::trackedKinds(guitest::trackerReport()), guitest::trackedKinds(tracked));
    EXPECT_EQ(win::gdi::liveCounts().objects, live.objects);
    EXPECT_EQ(win::gdi::liveCounts().contexts, live.contexts);
    EXPECT_EQ(threadWindows(), windows);
}

TEST(XBrowsePaste, ABlockIntoAnEmptyArrayMakesItsRowsAndColumnsAndTheClipboardIsEmptied) {
    Value window = picturetest::newShownWindow("Pegar");
    Value brw = send(call("TXBROWSE"), "New", {window});
    // The test keeps this same array and later reads from it the rows that the paste adds.
    Value rows = Value::array();
    call("XBRWSETDATASOURCE", {brw, rows});
    send(brw, "_lCanPaste", {yes()});
    send(brw, "CreateFromCode");
    // Three rows of two cells; the closing CRLF must not make a fourth row. The cells arrive
    // typed: 1 as a number, y as text, 2020-01-02 as a date and TRUE as a logical.
    const std::string block = "1\t2\r\nx\ty\r\n2020-01-02\tTRUE\r\n";
    Value clip = send(call("TCLIPBOARD"), "New", {num(1), window});
    send(clip, "SetText", {text(block)});
    PostMessageW(hwnd(brw), WM_CHAR, 22, 0);   // Ctrl+V
    pump();
    ASSERT_EQ(rows.arr()->size(), 3u);
    EXPECT_EQ(rows.arr()->items[0].arr()->items[0].asInt64(), 1);
    EXPECT_EQ(rows.arr()->items[1].arr()->items[1].str(), "y");
    EXPECT_EQ(call("DTOS", {rows.arr()->items[2].arr()->items[0]}).str(), "20200102");
    EXPECT_TRUE(rows.arr()->items[2].arr()->items[1].asLogical());
    const Value cols = send(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 2u);
    // The array had no columns to take names from, so the new ones are headed by letters.
    EXPECT_EQ(send(cols.arr()->items[0], "cHeader").str(), "A");
    EXPECT_EQ(send(cols.arr()->items[1], "cHeader").str(), "B");
    EXPECT_EQ(send(clip, "GetText").str(), "") << "the clipboard it read is emptied";
    send(window, "End");
}

// The names are deliberately unsorted, each with a number from 10 to 50, so a row is told by its
// place: the second is Ana.
Value rowsOfNames() {
    Value a = Value::array();
    const char* names[] = {"Eva", "Ana", "Luis", "Bea", "Juan"};
    for (int i = 0; i < 5; ++i) a.arr()->items.push_back(Value::array({text(names[i]), num(10 * (i + 1))}));
    return a;
}

// The lines a report of an array browse prints (through the stand-in engine), with the rows
// selected first when `selected` is given.
std::vector<std::string> reportOf(Value rows, std::vector<int> selected = {}) {
    // Declared first, so it outlives the browse and the window and is still in place when the
    // printed lines are read at the end.
    StandInReport engine;
    Value window = picturetest::newShownWindow("Lista");
    Value brw = send(call("TXBROWSE"), "New", {window});
    call("XBRWSETDATASOURCE", {brw, rows});
    send(brw, "CreateFromCode");
    if (!selected.empty()) {
        send(brw, "_nMarqueeStyle", {num(6)});
        for (int n : selected) {
            // Moving to the bookmark makes row n current and Select then adds it, so the selection
            // keeps the order of the list given: {3, 1} selects Tres before Uno.
            send(brw, "BookMark", {num(n)});
            send(brw, "Select", {num(1)});
        }
    }
    send(brw, "Report", {text("Lista"), yes()});
    send(window, "End");
    return PrintedLines::lines();
}

Value oneColumn(std::initializer_list<const char*> names) {
    Value a = Value::array();
    for (const char* n : names) a.arr()->items.push_back(Value::array({text(n)}));
    return a;
}

TEST(XBrowseReport, EachRowOnceAndTheSelectedRowsInTheirOrder) {
    // Each printed line is the row's cells, each followed by a bar.
    EXPECT_EQ(reportOf(oneColumn({"Uno"})), std::vector<std::string>{"Uno|"});
    EXPECT_EQ(reportOf(oneColumn({"Uno", "Dos", "Tres"})), (std::vector<std::string>{"Uno|", "Dos|", "Tres|"}));
    EXPECT_EQ(reportOf(oneColumn({"Uno", "Dos", "Tres"}), {3, 1}), (std::vector<std::string>{"Tres|", "Uno|"}));
    EXPECT_TRUE(reportOf(Value::array()).empty());
}


TEST(XBrowseDialog, AnArrayOnTheScreenMovesWithTheKeysAndCloses) {
    // The script's steps fill these while the dialog is open; they are checked after it has
    // closed, so they must live outside the steps.
    Value brw;
    int64_t atAfterDown = 0;
    COLORREF highlight = 0, plain = 0;
    std::vector<std::string> buttons;
    guitest::GuiScript script;
    script.waitUntil([&] { return guitest::findWindow(L"#32770", "Nombres") != nullptr; })
        .then([&] {
            HWND d = guitest::findWindow(L"#32770", "Nombres");
            // Hidden buttons and those without text are left out, so the list holds what a user
            // can read on the dialog.
            for (int i = 0; HWND b = guitest::findChild(d, L"Button", i); ++i)
                if (IsWindowVisible(b) && !guitest::textOf(b).empty()) buttons.push_back(guitest::textOf(b));
            // The browse is found among the dialog's direct children by asking for the object
            // behind each handle; a child with no object is passed over.
            for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                Value obj = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(c))});
                if (obj.isObject() && rt::upperName(rt::className(obj)) == "TXBROWSE") brw = obj;
            }
            if (brw.isObject()) guitest::postKey(hwnd(brw), VK_DOWN);
        })
        .then([&] { atAfterDown = send(brw, "nArrayAt").asInt64(); })
        // What the browse paints after the key reaches the display some time later (later still
        // under load): read the screen until it shows the moved selection.
        .waitUntil([&] {
            HWND h = hwnd(brw);
            guitest::saveShown(h, "xbrowse.bmp");
            std::ifstream in("xbrowse.bmp", std::ios::binary);
            std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            RECT w{};
            GetWindowRect(h, &w);
            POINT origin{0, 0};
            ClientToScreen(h, &origin);
            // The picture starts at the window's corner but cell coordinates start at the client
            // area's, so the frame is added: with a border of 2 pixels, dx is 2.
            const int dx = origin.x - w.left, dy = origin.y - w.top;
            // Inside the first column's cell, clear of its text and its frame: row 2 (current)
            // and row 3.
            const Value second = send(brw, "aCellCoor", {num(2), num(1)}), third = send(brw, "aCellCoor", {num(3), num(1)});
            auto at = [&](const Value& c) {
                return guitest::bmpPixel(file, static_cast<int>(dx + c.arr()->items[3].asInt64() - 3),
                                         static_cast<int>(dy + c.arr()->items[0].asInt64() + 2));
            };
            highlight = at(second);
            plain = at(third);
            // False makes the script take another picture. If the colours never differ the wait
            // runs out, and timedOut() reports it below.
            return highlight != plain;
        }, "the screen to show the second row in the selection's colours")
        .then([&] {
            HWND d = guitest::findWindow(L"#32770", "Nombres");
            for (int i = 0; HWND b = guitest::findChild(d, L"Button", i); ++i)
                if (guitest::textOf(b) == "Close") guitest::clickButton(b);
        });
    // XBROWSE returns only when its dialog closes, so the steps above run during this call and the
    // last one, which clicks Close, ends it.
    script.run([&] { call("XBROWSE", {rowsOfNames(), text("Nombres")}); });
    EXPECT_FALSE(script.timedOut());
    ASSERT_TRUE(brw.isObject());
    EXPECT_EQ(atAfterDown, 2);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Print", "Excel", "Close"}));
    EXPECT_NE(highlight, plain) << "the second row shows the selection's colours";
}

// XBROWSENEW's looks: nClrFore on nClrBack in the cells; lTransparent with a gradient in
// uBackGround shows the gradient under the cells instead. Read from the screen.
class XBrowseNewLooks : public StaffTableTest {
protected:
    Value make(bool transparent) {
        window = picturetest::newShownWindow("Colores");
        MoveWindow(hwnd(window), 0, 0, 700, 420, TRUE);
        std::vector<Value> args(39);
        args[0] = window;
        args[1] = num(0), args[2] = num(0), args[3] = num(640), args[4] = num(330);
        // The colours are given in the transparent case too, so a blue cell there shows that the
        // yellow background was really left unpainted.
        args[13] = num(kRed), args[14] = num(kYellow);                                        // nClrFore, nClrBack
        args[17] = text("WBRW");
        args[21] = yes();                                                                     // lPixel
        if (transparent) {
            // Both ends of the gradient are the same blue, so the expected colour does not depend
            // on which pixel is read.
            args[34] = Value::array({Value::array({num(1), num(kBlue), num(kBlue)})});        // uBackGround
            args[37] = yes();                                                                 // lTransparent
        }
        Value brw = rt::runtime().call("XBROWSENEW", std::span<const Value>(args));
        pump();
        return brw;
    }
    // A pixel near the right end of row 2's first cell (not the current row), from the screen.
    COLORREF cellBack(const Value& brw) {
        // Row 1 is current and wears the selection's colours, so row 2 is read. Three pixels in
        // from the right and two down from the top keep clear of the frame and the text.
        const Value coor = send(brw, "aCellCoor", {num(2), num(1)});
        const int x = static_cast<int>(coor.arr()->items[3].asInt64() - 3), y = static_cast<int>(coor.arr()->items[0].asInt64() + 2);
        // The mask drops the top byte, so the pixel compares equal to a plain RGB value.
        return picturetest::screenPixel(hwnd(brw), x, y) & 0xFFFFFF;
    }
    // Text pixels in nClrFore, smoothed edges included.
    static bool reddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; }
    // reddish() takes kRed and its edges blended with a little yellow: a quarter of yellow gives
    // about (214, 64, 0), which counts, while an even blend, (228, 128, 0), and kYellow itself
    // fail on green.
    static constexpr COLORREF kRed = RGB(200, 0, 0), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255);
};

TEST_F(XBrowseNewLooks, TheCellsTakeTheColoursGiven) {
    const Value brw = make(false);
    EXPECT_FALSE(send(brw, "lTransparent").asLogical());
    // Painting reaches the screen some time after the messages are handled, so the pixel is read
    // again until it turns yellow or the wait gives up.
    EXPECT_TRUE(guitest::pumpUntil([&] { return cellBack(brw) == kYellow; })) << "waited for the yellow cell";
    const Value coor = send(brw, "aCellCoor", {num(2), num(1)});
    // The whole cell is scanned, edges included, because where the letters fall depends on the
    // font; more than five reddish pixels are enough to tell text from a stray one.
    int red = 0;
    for (int64_t y = coor.arr()->items[0].asInt64(); y <= coor.arr()->items[2].asInt64(); ++y)
        for (int64_t x = coor.arr()->items[1].asInt64(); x <= coor.arr()->items[3].asInt64(); ++x)
            red += reddish(picturetest::screenPixel(hwnd(brw), static_cast<int>(x), static_cast<int>(y)));
    EXPECT_GT(red, 5) << "the text in nClrFore";
}

TEST_F(XBrowseNewLooks, ATransparentBrowseShowsItsBackgroundUnderTheCells) {
    const Value brw = make(true);
    EXPECT_TRUE(send(brw, "lTransparent").asLogical());
    EXPECT_TRUE(guitest::pumpUntil([&] { return cellBack(brw) == kBlue; })) << "waited for the gradient under the cell";
}

}  // namespace xbrowse_test

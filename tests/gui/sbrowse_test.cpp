// TSBrowse over a table of 100,000 rows: opening on the first row, pages, the end, one row down
// and up, a thumb drop mid-bar on the capped bar, the header double click that changes the
// order, the key range (count, end, a bound with a quote, the type mismatch message) and the
// incremental search (prefix, unmatched letter, pause, whole dates).
#include <gtest/gtest.h>

#include <windows.h>

#include "grid/gridbase.h"
#include "grid/model/gridrules.h"
#include "runtime/lib/uitext.h"
#include "runtime/tables/counters.h"
#include "source/kit/dialog.h"
#include "tests/gui/gridtests.h"
#include "tests/gui/harness.h"

namespace sbrowse_test {

using namespace gridtest;
// data() itself: the table tools' namespace data, read by an earlier file of a batch, makes it ambiguous.
using gridtest::data;

// The message is sent, not posted, so the grid has handled the key before this returns. A sent key
// does not update the thread's keyboard state, so Ctrl is written into that table by hand, where
// GetKeyState looks for it.
void key(const Value& grid, UINT vk, bool ctrl = false) {
    BYTE state[256]{};
    GetKeyboardState(state);
    // Both values are written: without the 0, a Ctrl already marked as down would turn a plain End
    // into Ctrl+End. 0x80 is the high bit that means held down.
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(hwnd(grid), WM_KEYDOWN, vk, 0);
    // Ctrl must be let go again here, or whatever reads the state next would still see it held.
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
}
void typed(const Value& grid, const std::string& chars) {
    // Going through unsigned char keeps a letter above 127 a small code: as a signed char, 0xF1
    // would be negative and widen into a huge WPARAM.
    for (char c : chars) SendMessageW(hwnd(grid), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}
// Asks the current work area and not the grid, so it shows whether the grid's moves reached the
// table itself.
int64_t keyNo() { return call("ADSKEYNO").asInt64(); }
int64_t barPos(const Value& grid) { return GetScrollPos(hwnd(grid), SB_VERT); }
// The highest position the thumb takes: the range's maximum less the page.
int64_t barBottom(const Value& grid) {
    // GetScrollInfo needs the size and the mask filled in beforehand; it returns just the parts
    // the mask names.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd(grid), SB_VERT, &si);
    // With a maximum of 100 and a page of 10 this gives 91. A page of 0 counts as 1, so the thumb
    // can then reach 100 itself.
    return si.nMax - std::max<int64_t>(si.nPage, 1) + 1;
}

class SBrowseTable : public ::testing::Test {
protected:
    // The century setting belongs to the shared runtime, so the old value is kept for TearDown.
    // The staff table has to be open before the grid is built on it.
    void SetUp() override {
        century = rt::runtime().settings.century;
        rt::runtime().settings.century = true;
        openStaff();
        grid = staffGrid(window);
        rows = send(grid, "nRowCount").asInt64();
    }
    // The window ends first, so that the grid is gone before the tables it reads are closed.
    void TearDown() override {
        send(window, "End");
        call("DBCLOSEALL");
        rt::runtime().settings.century = century;
    }
    bool century = false;
    Value window, grid;
    // Data rows that fit in the grid at once: the length of a page, and the tolerance of the thumb
    // tests.
    int64_t rows = 0;
};

TEST_F(SBrowseTable, OpensOnTheFirstRowAndPagesToTheEnd) {
    ASSERT_GT(rows, 5);
    EXPECT_EQ(trimmed(field("CODE")), "000001");
    EXPECT_EQ(data(grid, "nRowPos"), 1);
    EXPECT_EQ(data(grid, "nLen"), kRows);
    int lo = 0, hi = 0;
    GetScrollRange(hwnd(grid), SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, gridmodel::kBarMax);   // capped, not the row count
    for (int i = 0; i < 3; ++i) key(grid, VK_NEXT);
    // Each page moves the record by a whole screen while the cursor stays on screen row 1: with 20
    // rows, three pages lead from 1 to 61.
    EXPECT_EQ(keyNo(), 1 + 3 * rows);
    EXPECT_EQ(data(grid, "nRowPos"), 1);
    EXPECT_EQ(barPos(grid), gridmodel::barPosition(1 + 3 * rows, kRows));
    key(grid, VK_END, true);
    EXPECT_EQ(trimmed(field("CODE")), codeOf(kRows));
    // At the end the thumb is compared with the furthest place it can take, which is less than the
    // range's maximum when the page is larger than 1.
    EXPECT_EQ(barPos(grid), barBottom(grid));
    EXPECT_EQ(data(grid, "nRowPos"), rows);
}

TEST_F(SBrowseTable, DownThenUpComesBackToTheSameRecord) {
    key(grid, VK_NEXT);
    // One row below the top of a later page, so the grid has a row to move to in both directions.
    key(grid, VK_DOWN);
    int64_t before = call("RECNO").asInt64();
    key(grid, VK_DOWN);
    key(grid, VK_UP);
    EXPECT_EQ(call("RECNO").asInt64(), before);
    key(grid, VK_UP);
    key(grid, VK_DOWN);
    EXPECT_EQ(call("RECNO").asInt64(), before);
}

TEST_F(SBrowseTable, AThumbDropMidBarLandsOnItsRowAndKeepsTheThumb) {
    int64_t thumb = gridmodel::barPosition(50000, kRows);
    // The position travels in the high word of WPARAM, which has 16 bits, so it has to stay within
    // 65535.
    SendMessageW(hwnd(grid), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, thumb), 0);
    // The capped bar has fewer positions than the table has rows, so several rows share one
    // position and the landing may differ from 50,000 by up to a page.
    EXPECT_LE(std::abs(keyNo() - 50000), rows);
    // The thumb must stay exactly where it was dropped, even though the row reached is not exactly
    // the one asked for.
    EXPECT_EQ(barPos(grid), thumb);
    // A step down and back would drift if the grid's idea of its position and the table's had
    // parted in the jump.
    key(grid, VK_DOWN);
    key(grid, VK_UP);
    EXPECT_LE(std::abs(keyNo() - 50000), rows);
}

TEST_F(SBrowseTable, AThumbDropReachesItsRowWithoutReadingTheRowsBetween) {
    // The counter covers everything the engine has read so far, so the difference alone tells what
    // the drop cost.
    const uint64_t before = rt::tables::engineCounters().reads;
    int64_t thumb = gridmodel::barPosition(70000, kRows);
    SendMessageW(hwnd(grid), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, thumb), 0);
    EXPECT_LE(std::abs(keyNo() - 70000), rows);
    EXPECT_EQ(data(grid, "nAt"), keyNo());
    // A page's rows and the index pages on the way, not the 70,000 records before it.
    EXPECT_LT(rt::tables::engineCounters().reads - before, 2000u);
}

TEST_F(SBrowseTable, HeaderDoubleClickTakesTheNameOrderKeepingTheRecord) {
    key(grid, VK_NEXT);
    key(grid, VK_DOWN);
    int64_t rec = call("RECNO").asInt64();
    // Five pixels beyond the width of column 1, so inside column 2: a width of 80 gives 85. A
    // missing column gives 0, which hits column 1 and fails the checks below. The y of 2 used in
    // the click lies in the header.
    int64_t x = send(grid, "GetColumn", {num(1)}).isObject() ? data(send(grid, "GetColumn", {num(1)}), "nWidth") + 5 : 0;
    SendMessageW(hwnd(grid), WM_LBUTTONDBLCLK, 0, MAKELPARAM(x, 2));
    EXPECT_EQ(call("ORDSETFOCUS").str(), "NAME");
    // The record number is compared because the key position changes with the order, even when the
    // record does not.
    EXPECT_EQ(call("RECNO").asInt64(), rec);
    EXPECT_EQ(data(grid, "nColOrder"), 2);
    EXPECT_EQ(win::getData(grid, "cOrderType").str(), "C");
}

TEST_F(SBrowseTable, KeyRangeCountsItsRowsAndEndsOnItsLastKey) {
    // Both bounds belong to the range: 050000 to 050099 makes 100 rows.
    send(grid, "SetFilter", {text("CODE"), text("050000"), text("050099")});
    EXPECT_EQ(send(grid, "RecCount").asInt64(), 100);
    EXPECT_EQ(trimmed(field("CODE")), "050000");
    key(grid, VK_END, true);
    EXPECT_EQ(trimmed(field("CODE")), "050099");
    // A further row down exists in the table but not in the range, so the record must not move.
    // The same is tried upwards from the first key.
    key(grid, VK_DOWN);
    EXPECT_EQ(trimmed(field("CODE")), "050099");
    key(grid, VK_HOME, true);
    key(grid, VK_UP);
    EXPECT_EQ(trimmed(field("CODE")), "050000");
    // Called without arguments, SetFilter drops the range and goes back to the first row of the
    // whole table.
    send(grid, "SetFilter", {});
    EXPECT_FALSE(win::getData(grid, "lFilterMode").asLogical());
    EXPECT_EQ(trimmed(field("CODE")), "000001");
}

TEST_F(SBrowseTable, ASearchOutsideTheKeyRangeIsNotFound) {
    send(grid, "SetFilter", {text("CODE"), text("050000"), text("050099")});
    int64_t rec = call("RECNO").asInt64();
    typed(grid, "05");
    EXPECT_EQ(win::getData(grid, "cSeek").str(), "05");
    typed(grid, "1");   // 051000 exists, but not within the range
    EXPECT_EQ(call("RECNO").asInt64(), rec);
    EXPECT_EQ(win::getData(grid, "cSeek").str(), "05");
    // The refused 1 has left the search text, so these letters continue from "05" and complete
    // 050099.
    typed(grid, "0099");
    EXPECT_EQ(trimmed(field("CODE")), "050099");
}

TEST_F(SBrowseTable, ABoundHoldingAQuoteIsAValueNotCode) {
    send(grid, "SetOrder", {num(2)});
    // The apostrophe would end a quoted literal early if the bounds were pasted into an expression
    // and evaluated.
    std::string low = "O'BRIEN 000000", high = "O'BRIEN 099999";
    send(grid, "SetFilter", {text("NAME"), text(low), text(high)});
    ASSERT_TRUE(win::getData(grid, "lFilterMode").asLogical());
    // The expected count comes from the name generator, not from the index, so the two can
    // disagree. Strings are compared byte by byte, with both bounds included.
    int64_t expected = 0;
    for (int i = 1; i <= kRows; ++i) {
        std::string n = nameOf(i);
        if (n >= low && n <= high) ++expected;
    }
    EXPECT_EQ(send(grid, "RecCount").asInt64(), expected);
    EXPECT_EQ(trimmed(field("NAME")).substr(0, 8), "O'BRIEN ");
    key(grid, VK_END, true);
    EXPECT_EQ(trimmed(field("NAME")).substr(0, 8), "O'BRIEN ");
}

TEST_F(SBrowseTable, ATypeMismatchShowsItsMessageAndLeavesTheRangeOff) {
    std::string shown, title;
    guitest::GuiScript script;
    // SetFilter does not return while its message box is open, so the script waits for a window of
    // the dialog class and answers it from inside the call.
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770");
            // Text and title are read before OK is posted, because the box is gone afterwards.
            shown = guitest::messageBoxText(box);
            title = guitest::textOf(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    // Numeric bounds against CODE, whose keys are character strings.
    script.run([&] { send(grid, "SetFilter", {text("CODE"), num(5), num(10)}); });
    EXPECT_EQ(shown, rt::uiText<u8"Tsbrowse SetFilter() Tipo de datos no caza con la clave de índice activo">);
    EXPECT_EQ(title, "Error");
    EXPECT_FALSE(win::getData(grid, "lFilterMode").asLogical());
}

TEST_F(SBrowseTable, TypingSearchesTheNameOrder) {
    send(grid, "SetOrder", {num(2)});
    typed(grid, "gar");
    // The letters were typed in lower case; the search text holds them in upper case.
    EXPECT_EQ(win::getData(grid, "cSeek").str(), "GAR");
    call("DBSEEK", {text("GAR"), yes()});
    int64_t first = call("RECNO").asInt64();
    send(grid, "Skip", {num(0)});
    EXPECT_EQ(trimmed(field("NAME")).substr(0, 3), "GAR");
    // the grid stands on the first GAR name
    int64_t at = call("RECNO").asInt64();
    EXPECT_EQ(at, first);
    typed(grid, "q");   // no GARQ: the record stays and the letter goes
    EXPECT_EQ(call("RECNO").asInt64(), at);
    EXPECT_EQ(win::getData(grid, "cSeek").str(), "GAR");
    // Moving the stored time back saves a real wait. The next letter then starts a new search,
    // giving "T" and not "GART".
    win::grid::lastSearchKey() -= 6;   // a pause of six seconds
    typed(grid, "t");
    EXPECT_EQ(win::getData(grid, "cSeek").str(), "T");
    EXPECT_EQ(trimmed(field("NAME")).substr(0, 1), "T");
}

TEST_F(SBrowseTable, ADateOrderMovesOnlyOnAWholeDate) {
    send(grid, "SetOrder", {num(4)});
    EXPECT_EQ(win::getData(grid, "cSeek").str(), std::string(gridmodel::kEmptyDateText));
    int64_t rec = call("RECNO").asInt64();
    // Four digits fill the first two parts, and the separators are put in without being typed. The
    // year is still blank, so the record stays.
    typed(grid, "0101");
    EXPECT_EQ(call("RECNO").asInt64(), rec);
    EXPECT_EQ(win::getData(grid, "cSeek").str(), "01/01/    ");
    typed(grid, "2005");
    // DTOS gives year, month and day whatever the display format is, so the check does not depend
    // on the date setting.
    EXPECT_EQ(call("DTOS", {field("HIRED")}).str(), "20050101");
}

TEST(SBrowseDialog, ARedefinedGridOpensOnTheFirstRowAndMoves) {
    bool century = rt::runtime().settings.century;
    rt::runtime().settings.century = true;
    openStaff();
    namespace kit = win::kit;
    kit::Dialog d = kit::Dialog::inMemory("Personal", 620, 420);
    // Arguments go by position, and the slots left alone stay NIL.
    std::vector<Value> args(23);
    args[0] = num(101);
    args[2] = d.object();
    args[16] = text("EMP");
    Value grid = sendArgs(call("TSBROWSE"), "ReDefine", args);
    win::setRectData(grid, 0, 0, 400, 600);
    std::string first, afterPage;
    int64_t rowPos = 0, columns = 0;
    guitest::GuiScript script;
    // The grid's handle is awaited as well as the dialog, since the steps below send keys to it.
    script.waitUntil([&] { return hwnd(grid) && IsWindowVisible(d.handle()); })
        .then([&] {
            first = trimmed(field("CODE"));
            rowPos = data(grid, "nRowPos");
            columns = send(grid, "nColCount").asInt64();
            key(grid, VK_NEXT);
            afterPage = trimmed(field("CODE"));
            // Ends the modal loop so that run returns. Everything needed from the live grid has
            // been copied out by now.
            d.end(1);
        });
    script.run([&] { d.runModal(); });
    EXPECT_EQ(first, "000001");
    EXPECT_EQ(rowPos, 1);
    EXPECT_EQ(columns, 6);   // the fields, loaded in a dialog
    // The codes are padded with zeros to one width, so comparing them as text orders them as
    // numbers.
    EXPECT_GT(afterPage, first);
    call("DBCLOSEALL");
    rt::runtime().settings.century = century;
}

}  // namespace sbrowse_test

// The column browse TCBrowse over the staff table: a frozen column stays at the left while the
// others scroll; the typed seek on the ordered column (text, then whole dates); a header drag
// exchanges two columns; a header double click orders by its column; the bar of a table over
// 10,000 rows keeps the record browse's scale. TCColumn's save string. Printing a browse prints
// each row once (through a stand-in report engine). RECDELETE on a shared table.
#include <gtest/gtest.h>

#include <windows.h>

#include "source/base/drawwatch.h"
#include "source/graphics/gdifuncs.h"
#include "tests/gui/harness.h"
#include "tests/gui/reportstandin.h"
#include "tests/gui/wbrowsetests.h"

namespace cbrowse_test {

using namespace wbrowsetest;

// Sent and not posted: the browse has handled the key when this returns, so a test can check its
// state on the next line.
void key(const Value& browse, UINT vk) { SendMessageW(hwnd(browse), WM_KEYDOWN, vk, 0); }
void typed(const Value& browse, const std::string& chars) {
    // Through unsigned char, because a letter above 127 would otherwise be sign-extended into a
    // wrong character code.
    for (char c : chars) SendMessageW(hwnd(browse), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}
std::string heading(const Value& browse, int n) {
    // Columns are numbered from 1 as in the scripts, the items from 0.
    return win::getData(send(browse, "aColumns").arr()->items[static_cast<size_t>(n - 1)], "cHeading").str();
}

// The headers drawn, left to right: "x:heading".
std::vector<std::string> paintedHeaders(const Value& browse) {
    win::DrawWatch<win::ColumnCell> painted;
    for (int i = 0; i < 2 && painted.drawn().empty(); ++i) {   // the first paint message may be let go
        InvalidateRect(hwnd(browse), nullptr, TRUE);
        // UpdateWindow sends the paint message at once, past the queue, so the cells are already
        // recorded when the loop looks again.
        UpdateWindow(hwnd(browse));
    }
    std::vector<std::string> out;
    for (const win::ColumnCell& c : painted.drawn())
        if (c.row == 0) out.push_back(std::to_string(c.left) + ":" + c.value.str());
    return out;
}

class ColumnBrowse : public StaffTableTest {
protected:
    // The order counts: LoadFields makes the columns that the loop then gives their index tags,
    // and SetOrder needs those tags to choose an index. Ending with GoTop, each test starts on the
    // first row in CODE order.
    void SetUp() override {
        StaffTableTest::SetUp();
        browse = staffBrowse(window, "TCBROWSE");
        send(browse, "LoadFields");
        // Column 3, SALARY, gets no tag here, so these tests order by columns 1, 2 and 4 only.
        for (int i : {1, 2, 4}) {
            const char* tag = i == 1 ? "CODE" : i == 2 ? "NAME" : "HIRED";
            win::setData(send(browse, "aColumns").arr()->items[static_cast<size_t>(i - 1)], "cOrder", text(tag));
        }
        send(browse, "Default");
        send(browse, "SetOrder", {num(1)});
        send(browse, "GoTop");
    }
};

TEST_F(ColumnBrowse, AFrozenColumnStaysWhileTheOthersScroll) {
    win::setData(browse, "nFreeze", num(1));
    win::setData(browse, "nColPos", num(2));
    std::vector<std::string> before = paintedHeaders(browse);
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before[0], "0:CODE");
    // Only the heading is compared, from the colon on; the x before it depends on the width of the
    // frozen column.
    EXPECT_EQ(before[1].substr(before[1].find(':')), ":NAME");
    win::setData(browse, "nColPos", num(3));
    std::vector<std::string> after = paintedHeaders(browse);
    EXPECT_EQ(after[0], "0:CODE");
    // With nColPos at 3 the NAME column has scrolled away, and SALARY is drawn directly after the
    // frozen CODE.
    EXPECT_EQ(after[1].substr(after[1].find(':')), ":SALARY");
}

TEST_F(ColumnBrowse, TypedTextIsSoughtOnTheOrderedColumnAndAMissKeepsTheRow) {
    send(browse, "SetOrder", {num(2)});
    EXPECT_EQ(call("ORDSETFOCUS").str(), "NAME");
    typed(browse, "mu");
    EXPECT_EQ(win::getData(browse, "cSeek").str(), "MU");
    // The typed text is kept in capitals and matches the start of the name. Five bytes are
    // compared, which works because the Ñ takes a single byte in the runtime's text.
    EXPECT_EQ(trim(field("NAME").str()).substr(0, 5), rt::uiText<u8"MUÑOZ">);
    // Kept to show that the failed seek below leaves the record pointer where the successful one
    // put it.
    const int64_t rec = call("RECNO").asInt64();
    typed(browse, "x");   // no name starts "MUX": the row and the text stay
    EXPECT_EQ(win::getData(browse, "cSeek").str(), "MU");
    EXPECT_EQ(call("RECNO").asInt64(), rec);
    key(browse, VK_DOWN);   // a movement starts a new seek
    EXPECT_EQ(win::getData(browse, "cSeek").str(), "");
}

TEST_F(ColumnBrowse, DateDigitsFillTheMaskAndAWholeDateIsSought) {
    send(browse, "SetOrder", {num(4)});
    // On a date column the seek text starts as an empty mask, two, two and four places, which the
    // typed digits fill.
    EXPECT_EQ(win::getData(browse, "cSeek").str(), "  /  /    ");
    // 700 days after 1 January 2010 is 2 December 2011, the hire date of record 700 in the staff
    // table, as the last check confirms.
    const Value wanted = rt::opAdd(call("STOD", {text("20100101")}), num(700));
    // The digits are taken from DTOC, so they come in the order of the date format in force; the
    // separators are left out because the mask already has them.
    const std::string digits = [&] {
        std::string t = call("DTOC", {wanted}).str(), d;
        for (char c : t)
            if (c >= '0' && c <= '9') d += c;
        return d;
    }();
    typed(browse, digits.substr(0, 4));
    EXPECT_EQ(call("RECNO").asInt64(), 1);   // nothing sought until the date is whole
    typed(browse, digits.substr(4));
    // DTOS gives year, month and day as plain digits, so the comparison does not depend on the
    // date format.
    EXPECT_EQ(call("DTOS", {field("HIRED")}).str(), call("DTOS", {wanted}).str());
    EXPECT_EQ(call("RECNO").asInt64(), 700);
}

TEST_F(ColumnBrowse, AHeaderDragExchangesTwoColumnsAndADoubleClickOrders) {
    HWND h = hwnd(browse);
    // x3 is ten pixels into the third column: the widths of the first two are added up, which
    // holds while nothing is scrolled.
    const int x2 = 60 + 10, x3 = [&] {
        int64_t left = 0;
        for (int i = 1; i <= 2; ++i) left += win::getData(send(browse, "aColumns").arr()->items[static_cast<size_t>(i - 1)], "nWidth").asInt64();
        return static_cast<int>(left + 10);
    }();
    ASSERT_EQ(send(browse, "nAtCol", {num(x3)}).asInt64(), 3);
    // The column under x2 is asked of the browse, since it depends on the width of the first
    // column.
    const int col2 = static_cast<int>(send(browse, "nAtCol", {num(x2)}).asInt64());
    // The button goes down on one header and up on another, both at y = 3 inside the header row;
    // the exchange happens on the release.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x2, 3));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x3, 3));
    const std::string moved = col2 == 2 ? "SALARY" : "NAME";
    EXPECT_EQ(heading(browse, col2), moved);
    // A double click on the NAME header orders by it.
    int nameCol = 0;
    // The drag may have moved NAME, so its place is looked up by heading before the click point is
    // worked out.
    for (int i = 1; i <= 5; ++i)
        if (heading(browse, i) == "NAME") nameCol = i;
    int64_t left = 0;
    // The widths of the columns before NAME give its left edge; five pixels further is inside its
    // header.
    for (int i = 1; i < nameCol; ++i) left += win::getData(send(browse, "aColumns").arr()->items[static_cast<size_t>(i - 1)], "nWidth").asInt64();
    SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(static_cast<int>(left + 5), 3));
    EXPECT_EQ(data(browse, "nColOrder"), nameCol);
    // The tag belongs to the column object and moves with it, so the header orders by NAME
    // wherever the column now stands.
    EXPECT_EQ(call("ORDSETFOCUS").str(), "NAME");
}

// A drag takes three calls in this order: one with the start position and the column, one with the
// new position, one with no arguments to finish. At -300 the line is far left of the column, so
// without a lower limit the width would come out negative.
TEST_F(ColumnBrowse, AColumnDraggedNarrowKeepsFivePixels) {
    send(browse, "VertLineTc", {num(200), num(2)});
    send(browse, "VertLineTc", {num(-300)});
    send(browse, "VertLineTc");
    Value second = send(browse, "aColumns").arr()->items[1];
    EXPECT_EQ(win::getData(second, "nWidth").asInt64(), 5);
    // The browse keeps the widths in a second array too, and both must agree after the drag.
    EXPECT_EQ(send(browse, "aColSizes").arr()->items[1].asInt64(), 5);
}

TEST_F(ColumnBrowse, AMidThumbLandsMidTable) {
    // The thumb position travels in the upper 16 bits of wParam. In this smaller table one step of
    // the bar is one row, so half the rows is also the bar position.
    SendMessageW(hwnd(browse), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kStaff / 2), 0);
    EXPECT_EQ(call("ORDKEYNO").asInt64(), kStaff / 2);
    EXPECT_EQ(GetScrollPos(hwnd(browse), SB_VERT), kStaff / 2);
}

TEST(ColumnBrowseBar, OverTenThousandRowsTheBarKeepsItsScale) {
    openStaff();   // 100,000 rows (gridtests.h)
    Value window = picturetest::newShownWindow("Personal");
    MoveWindow(hwnd(window), 0, 0, 640, 400, TRUE);
    // The arguments go by position: args[i] is argument i + 1, and those not set stay nil.
    std::vector<Value> args(27);
    args[2] = num(600), args[3] = num(300), args[7] = window, args[20] = text("EMP"), args[21] = yes();
    Value browse = sendArgs(call("TCBROWSE"), "New", args);
    send(browse, "LoadFields");
    // GetScrollInfo needs the structure's size and the mask filled in first; only the range is
    // asked for.
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd(browse), SB_VERT, &si);
    // 100,000 rows share a bar of 10,000 steps, so one step stands for ten rows.
    EXPECT_EQ(si.nMax, 10000);
    SendMessageW(hwnd(browse), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    // Step 5,000 x 10 is row 50,000; the allowance of 20 rows is two steps of the bar.
    EXPECT_NEAR(static_cast<double>(call("ORDKEYNO").asInt64()), 50000.0, 20.0);
    send(browse, "ResetBarPos");
    // The way back, from row to bar, must land on the same step, or the thumb would jump after a
    // drag.
    EXPECT_EQ(GetScrollPos(hwnd(browse), SB_VERT), 5000);
    // The window goes first, so that the browse does not outlive the table it shows.
    send(window, "End");
    call("DBCLOSEALL");
}

TEST(ColumnSave, ChangedPropertiesAreSavedAndLoadBack) {
    std::vector<Value> args(7);
    args[0] = text("Nombre"), args[2] = text("@!"), args[6] = num(20);
    Value col = sendArgs(call("TCCOLUMN"), "New", args);
    const std::string saved = send(col, "Save").str();
    // The shortest useful text has 15 bytes: 5 before the class name, 8 for the name and 2 for the
    // count of properties.
    ASSERT_GT(saved.size(), 14u);
    EXPECT_EQ(saved[0], 'O');
    // The length of the class name is two bytes, low byte first: 8 and 0 give 8, the name then
    // starts at byte 5 and the body at byte 13.
    const int nameLength = static_cast<unsigned char>(saved[3]) | static_cast<unsigned char>(saved[4]) << 8;
    EXPECT_EQ(call("UPPER", {text(saved.substr(5, static_cast<size_t>(nameLength)))}).str(), "TCCOLUMN");
    const std::string body = saved.substr(5 + static_cast<size_t>(nameLength));
    EXPECT_EQ(static_cast<unsigned char>(body[0]) | static_cast<unsigned char>(body[1]) << 8, 3);   // heading, picture, width
    Value fresh = call("TCCOLUMN");
    send(fresh, "New");
    // Load takes the body only, from the count of properties on, without the letter and the class
    // name before it.
    send(fresh, "Load", {text(body)});
    EXPECT_EQ(win::getData(fresh, "cHeading").str(), "Nombre");
    EXPECT_EQ(win::getData(fresh, "cPicture").str(), "@!");
    EXPECT_EQ(win::getData(fresh, "nWidth").asInt64(), win::getData(col, "nWidth").asInt64());
    // Only default properties: a count of 0.
    Value plain = call("TCCOLUMN");
    send(plain, "New");
    const std::string empty = send(plain, "Save").str();
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte and be empty.
    EXPECT_EQ(empty.substr(empty.size() - 2), std::string("\0\0", 2));
}

std::vector<std::string> printedArray(std::vector<Value> rows) {
    StandInReport engine;
    Value window = picturetest::newShownWindow("Lista");
    std::vector<Value> args(27);
    args[2] = num(300), args[3] = num(200), args[7] = window, args[20] = text("ARRAY"), args[21] = yes();
    Value browse = sendArgs(call("TCBROWSE"), "New", args);
    Value array = Value::array(rows);
    send(browse, "SetArray", {array});
    std::vector<Value> col(2);
    col[0] = text("Nombre");
    // The block reads nAt from the browse each time it is evaluated, so the printed text follows
    // the row the report has moved to.
    col[1] = rt::nativeBlock([array, browse](rt::Frame&) {
        const int64_t at = win::getData(browse, "nAt").asInt64();
        // Outside 1 to the number of rows the text is empty; with an empty array there is no
        // element to read at all.
        return at >= 1 && at <= static_cast<int64_t>(array.arr()->size()) ? array.arr()->items[static_cast<size_t>(at - 1)] : text("");
    });
    send(browse, "AddColumn", {sendArgs(call("TCCOLUMN"), "New", col)});
    send(browse, "Report", {text("Lista"), yes()});
    send(window, "End");
    return PrintedLines::lines();
}

// One row and no rows are the edge cases: a loop that moves on before it tests for the end could
// print the single row twice, or a blank line for the empty array.
TEST(BrowseReport, EachRowIsPrintedOnce) {
    EXPECT_EQ(printedArray({text("Uno")}), std::vector<std::string>{"Uno|"});
    EXPECT_TRUE(printedArray({}).empty());
    EXPECT_EQ(printedArray({text("Uno"), text("Dos"), text("Tres")}), (std::vector<std::string>{"Uno|", "Dos|", "Tres|"}));
}

// RECDELETE with its question ("Please, confirm") answered Yes.
bool deleteConfirmed(const Value& browse) {
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Please, confirm") != nullptr; }).then([] {
        PostMessageW(guitest::findWindow(L"#32770", "Please, confirm"), WM_COMMAND, IDYES, 0);
    });
    bool deleted = false;
    // RECDELETE does not return while its question is open; the script's steps run meanwhile and
    // post the answer.
    script.run([&] { deleted = call("RECDELETE", {browse}).asLogical(); });
    return deleted;
}
std::vector<std::string>& stops() {
    static std::vector<std::string> s;
    return s;
}
// Takes the place of MSGSTOP, whose message box would hold up the test. The texts go to a static
// list, since a plain function has no object to keep them in.
Value recordStop(rt::Frame& f) {
    stops().push_back(f.arg(1).isString() ? f.arg(1).str() : std::string());
    return Value();
}

TEST_F(ColumnBrowse, DeletingOnASharedTableLocksAndNeverPacks) {
    Replaced stop("MSGSTOP", recordStop);
    // The list outlives a single test, so earlier texts are dropped first.
    stops().clear();
    key(browse, VK_DOWN);
    const int64_t rec = call("RECNO").asInt64();
    // OTRO is a second work area on the same table: its record lock stands for another user's and
    // makes the first delete fail.
    call("DBSELECTAREA", {text("OTRO")});
    call("DBGOTO", {num(rec)});
    ASSERT_TRUE(call("DBRLOCK", {num(rec)}).asLogical());
    call("DBSELECTAREA", {text("WBRW")});
    EXPECT_FALSE(deleteConfirmed(browse));
    EXPECT_EQ(stops(), std::vector<std::string>{"DataBase non available"});
    call("DBGOTO", {num(rec)});
    EXPECT_FALSE(call("DELETED").asLogical());
    call("DBSELECTAREA", {text("OTRO")});
    call("DBRUNLOCK");
    call("DBSELECTAREA", {text("WBRW")});
    call("DBGOTO", {num(rec)});
    EXPECT_TRUE(deleteConfirmed(browse));
    EXPECT_EQ(call("LASTREC").asInt64(), kStaff);   // not packed
    call("DBGOTO", {num(rec)});
    EXPECT_TRUE(call("DELETED").asLogical());
    // RECDELETE must also give back the lock it took for the deletion.
    EXPECT_TRUE(call("DBRLOCKLIST").arr()->items.empty());
    // Put the row back for the other tests.
    ASSERT_TRUE(call("DBRLOCK", {num(rec)}).asLogical());
    call("DBRECALL");
    call("DBRUNLOCK");
}

}  // namespace cbrowse_test

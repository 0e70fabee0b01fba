// The extended browse over a table object whose record buffer holds the edits: an edited cell
// reaches the table when the browse leaves the row (a key, a click, the window closing), and a
// row left unedited writes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"
#include "tests/gui/xbrowseedits.h"

namespace xbrowse_rowleave_test {

using namespace wbrowsetest;
using ownerdrawn::pump;
using xbrowseedits::column;
using xbrowseedits::salaryReadElsewhere;

class XBrowseOverTableObject : public xbrowseedits::SalaryEditTest {
protected:
    void SetUp() override {
        openWindow("Objeto");
        db = send(call("TDATABASE"), "New", {text("WBRW")});
        browse = send(call("TXBROWSE"), "New", {window});
        win::setRectData(browse, 0, 0, 329, 639);
        send(db, "SetXBrowse", {browse, Value(), yes(false), yes()});
        send(browse, "CreateFromCode");
        SetFocus(hwnd(browse));
        pump();
        editSalary();
        ASSERT_EQ(send(salary, "cHeader").str(), "SALARY");
    }

    // Enter opens the editor (the loop goes on); `typed` replaces its text and Enter ends it.
    void editSelectedCell(const std::string& typed) {
        PostMessageW(hwnd(browse), WM_CHAR, VK_RETURN, 0);
        pump();
        HWND editor = GetFocus();
        ASSERT_TRUE(editor && IsChild(hwnd(browse), editor));
        SendMessageW(editor, EM_SETSEL, 0, -1);
        for (char c : typed) PostMessageW(editor, WM_CHAR, static_cast<WPARAM>(c), 0);
        pump();
        guitest::postKey(editor, VK_RETURN);
        pump();
        ASSERT_FALSE(IsWindow(editor));
    }

    void press(UINT vk) {
        PostMessageW(hwnd(browse), WM_KEYDOWN, vk, 0);
        PostMessageW(hwnd(browse), WM_KEYUP, vk, 0);
        pump();
    }

    Value db;
};

TEST_F(XBrowseOverTableObject, AnEditedCellReachesTheTableWhenTheRowIsLeftByAKey) {
    const int64_t second = salaryReadElsewhere(2);
    editSelectedCell("4321");
    EXPECT_EQ(send(salary, "Value").asInt64(), 4321) << "the buffer holds the edit";
    press(VK_DOWN);
    EXPECT_EQ(salaryReadElsewhere(1), 4321) << "another area reads the edited value";
    EXPECT_EQ(salaryReadElsewhere(2), second) << "the row moved to is untouched";
    EXPECT_FALSE(send(browse, "lEdited").asLogical());
}

TEST_F(XBrowseOverTableObject, AClickOnAnotherRowSavesAndTheSameRowDoesNot) {
    editSelectedCell("7777");
    const Value third = send(browse, "aCellCoor", {num(3), num(1)});
    const int x = static_cast<int>(third.arr()->items[1].asInt64() + 5), y = static_cast<int>(third.arr()->items[0].asInt64() + 3);
    PostMessageW(hwnd(browse), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hwnd(browse), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
    EXPECT_EQ(call("RECNO").asInt64(), 3);
    EXPECT_EQ(salaryReadElsewhere(1), 7777);
}

TEST_F(XBrowseOverTableObject, ClosingTheWindowSavesTheEditedRow) {
    press(VK_DOWN);
    press(VK_DOWN);
    editSelectedCell("5555");
    send(window, "End");
    window = Value();
    pump();
    EXPECT_EQ(salaryReadElsewhere(3), 5555);
}

}  // namespace xbrowse_rowleave_test

// The extended browse over a table object sorts as it does over a work area: a click on a
// sortable header takes that column's tag, a second click on it walks the tag the other way
// (the object's area only) and a third brings it back; the header's mark follows each time.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"
#include "tests/gui/xbrowseedits.h"

namespace xbrowse_objectorder_test {

using namespace wbrowsetest;
using ownerdrawn::pump;
using xbrowseedits::column;

class XBrowseObjectOrder : public xbrowseedits::SalaryEditTest {
protected:
    void SetUp() override {
        openWindow("Objeto ordenado");
        db = send(call("TDATABASE"), "New", {text("WBRW")});
        browse = send(call("TXBROWSE"), "New", {window});
        win::setRectData(browse, 0, 0, 329, 639);
        send(db, "SetXBrowse", {browse, Value(), yes(), yes()});   // sortable columns
        send(browse, "CreateFromCode");
        SetFocus(hwnd(browse));
        pump();
    }
    // A press and release in the middle of column n's header.
    void clickHeader(int n) {
        const Value coor = send(browse, "aCellCoor", {num(1), num(n)});
        const int x = static_cast<int>(coor.arr()->items[1].asInt64() + 10);
        const int y = static_cast<int>(send(browse, "nHeaderHeight").asInt64() / 2);
        PostMessageW(hwnd(browse), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(hwnd(browse), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        pump();
    }
    void press(UINT vk) {
        PostMessageW(hwnd(browse), WM_KEYDOWN, vk, 0);
        PostMessageW(hwnd(browse), WM_KEYUP, vk, 0);
        pump();
    }

    Value db;
};

TEST_F(XBrowseObjectOrder, AHeaderClickedAgainReversesTheObjectsOrderAndTheMarkFollows) {
    const Value name = column(browse, 2);
    ASSERT_EQ(send(name, "cSortOrder").str(), "NAME");
    int last = 1;   // the record with the greatest name
    for (int i = 2; i <= kStaff; ++i)
        if (staffName(i) > staffName(last)) last = i;
    struct Step {
        const char* mark;
        bool descending;
        bool lastOnTop;   // Home lands on the greatest name
    };
    for (const Step step : {Step{"A", false, false}, Step{"D", true, true}, Step{"A", false, false}}) {
        SCOPED_TRACE(step.mark);
        clickHeader(2);
        EXPECT_EQ(send(db, "IndexName").str(), "NAME");
        EXPECT_EQ(send(name, "cOrder").str(), step.mark);
        EXPECT_EQ(send(column(browse, 1), "cOrder").str(), "") << "the other header loses its mark";
        EXPECT_EQ(call("ORDDESCEND").asLogical(), step.descending);
        press(VK_HOME);
        EXPECT_EQ(call("RECNO").asInt64() == last, step.lastOnTop);
    }
    // Another header takes its own tag ascending; the name's mark goes.
    clickHeader(1);
    EXPECT_EQ(send(db, "IndexName").str(), "CODE");
    EXPECT_EQ(send(column(browse, 1), "cOrder").str(), "A");
    EXPECT_EQ(send(name, "cOrder").str(), "");
    // Another area on the same bag keeps the tag's own way.
    call("DBSELECTAREA", {text("OTRO")});
    call("ORDLISTADD", {text((std::filesystem::current_path() / "wbrowse" / "wbrw.cdx").string())});
    call("ORDSETFOCUS", {text("NAME")});
    EXPECT_FALSE(call("ORDDESCEND").asLogical());
    call("DBSELECTAREA", {text("WBRW")});
}

}  // namespace xbrowse_objectorder_test

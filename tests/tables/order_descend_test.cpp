// An open order switched to walk descending (ORDDESCEND with its third argument): skips, the
// top and bottom, seeks, scopes and key numbers follow it in that area only, and the bag is
// neither rebuilt nor changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/tables/workarea.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;

namespace {

namespace db = rt::tables::current;

class OrderDescendTest : public TableTest {
protected:
    // CODES: CODE C 4 with "C10", "C20", ... "C50" appended out of order, one tag on CODE.
    void makeCodes(bool shared) {
        call("DBCREATE", {text(path("codes.dbf")), Value::array({row({text("CODE"), text("C"), num(4), num(0)})})});
        ASSERT_TRUE(use("codes.dbf", "CODES", shared));
        for (const char* c : {"C30", "C10", "C50", "C20", "C40"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(c)});
        }
        call("DBCOMMIT");
        call("DBUNLOCK");
        call("ORDCREATE", {text(path("codes.cdx")), text("CODE"), text("CODE")});
    }
    static std::string code() {
        std::string c = call("FIELDGET", {num(1)}).str();
        c.erase(c.find_last_not_of(' ') + 1);
        return c;
    }
    static std::vector<std::string> walkDown() {
        std::vector<std::string> out;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) out.push_back(code());
        return out;
    }
    static std::vector<std::string> walkUp() {
        std::vector<std::string> out;
        for (call("DBGOBOTTOM"); !call("BOF").asLogical(); call("DBSKIP", {num(-1)})) out.push_back(code());
        return out;
    }
};

const std::vector<std::string> kAscending{"C10", "C20", "C30", "C40", "C50"};
const std::vector<std::string> kDescending{"C50", "C40", "C30", "C20", "C10"};

}  // namespace

TEST_F(OrderDescendTest, SwitchReversesTheWalkBothWaysAndBack) {
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        makeCodes(shared);
        EXPECT_FALSE(call("ORDDESCEND", {Value(), Value(), yes()}).asLogical());   // the state before
        EXPECT_TRUE(call("ORDDESCEND").asLogical());
        EXPECT_EQ(walkDown(), kDescending);
        std::vector<std::string> up = walkUp();
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(up, kDescending);
        call("DBGOTOP");
        EXPECT_EQ(code(), "C50");
        call("DBGOBOTTOM");
        EXPECT_EQ(code(), "C10");
        EXPECT_EQ(call("ORDKEYNO").asInt64(), 5);
        EXPECT_TRUE(call("ORDDESCEND", {text("CODE"), Value(), yes(false)}).asLogical());
        EXPECT_EQ(walkDown(), kAscending);
        call("DBCLOSEAREA");
    }
}

TEST_F(OrderDescendTest, SeeksLandInTheDescendingOrder) {
    makeCodes(true);
    db::setOrderDescending(true);
    EXPECT_TRUE(db::orderDescending());
    struct Case {
        const char* key;
        bool soft, found;
        const char* lands;   // "" at end of file
    };
    const Case cases[] = {
        {"C30", false, true, "C30"},
        {"C35", true, false, "C30"},   // the next key in this order is the lower one
        {"C05", true, false, ""},      // below every key: past the end
        {"C99", true, false, "C50"},
        {"C35", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(db::seek(text(c.key), c.soft), c.found);
        EXPECT_EQ(call("EOF").asLogical() ? std::string() : code(), c.lands);
    }
    // After a seek, skipping goes on in the descending order.
    db::seek(text("C30"), false);
    call("DBSKIP");
    EXPECT_EQ(code(), "C20");
}

TEST_F(OrderDescendTest, ScopeRunsFromItsTopDown) {
    makeCodes(true);
    db::setOrderDescending(true);
    call("ORDSCOPE", {num(0), text("C40")});
    call("ORDSCOPE", {num(1), text("C20")});
    EXPECT_EQ(walkDown(), (std::vector<std::string>{"C40", "C30", "C20"}));
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 3);
}

TEST_F(OrderDescendTest, OnlyThisAreaAndNotTheFile) {
    makeCodes(true);
    call("DBCLOSEAREA");
    const std::string before = readBytes(path("codes.cdx"));
    ASSERT_TRUE(use("codes.dbf", "CODES"));
    call("ORDLISTADD", {text(path("codes.cdx"))});
    db::setOrderDescending(true);
    EXPECT_EQ(walkDown(), kDescending);
    // A second area on the same table and bag walks as the tag was made.
    ASSERT_TRUE(use("codes.dbf", "OTHER"));
    call("ORDLISTADD", {text(path("codes.cdx"))});
    EXPECT_FALSE(db::orderDescending());
    EXPECT_EQ(walkDown(), kAscending);
    call("DBCLOSEAREA");
    call("DBSELECTAREA", {text("CODES")});
    EXPECT_TRUE(db::orderDescending());
    call("DBCLOSEAREA");
    EXPECT_EQ(readBytes(path("codes.cdx")), before);
    // Reopened, the tag walks as made.
    ASSERT_TRUE(use("codes.dbf", "CODES"));
    call("ORDLISTADD", {text(path("codes.cdx"))});
    EXPECT_FALSE(call("ORDDESCEND").asLogical());
    EXPECT_EQ(walkDown(), kAscending);
}

TEST_F(OrderDescendTest, AppendsFollowTheSwitchedOrder) {
    makeCodes(true);
    db::setOrderDescending(true);
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("C60")});
    call("DBCOMMIT");
    call("DBUNLOCK");
    call("DBSKIP");   // from the new row on in this order: the next lower key
    EXPECT_EQ(code(), "C50");
    EXPECT_EQ(walkDown().front(), "C60");
    call("ORDCREATE", {text(path("codes.cdx")), text("CODE"), text("CODE")});   // rebuilt: as made
    EXPECT_FALSE(db::orderDescending());
}

TEST_F(OrderDescendTest, DescendingTagSwitchedToAscending) {
    makeCodes(true);
    call("ORDCONDSET", {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), yes()});
    call("ORDCREATE", {text(path("codes.cdx")), text("DOWN"), text("CODE")});
    EXPECT_EQ(walkDown(), kDescending);
    EXPECT_TRUE(call("ORDDESCEND", {text("DOWN"), Value(), yes(false)}).asLogical());
    EXPECT_EQ(walkDown(), kAscending);
    // Another order keeps its own direction; coming back finds the switch still made.
    call("ORDSETFOCUS", {text("CODE")});
    EXPECT_EQ(walkDown(), kAscending);
    call("ORDSETFOCUS", {text("DOWN")});
    EXPECT_FALSE(db::orderDescending());
    EXPECT_EQ(walkDown(), kAscending);
}

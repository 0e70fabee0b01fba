// The current area's typed face agrees with the table functions by name: the same answers on
// a table, the answers of "no table" without one, and the same errors naming the function.
#include <functional>

#include "tests/tables/table_fixture.h"

#include "runtime/ops.h"

using namespace tabletest;
using rt::Value;
namespace db = rt::tables::current;

namespace {

class CurrentAreaTest : public TableTest {
protected:
    // STAFF: NAME C(10), AGE N(3); the rows given, in that order.
    void makeStaff(std::initializer_list<std::pair<const char*, int>> rows) {
        call("DBCREATE", {text(path("staff.dbf")),
                          Value::array({row({text("NAME"), text("C"), num(10), num(0)}),
                                        row({text("AGE"), text("N"), num(3), num(0)})})});
        ASSERT_TRUE(use("staff.dbf", "STAFF"));
        for (auto [name, age] : rows) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(name)});
            call("FIELDPUT", {num(2), num(age)});
        }
        call("DBCOMMIT");
        call("DBGOTOP");
    }

    // Every reading of the typed face against its function by name, where the area stands now.
    void expectSameReadings() {
        EXPECT_EQ(db::recNo(), call("RECNO").asInt64());
        EXPECT_EQ(db::recCount(), call("RECCOUNT").asInt64());
        EXPECT_EQ(db::bof(), call("BOF").asLogical());
        EXPECT_EQ(db::eof(), call("EOF").asLogical());
        EXPECT_EQ(db::found(), call("FOUND").asLogical());
        EXPECT_EQ(db::deleted(), call("DELETED").asLogical());
        EXPECT_EQ(db::number(), call("SELECT").asInt64());
        EXPECT_EQ(db::alias(), call("ALIAS").str());
        EXPECT_EQ(db::driverName(), call("RDDNAME").str());
        EXPECT_EQ(db::fieldCount(), call("FCOUNT").asInt64());
        for (int64_t i = 0; i <= 3; ++i) {
            EXPECT_TRUE(rt::opExactEqual(db::fieldGet(i), call("FIELDGET", {num(i)})).asLogical()) << i;
            EXPECT_EQ(db::fieldName(i), call("FIELDNAME", {num(i)}).str()) << i;
            EXPECT_EQ(db::fieldType(i), call("FIELDTYPE", {num(i)}).str()) << i;
            EXPECT_EQ(db::fieldLen(i), call("FIELDLEN", {num(i)}).asInt64()) << i;
            EXPECT_EQ(db::fieldDec(i), call("FIELDDEC", {num(i)}).asInt64()) << i;
        }
        EXPECT_EQ(db::orderFocus(), call("INDEXORD").asInt64());
        EXPECT_EQ(db::orderCount(), call("ORDCOUNT").asInt64());
        EXPECT_EQ(db::indexKey(), call("INDEXKEY", {num(0)}).str());
        EXPECT_EQ(db::orderKeyNo(), call("ORDKEYNO").asInt64());
        EXPECT_EQ(db::orderKeyCount(), call("ORDKEYCOUNT").asInt64());
    }
};

TEST_F(CurrentAreaTest, WithoutATableReadingsAnswerAsNoTable) {
    expectSameReadings();
    EXPECT_EQ(db::recNo(), 0);
    EXPECT_TRUE(db::eof());
    EXPECT_TRUE(db::bof());
    EXPECT_TRUE(db::fieldGet(1).isNil());
    EXPECT_EQ(db::alias(), "");
    EXPECT_FALSE(db::lockRecord());
    EXPECT_FALSE(db::lockOnly());
    EXPECT_EQ(db::setOrderFocus(text("ANY")), "");
    EXPECT_EQ(db::structure().arr()->size(), 0u);
}

TEST_F(CurrentAreaTest, WithoutATableMovesAndWritesRaiseNamingTheirFunction) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"DBGOTO", [] { db::goTo(1); }},
        {"DBGOTOP", [] { db::goTop(); }},
        {"DBGOBOTTOM", [] { db::goBottom(); }},
        {"DBSKIP", [] { db::skip(1); }},
        {"DBAPPEND", [] { db::append(); }},
        {"DBDELETE", [] { db::deleteRecord(); }},
        {"DBRECALL", [] { db::recall(); }},
        {"DBPACK", [] { db::pack(); }},
        {"DBSEEK", [] { db::seek(text("A")); }},
        {"ORDNAME", [] { db::orderName(); }},
        {"ORDKEYGOTO", [] { db::orderKeyGoTo(1); }},
    };
    for (const auto& [operation, act] : cases) {
        const Value err = errorOf(act);
        EXPECT_EQ(genCode(err), 35) << operation;
        EXPECT_EQ(rt::errorField(err, rt::ErrField::Operation).str(), operation);
    }
}

TEST_F(CurrentAreaTest, MovementsAndReadingsAgreeWithTheFunctionsByName) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    expectSameReadings();
    db::skip();
    EXPECT_EQ(db::recNo(), 2);
    expectSameReadings();
    db::goBottom();
    EXPECT_EQ(db::fieldGet(1).str(), "Luis      ");
    db::skip(1);
    EXPECT_TRUE(db::eof());
    expectSameReadings();
    db::goTop();
    db::skip(-1);
    EXPECT_TRUE(db::bof());
    expectSameReadings();
    db::goTo(2);
    EXPECT_EQ(db::fieldGet(2).asInt64(), 30);
    EXPECT_EQ(db::structure().arr()->size(), 2u);
}

TEST_F(CurrentAreaTest, WritesAndLocksGoThroughTheArea) {
    makeStaff({{"Eva", 41}});
    EXPECT_TRUE(db::lockRecord());
    EXPECT_EQ(db::fieldPut(2, num(42)).asInt64(), 42);
    EXPECT_TRUE(db::fieldPut(9, num(1)).isNil());
    db::commit();
    db::unlockRecord(db::recNo());
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 0u);
    EXPECT_TRUE(db::lockOnly());
    db::deleteRecord();
    EXPECT_TRUE(db::deleted());
    db::recall();
    EXPECT_FALSE(db::deleted());
    db::unlockAll();
    db::append();
    EXPECT_FALSE(rt::runtime().netErr);
    EXPECT_EQ(db::recNo(), 2);
    db::goTo(1);
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 42);
}

TEST_F(CurrentAreaTest, OrdersSeekAndFocusAsByName) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    EXPECT_EQ(db::setOrderFocus(text("BYNAME")), "BYAGE");
    EXPECT_EQ(db::orderName(), "BYNAME");
    EXPECT_EQ(db::orderName(2), "BYAGE");
    EXPECT_EQ(db::orderKey(2), "AGE");
    EXPECT_EQ(db::orderFor(1), "");
    EXPECT_EQ(db::indexKey(), "NAME");
    EXPECT_TRUE(db::seek(text("Eva")));
    EXPECT_EQ(db::orderKeyNo(), 2);
    expectSameReadings();
    EXPECT_FALSE(db::seek(text("Fe"), true));
    EXPECT_EQ(db::fieldGet(1).str(), "Luis      ");
    EXPECT_TRUE(db::orderKeyGoTo(1));
    EXPECT_EQ(db::orderKeyValue().str(), "Ana       ");
    EXPECT_TRUE(db::wildSeek("L*"));
    EXPECT_EQ(db::setOrderFocus(num(9)), "BYNAME");   // out of range: the focus stays
    EXPECT_EQ(db::setOrderFocus(num(2)), "BYNAME");
    EXPECT_EQ(db::orderFocus(), 2);
}

TEST_F(CurrentAreaTest, SelectionByAliasAndNumber) {
    makeStaff({{"Eva", 41}});
    const int staff = db::number();
    EXPECT_EQ(db::numberOf("staff"), staff);
    EXPECT_EQ(db::numberOf(text("STAFF")), staff);
    EXPECT_EQ(db::numberOf(Value()), staff);
    EXPECT_EQ(db::numberOf(text("NONE")), 0);
    db::select(num(0));
    EXPECT_NE(db::number(), staff);
    EXPECT_EQ(db::alias(staff), "STAFF");
    db::select(text("STAFF"));
    EXPECT_EQ(db::number(), staff);
    const Value err = errorOf([] { db::select(text("NONE")); });
    EXPECT_EQ(genCode(err), 15);
    EXPECT_EQ(rt::errorField(err, rt::ErrField::Operation).str(), "DBSELECTAREA");
    db::closeArea();
    EXPECT_EQ(db::alias(), "");
}

}  // namespace

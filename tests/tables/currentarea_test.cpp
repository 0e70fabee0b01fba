// The current area's typed face agrees with the table functions by name: the same answers on
// a table, the answers of "no table" without one, and the same errors naming the function.
#include <functional>

#include "tests/tables/table_fixture.h"

#include "runtime/expr/macro.h"
#include "runtime/lib/trim.h"
#include "runtime/ops.h"
#include "runtime/tables/scope.h"

using namespace tabletest;
using rt::Value;
namespace db = rt::tables::current;

namespace {

// Drives the current work area through the typed functions in rt::tables::current and checks them
// against the functions called by name. Both sides act on the same current area, so a move, lock,
// filter or order made through one must show through the other. Most tests first build STAFF with
// makeStaff(), then act and compare, either with expectSameReadings() or with fixed results worked
// out from the rows. The tests for a missing table run without it or close it first, since they
// need an empty area.
class CurrentAreaTest : public TableTest {
protected:
    // STAFF: NAME C(10), AGE N(3); the rows given, in that order.
    void makeStaff(std::initializer_list<std::pair<const char*, int>> rows) {
        call("DBCREATE", {text(path("staff.dbf")),
                          Value::array({row({text("NAME"), text("C"), num(10), num(0)}),
                                        row({text("AGE"), text("N"), num(3), num(0)})})});
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // without the table.
        ASSERT_TRUE(use("staff.dbf", "STAFF"));
        for (auto [name, age] : rows) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(name)});
            call("FIELDPUT", {num(2), num(age)});
        }
        call("DBCOMMIT");
        // Appending leaves the last new row current; going to the top makes the tests start on
        // record 1.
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
        // STAFF has two fields, so 0 and 3 probe both sides of the valid range, and with no table
        // all four numbers are out of range. Both faces must give the same answer there too, not
        // just for real fields.
        for (int64_t i = 0; i <= 3; ++i) {
            EXPECT_TRUE(rt::opExactEqual(db::fieldGet(i), call("FIELDGET", {num(i)})).asLogical()) << i;
            EXPECT_EQ(db::fieldName(i), call("FIELDNAME", {num(i)}).str()) << i;
            EXPECT_EQ(db::fieldType(i), call("FIELDTYPE", {num(i)}).str()) << i;
            EXPECT_EQ(db::fieldLen(i), call("FIELDLEN", {num(i)}).asInt64()) << i;
            EXPECT_EQ(db::fieldDec(i), call("FIELDDEC", {num(i)}).asInt64()) << i;
        }
        EXPECT_EQ(db::orderFocus(), call("INDEXORD").asInt64());
        EXPECT_EQ(db::orderCount(), call("ORDCOUNT").asInt64());
        // INDEXKEY takes 0 for the order in focus, which db::indexKey() reports without an
        // argument.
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
    // With no table, setting the focus gives an empty name instead of an error, unlike the moves
    // and writes in the next test.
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
        // 35 is the code these calls raise when the area has no table; the operation must be the
        // by-name function, not the typed one that was called.
        EXPECT_EQ(genCode(err), 35) << operation;
        EXPECT_EQ(rt::errorField(err, rt::ErrField::Operation).str(), operation);
    }
}

TEST_F(CurrentAreaTest, MovementsAndReadingsAgreeWithTheFunctionsByName) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    expectSameReadings();
    // No order exists here, so rows come in record order: Eva 1, Ana 2, Luis 3. A skip without an
    // argument moves one row forward.
    db::skip();
    EXPECT_EQ(db::recNo(), 2);
    expectSameReadings();
    db::goBottom();
    // Character fields come back padded to their width, so the four letters of Luis are followed
    // by six blanks.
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
    // STAFF has only two fields, so writing to field 9 gives nil and raises nothing, while a valid
    // write returns the value stored.
    EXPECT_TRUE(db::fieldPut(9, num(1)).isNil());
    db::commit();
    db::unlockRecord(db::recNo());
    // The one lock taken above is released by its record number, so the list read by name must be
    // empty before lockOnly() is tried.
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
    // Reads record 1 again by name after the append moved to record 2, showing that the typed
    // write of 42 reached the table.
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 42);
}

TEST_F(CurrentAreaTest, OrdersSeekAndFocusAsByName) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    // The return value is the order that had the focus before the call. BYAGE was created last and
    // so held it.
    EXPECT_EQ(db::setOrderFocus(text("BYNAME")), "BYAGE");
    EXPECT_EQ(db::orderName(), "BYNAME");
    EXPECT_EQ(db::orderName(2), "BYAGE");
    EXPECT_EQ(db::orderKey(2), "AGE");
    EXPECT_EQ(db::orderFor(1), "");
    EXPECT_EQ(db::indexKey(), "NAME");
    EXPECT_TRUE(db::seek(text("Eva")));
    // By name the rows run Ana, Eva, Luis, so Eva is key 2 although she is record 1.
    EXPECT_EQ(db::orderKeyNo(), 2);
    expectSameReadings();
    // The second argument asks for a soft seek: no name starts with Fe, so the result is false,
    // but the area stops on the next greater key, Luis, instead of at end of file.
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
    // Nil stands for the current area. An unknown alias gives 0 here, whereas select() raises
    // error 15 for the same name.
    EXPECT_EQ(db::numberOf(Value()), staff);
    EXPECT_EQ(db::numberOf(text("NONE")), 0);
    // Selecting 0 moves to a different area, which lets the next check read STAFF's alias from
    // outside its own area.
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

// Every visible record's NAME, trimmed, from the top.
std::vector<std::string> visibleNames() {
    std::vector<std::string> names;
    // The walk moves the area and leaves it at end of file, so a test that needs a certain row
    // afterwards must go to it again. Rows hidden by a filter are passed over by goTop() and
    // skip().
    for (db::goTop(); !db::eof(); db::skip()) names.push_back(rt::lib::trimmed(db::fieldGet(1).str()));
    return names;
}

TEST_F(CurrentAreaTest, CreatesOpensAndClosesAsByName) {
    const Value fields = Value::array({row({text("NAME"), text("C"), num(10), num(0)})});
    // The path is given without an extension and comes back with .dbf added. Creating does not
    // open the table, as the next check shows.
    EXPECT_EQ(db::create(path("made"), fields), path("made.dbf"));
    EXPECT_FALSE(db::used());
    // The blanks after the path must not keep the file from being found.
    EXPECT_TRUE(db::use({.path = path("made.dbf") + "  ", .alias = "MADE"}));
    EXPECT_TRUE(db::used());
    EXPECT_EQ(db::used(), call("USED").asLogical());
    EXPECT_EQ(db::alias(), "MADE");
    EXPECT_EQ(db::fieldPos("name"), 1);
    EXPECT_EQ(db::fieldPos("NONE"), 0);
    EXPECT_EQ(db::fieldPos("NAME"), call("FIELDPOS", {text("NAME")}).asInt64());
    const int made = db::number();
    // The first argument asks for a new area, so MADE stays open in its own and the same file is
    // open twice under two aliases.
    EXPECT_TRUE(db::use(true, Value(), text(path("made.dbf")), text("AGAIN"), yes(), Value()).asLogical());
    EXPECT_NE(db::number(), made);
    EXPECT_EQ(db::alias(), "AGAIN");
    db::closeArea();
    db::select(num(made));
    EXPECT_TRUE(db::create(text(path("other")), fields, Value()).asLogical());
    db::closeArea();
    EXPECT_FALSE(db::used());
    EXPECT_EQ(db::fieldPos("NAME"), 0);
}

TEST_F(CurrentAreaTest, ArgumentsOfTheWrongTypeRaiseTheArgumentErrorNamingTheFunction) {
    makeStaff({{"Eva", 41}});
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"DBUSEAREA", [] { db::use(true, Value(), num(1), Value(), Value(), Value()); }},
        {"DBCREATE", [] { db::create(num(1), Value::array({}), Value()); }},
        {"DBCREATE", [this] { db::create(text(path("bad")), text("NAME"), Value()); }},
        {"DBSETFILTER", [] { db::setFilter(Value(), ""); }},
    };
    for (const auto& [operation, act] : cases) {
        const Value err = errorOf(act);
        EXPECT_EQ(genCode(err), 1) << operation;
        EXPECT_EQ(rt::errorField(err, rt::ErrField::Operation).str(), operation);
        EXPECT_EQ(rt::errorField(err, rt::ErrField::Description).str(), "Argument error") << operation;
    }
    // The same filter text is accepted while STAFF is open, so the error 35 after closeArea()
    // comes from the missing table and not from the text.
    const Value err = errorOf([] { db::setFilter("AGE > 1"); });
    EXPECT_TRUE(err.isNil());
    db::closeArea();
    EXPECT_EQ(genCode(errorOf([] { db::setFilter("AGE > 1"); })), 35);
    EXPECT_EQ(genCode(errorOf([] { db::eval(Value()); })), 35);
    EXPECT_EQ(genCode(errorOf([] { db::appendFrom("staff"); })), 35);
}

TEST_F(CurrentAreaTest, FiltersHideRowsUntilCleared) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    const struct {
        const char* name;
        std::function<void()> filter;
        std::vector<std::string> shown;
    } cases[] = {
        {"a text compiled", [] { db::setFilter("AGE > 35"); }, {"Eva", "Luis"}},
        {"a block with its text", [] { db::setFilter(rt::compileBlock("AGE < 35"), "AGE < 35"); }, {"Ana"}},
        {"cleared", [] { db::clearFilter(); }, {"Eva", "Ana", "Luis"}},
    };
    // The cases run in order on one table: the second filter replaces the first, and the last
    // clears the second. Run alone, the clearing case would prove nothing.
    for (const auto& c : cases) {
        c.filter();
        EXPECT_EQ(visibleNames(), c.shown) << c.name;
    }
    db::setFilter("AGE > 35");
    EXPECT_EQ(call("DBFILTER").str(), "AGE > 35");
    call("DBCLEARFILTER");
    EXPECT_EQ(visibleNames().size(), 3u);
}

TEST_F(CurrentAreaTest, EvalWalksTheScopeAndLocksAreListed) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    int64_t sum = 0;
    // The block reads AGE from whichever row eval() stands on and adds it to the captured sum,
    // which must outlive the block and is reset for each case.
    const Value addAge = rt::nativeBlock([&sum](rt::Frame&) {
        sum += db::fieldGet(2).asInt64();
        return Value();
    });
    const struct {
        const char* name;
        std::function<void()> walk;
        int64_t sum;
    } cases[] = {
        {"every record from the top", [&] { db::goBottom(); db::eval(addAge); }, 41 + 30 + 52},
        {"the rest from the second", [&] { db::goTo(2); db::eval(addAge, rt::tables::Scope::restOfTable()); }, 30 + 52},
        {"the next one", [&] { db::goTo(1); db::eval(addAge, rt::tables::Scope::nextRows(1)); }, 41},
        {"not a block", [&] { db::eval(num(1)); }, 0},
    };
    for (const auto& c : cases) {
        sum = 0;
        c.walk();
        EXPECT_EQ(sum, c.sum) << c.name;
    }
    EXPECT_TRUE(db::lockRecord(3));
    EXPECT_TRUE(db::lockRecord(1));
    // Locking record 1 keeps the lock on 3, and the list comes out in record order, not in the
    // order of locking.
    EXPECT_EQ(db::lockedRecords(), (std::vector<rt::tables::RecNo>{1, 3}));
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 2u);
    db::unlockAll();
    EXPECT_TRUE(db::lockedRecords().empty());
}

TEST_F(CurrentAreaTest, CopiesAndAppendsRowsByFieldName) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    db::goTo(2);
    // From record 2 the rest is Ana and Luis, so appending tail later takes the count from 3 to 5.
    db::copyTo(path("tail"), {}, rt::tables::Scope::restOfTable());
    // A field may be named with its alias and in any case. The default scope copies all three rows
    // although the area had been moved to record 2, which brings the later count to 8.
    db::copyTo(path("names"), {"staff->name"}, rt::tables::Scope{});
    EXPECT_EQ(db::alias(), "STAFF");
    db::appendFrom(path("tail"));
    EXPECT_EQ(db::recCount(), 5);
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"Eva", "Ana", "Luis", "Ana", "Luis"}));
    db::appendFrom(path("names.dbf"), {"name"});
    EXPECT_EQ(db::recCount(), 8);
    db::goBottom();
    EXPECT_EQ(rt::lib::trimmed(db::fieldGet(1).str()), "Luis");
    EXPECT_EQ(db::fieldGet(2).asInt64(), 0);   // NAMES has no AGE
}

TEST_F(CurrentAreaTest, KeyCountsAsAdsKeyCount) {
    makeStaff({{"Eva", 41}, {"Ana", 30}, {"Luis", 52}});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    db::setFilter("AGE > 35");
    using KF = db::KeyFilter;
    // The enum's number is passed straight to ADSKEYCOUNT, so renumbering KeyFilter would break
    // this agreement.
    for (KF which : {KF::FilterAndScopes, KF::None, KF::ScopesOnly})
        EXPECT_EQ(db::orderKeyCount(which), call("ADSKEYCOUNT", {Value(), Value(), num(static_cast<int>(which))}).asInt64())
            << static_cast<int>(which);
    // The filter AGE > 35 hides Ana, leaving 2 keys. No scope is set, so counting by scopes alone
    // gives all 3.
    EXPECT_EQ(db::orderKeyCount(KF::FilterAndScopes), 2);
    EXPECT_EQ(db::orderKeyCount(KF::ScopesOnly), 3);
}

}  // namespace

// The application's table type: opening and closing areas, structures, orders, and the lock
// operations a script's lone-record protocol needs, as a second area of the same file sees them.
#include "app/shell/table.h"

#include <set>
#include <string>
#include <vector>

#include "runtime/tables/workarea.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::Table;
using rt::Value;

// Builds one structure entry of name, type, length and decimals. Decimals are fixed at 0, which is
// what the structure test later expects to read back.
Value row(const char* name, const char* type, int64_t len) { return Value::array({text(name), text(type), num(len), num(0)}); }

// Fixture whose tests start with EMPL.DBF closed and holding C3, A1 and B2 as records 1 to 3.
// Natural order differs from sorted order, so the record found at the top tells which of the two
// is in force.
class TableTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        call("ERRORSYS");
        Table::create("EMPL", Value::array({row("CODTRA", "C", 12), row("SUELDO", "N", 10)}));
        ASSERT_TRUE(Table::open("EMPL.DBF", "SETUP", false, Table::OpenIn::FreeArea));
        Table setup = Table::current();
        for (const char* code : {"C3", "A1", "B2"}) {
            setup.append();
            setup.put("CODTRA", text(code));
        }
        setup.close();
        // Makes area 1 current again, whichever area the FreeArea open above picked.
        Table(1).select();
    }
    void TearDown() override {
        // Closes every area before the base fixture goes, so tables a test left open, such as the
        // one in area 20, do not reach the next test.
        call("DBCLOSEALL");
        AppTest::TearDown();
    }
    // EMPL opened shared in area n under `alias`, positioned on record `rec`.
    Table openIn(int n, const char* alias, int64_t rec = 1) {
        // CurrentArea opens in whatever area is selected, so the selection has to come first. Area
        // n stays current on return, which callers must allow for.
        Table(n).select();
        // A fatal ASSERT needs a void function, so a failed open here is only recorded and the
        // helper carries on.
        EXPECT_TRUE(Table::open("EMPL.DBF", alias, true, Table::OpenIn::CurrentArea));
        Table t = Table::current();
        t.goTo(rec);
        return t;
    }
    // Asks the engine's own area for its locks instead of going through Table. The set makes the
    // order in which they were taken irrelevant.
    static std::set<int64_t> locks(const Table& t) {
        std::vector<rt::tables::RecNo> held = rt::tables::areas().area(t.area())->lockedRecords();
        return {held.begin(), held.end()};
    }
    // Whether another area of the same file (another terminal's view) can lock record n.
    bool othersCanLock(int64_t n) {
        // The probe works in area 30 and leaves it selected, so callers go on through their own
        // Table object, not the current area. Closing the probe also drops the lock it may have
        // won.
        Table other = openIn(30, "OTRO", n);
        bool free = other.lock();
        other.close();
        return free;
    }
};

TEST_F(TableTest, OpensInTheCurrentOrTheFirstFreeAreaAndClosesLeavingTheCurrentOne) {
    EXPECT_EQ(Table::firstFree().area(), 1);
    openIn(4, "CUATRO");
    EXPECT_EQ(Table::current().area(), 4);
    ASSERT_TRUE(Table::open("EMPL ", "", true, Table::OpenIn::FreeArea));   // trailing blanks dropped
    EXPECT_EQ(Table::current().area(), 1);
    EXPECT_EQ(Table::current().alias(), "EMPL");
    // Areas fill from the bottom: with 4 opened first, the next open took 1, and the one after
    // would take 2.
    EXPECT_EQ(Table::firstFree().area(), 2);
    Table(4).close();
    EXPECT_EQ(Table::current().area(), 1);
    EXPECT_FALSE(Table(4).isOpen());
    EXPECT_EQ(Table(4).alias(), "");
    Table(4).close();   // nothing to close: nothing happens
    EXPECT_EQ(Table::current().area(), 1);
}

TEST_F(TableTest, GivesItsStructureAndCreatesATableFromIt) {
    Table t = openIn(2, "EMPL");
    Value st = t.structure();
    Table::create("COPIA", st);
    ASSERT_TRUE(Table::open("COPIA", "", true, Table::OpenIn::FreeArea));
    Table copy = Table::current();
    ASSERT_EQ(copy.fieldCount(), 2);
    const char* expected[][3] = {{"CODTRA", "C", "12"}, {"SUELDO", "N", "10"}};
    const Value copied = copy.structure();
    for (int i = 0; i < 2; ++i) {
        const rt::ArrayData& r = *copied.arr()->items[static_cast<size_t>(i)].arr();
        EXPECT_EQ(r.items[0].str(), expected[i][0]);
        EXPECT_EQ(r.items[1].str(), expected[i][1]);
        EXPECT_EQ(r.items[2].asInt64(), std::stoi(expected[i][2]));
        EXPECT_EQ(r.items[3].asInt64(), 0);
    }
    // Only the layout travels with the structure; the three rows of EMPL do not.
    EXPECT_EQ(copy.recCount(), 0);
}

TEST_F(TableTest, CreatesClearsAndAddsOrders) {
    ASSERT_TRUE(Table::open("EMPL", "", false, Table::OpenIn::FreeArea));
    Table t = Table::current();
    t.goTo(2);
    t.createOrder("EMPLX.CDX", "CODTRA", "CODTRA");
    EXPECT_EQ(t.currentOrder(), 1);
    EXPECT_EQ(t.text("CODTRA"), "A1");   // at the top of the new order
    t.clearOrders();
    // Order 0 is the natural order, so going to the top now gives record 1, C3, where the index
    // gave A1.
    EXPECT_EQ(t.currentOrder(), 0);
    t.goTop();
    EXPECT_EQ(t.text("CODTRA"), "C3");
    // Clearing only detached the index file, so it can be attached again without being rebuilt. B2
    // was the third row appended, hence record 3 after the seek.
    t.addOrders("EMPLX.CDX");
    t.order(1);
    EXPECT_TRUE(t.seek(text("B2")));
    EXPECT_EQ(t.recNo(), 3);
}

TEST_F(TableTest, PacksAnExclusiveTable) {
    // Packing rewrites the file, so the table is opened exclusively (third argument false).
    ASSERT_TRUE(Table::open("EMPL", "", false, Table::OpenIn::FreeArea));
    Table t = Table::current();
    t.goTo(2);
    // Removal only marks record 2. The count falls from 3 to 2 when pack runs, which also leaves
    // the table at record 1.
    t.remove();
    t.pack();
    EXPECT_EQ(t.recCount(), 2);
    EXPECT_EQ(t.recNo(), 1);
}

// Each lock operation from record 2 with record 1 locked (and, where said, the file lock held
// first): the record locks (0 standing for the record appended) and the file lock the area
// holds afterwards, and whether another area can lock record 1 then.
TEST_F(TableTest, LockOperationsKeepOrGiveUpTheAreasOtherLocks) {
    struct Case {
        const char* what;
        bool fileLockFirst;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*op)(const Table&);
        std::set<int64_t> held;
        bool fileLocked;
    };
    const Case cases[] = {
        {"lock keeps the other record locks", false, [](const Table& t) { return t.lock(); }, {1, 2}, false},
        {"lockAlone gives the other record locks up", false, [](const Table& t) { return t.lockAlone(); }, {2}, false},
        {"lockAlone gives a file lock up", true, [](const Table& t) { return t.lockAlone(); }, {2}, false},
        {"append keeps the other record locks", false, [](const Table& t) { return t.append(); }, {0, 1}, false},
        {"appendAlone gives the other record locks up", false, [](const Table& t) { return t.appendAlone(); }, {0},
         false},
        {"appendAlone keeps a file lock", true, [](const Table& t) { return t.appendAlone(); }, {}, true},
        {"unlock keeps a file lock", true, [](const Table& t) { t.unlock(); return true; }, {}, true},
        {"unlockAll gives a file lock up", true, [](const Table& t) { t.unlockAll(); return true; }, {}, false},
        {"unlockAll gives every record lock up", false, [](const Table& t) { t.unlockAll(); return true; }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh open for each case, paired with the close at the end of the loop, keeps one
        // case's locks out of the next.
        Table t = openIn(1, "EMPL");
        ASSERT_TRUE(t.lock());
        if (c.fileLockFirst) {
            ASSERT_TRUE(t.lockFile());
        }
        t.goTo(2);
        EXPECT_TRUE(c.op(t));
        std::set<int64_t> held;
        // Rows appended by earlier cases stay in the file, so the new record's number differs from
        // case to case: the first append makes record 4, the next one 5. That is why 0 is swapped
        // for the current record number.
        for (int64_t n : c.held) held.insert(n == 0 ? t.recNo() : n);
        EXPECT_EQ(locks(t), held);
        EXPECT_EQ(t.fileLocked(), c.fileLocked);
        // Record 1 is free to others only when neither kind of lock covers it. With {0, 1} held
        // the probe must fail; with {2} and no file lock it must succeed.
        EXPECT_EQ(othersCanLock(1), !c.fileLocked && !c.held.count(1));
        t.close();
    }
}

TEST_F(TableTest, AnAppendRefusedUnderAnotherFileLockSetsNetErr) {
    Table other = openIn(20, "OTRO");
    ASSERT_TRUE(other.lockFile());
    Table t = openIn(1, "EMPL");
    // The other area's file lock covers the whole table, so both an append and a record lock are
    // refused until it is released. The refused append raises netErr and the later successful one
    // clears it.
    EXPECT_FALSE(t.appendAlone());
    EXPECT_TRUE(rt::runtime().netErr);
    EXPECT_FALSE(t.lockAlone());
    other.unlockAll();
    EXPECT_TRUE(t.appendAlone());
    EXPECT_FALSE(rt::runtime().netErr);
    // Three rows from the setup plus one: the refused append left no record behind.
    EXPECT_EQ(t.recCount(), 4);
}

}  // namespace
}  // namespace apptest

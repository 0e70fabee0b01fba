// Orders of a work area: creating tags, moving in key order, seeks, scopes, key numbers and
// counts, upkeep on appends and writes, reopening and rebuilding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "runtime/expr/macro.h"
#include "runtime/runtime.h"
#include "tests/support/command_output.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;

namespace {

// Checks the indexed orders of a table by running the runtime's own commands on real files and
// comparing the results with values worked out in plain C++. A typical case fills a table, builds
// tags in a .cdx bag, then walks, seeks or counts. The commands name no table: they act on the
// current work area and its controlling order, so the sequence of opens, area switches and focus
// changes matters. The fixture supplies the staff table and remembers which name went into which
// record.
class OrderTest : public TableTest {
protected:
    // STAFF: NAME C 10, AGE N 3, ACTIVE L; n rows with pseudo-random names and ages.
    void makeStaff(int n, bool shared = true) {
        call("DBCREATE", {text(path("staff.dbf")), Value::array({row({text("NAME"), text("C"), num(10), num(0)}),
                                                                   row({text("AGE"), text("N"), num(3), num(0)}),
                                                                   row({text("ACTIVE"), text("L"), num(1), num(0)})})});
        ASSERT_TRUE(use("staff.dbf", "STAFF", shared));
        // The fixed seed repeats the names from run to run, but the distribution may differ
        // between standard libraries, so expectations are computed from names_ and not written
        // out.
        std::mt19937 rng(5);
        for (int i = 1; i <= n; ++i) {
            call("DBAPPEND");
            // There are fewer possible names than rows, so duplicates are certain: 300 rows share
            // N0 to N150. The numbers have no leading zeros.
            const std::string name = "N" + std::to_string(std::uniform_int_distribution<int>(0, n / 2)(rng));
            // Adds to what the map already holds, so a case that calls makeStaff twice clears it
            // in between.
            names_.emplace(name, i);
            call("FIELDPUT", {num(1), text(name)});
            // Ages repeat after 90 rows: records 10, 100 and 190 all get age 10.
            call("FIELDPUT", {num(2), num(i % 90)});
            call("FIELDPUT", {num(3), yes(i % 3 != 0)});
        }
        call("DBCOMMIT");
        call("DBUNLOCK");
    }
    // Collects the padded name of each row from the top, in whatever order is controlling. It
    // leaves the area at end of file, so a caller that needs a row must move again.
    std::vector<std::string> walkNames() {
        std::vector<std::string> out;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) out.push_back(call("FIELDGET", {num(1)}).str());
        return out;
    }
    std::vector<std::string> sortedNames() const {
        std::vector<std::string> v;
        for (auto& [k, r] : names_) v.push_back(cdx(k));
        return v;
    }
    // Pads to the width of NAME, since FIELDGET returns the trailing blanks too.
    static std::string cdx(std::string s) { s.resize(10, ' '); return s; }
    // Unpadded name to record number. A multimap keeps equal names in insertion order, so the
    // record numbers rise within a name, as the index is expected to list them.
    std::multimap<std::string, int> names_;
};

}  // namespace

TEST_F(OrderTest, CreatedTagOrdersMovementAndInfo) {
    makeStaff(300);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    EXPECT_EQ(call("ORDSETFOCUS").str(), "BYNAME");
    EXPECT_EQ(call("ORDKEY").str(), "NAME");
    EXPECT_EQ(call("ORDBAGNAME").str(), "staff.cdx");
    EXPECT_EQ(call("ORDNAME", {num(1)}).str(), "BYNAME");
    EXPECT_EQ(call("RDDNAME").str(), "ADSDBFCDX");
    auto walked = walkNames();
    auto want = sortedNames();
    std::sort(want.begin(), want.end());
    EXPECT_EQ(walked, want);
    // Backwards from the bottom.
    std::vector<std::string> back;
    // Skipping back from the first row is what raises BOF, and by then that row has been
    // collected, so none is lost or doubled.
    for (call("DBGOBOTTOM"); !call("BOF").asLogical(); call("DBSKIP", {num(-1)})) back.push_back(call("FIELDGET", {num(1)}).str());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, want);
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 300);
}

TEST_F(OrderTest, SeeksSoftAndLast) {
    makeStaff(200);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    const std::string some = names_.begin()->first;
    EXPECT_TRUE(call("DBSEEK", {text(some)}).asLogical());
    EXPECT_TRUE(call("FOUND").asLogical());
    // The smallest name may belong to several records. A plain seek stops at the first of them,
    // the one with the lowest record number.
    EXPECT_EQ(call("RECNO").asInt64(), names_.begin()->second);
    EXPECT_EQ(call("ORDKEYNO").asInt64(), 1);
    EXPECT_TRUE(call("DBSEEK", {text(some), Value(), yes()}).asLogical());   // last of its key
    EXPECT_EQ(call("RECNO").asInt64(), std::prev(names_.upper_bound(some))->second);
    // N0000 can't be a name, because the numbers are written without leading zeros.
    EXPECT_FALSE(call("DBSEEK", {text("N0000")}).asLogical());
    EXPECT_TRUE(call("EOF").asLogical());
    // A soft seek still answers false for a missing key, but stands on the next higher key instead
    // of at end of file.
    EXPECT_FALSE(call("DBSEEK", {text("N0000"), yes()}).asLogical());          // soft
    EXPECT_FALSE(call("EOF").asLogical());
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), cdx(names_.lower_bound("N0000")->first));
    rt::runtime().settings.softSeek = true;
    // ZZZ lies above the N names, so even a soft seek has no next key to stand on.
    EXPECT_FALSE(call("DBSEEK", {text("ZZZ")}).asLogical());
    EXPECT_TRUE(call("EOF").asLogical());
    rt::runtime().settings.softSeek = false;
}

TEST_F(OrderTest, KeyNumbersCountsScopesAndRelativePositions) {
    makeStaff(400);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 400);
    // A key number is a position in the order, not a record number. Age 0 takes positions 1 to 4
    // and age 1 takes 5 to 9, so position 10 is the first row of age 2, record 2.
    EXPECT_TRUE(call("ORDKEYGOTO", {num(10)}).asLogical());
    EXPECT_EQ(call("ORDKEYNO").asInt64(), 10);
    EXPECT_EQ(call("ADSKEYNO").asInt64(), 10);
    // Ages 10..19: 4 or 5 records each among 400 (i % 90).
    int inRange = 0;
    // Counts 10 to 19, 100 to 109, 190 to 199, 280 to 289 and 370 to 379, which makes 50.
    for (int i = 1; i <= 400; ++i) inRange += (i % 90 >= 10 && i % 90 <= 19);
    // Argument 0 sets the top limit and 1 the bottom one; rows equal to either limit are inside.
    call("ORDSCOPE", {num(0), num(10)});
    call("ORDSCOPE", {num(1), num(19)});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), inRange);
    // With 3 the count keeps to the scope, and with 2 it ignores it. Further down, 3 passes over
    // the filter while 1 applies it.
    EXPECT_EQ(call("ADSKEYCOUNT", {Value(), Value(), num(3)}).asInt64(), inRange);
    EXPECT_EQ(call("ADSKEYCOUNT", {Value(), Value(), num(2)}).asInt64(), 400);
    call("DBGOTOP");
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 10);
    // Key numbers start at the scope's top: this row is number 1 although 49 keys of ages 0 to 9
    // lie before it.
    EXPECT_EQ(call("ORDKEYNO").asInt64(), 1);
    int seen = 0;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) ++seen;
    EXPECT_EQ(seen, inRange);
    EXPECT_EQ(call("ORDSCOPE", {num(0), Value()}).asInt64(), 10);   // previous value, cleared
    call("ORDSCOPE", {num(1), Value()});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 400);
    // Relative positions scaled by the count give the key number back.
    call("ADSSETRELKEYPOS", {Value::number(0.5, 2)});
    EXPECT_EQ(call("ORDKEYNO").asInt64(), 200);
    EXPECT_NEAR(call("ADSGETRELKEYPOS").asDouble() * 400, 200, 0.5);
    // A filter: the counts that respect it read the records.
    call("DBSETFILTER", {rt::compileBlock("ACTIVE"), text("ACTIVE")});
    int active = 0;
    for (int i = 1; i <= 400; ++i) active += (i % 3 != 0);
    // Records divisible by 3 are inactive, 133 of them, so 267 rows pass.
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), active);
    EXPECT_EQ(call("ADSKEYCOUNT", {Value(), Value(), num(1)}).asInt64(), active);
    EXPECT_EQ(call("ADSKEYCOUNT", {Value(), Value(), num(3)}).asInt64(), 400);
}

// A filtered count and a key number walk the records of the order; a row changed through
// another open of the table between two walks is taken as it now is (a walk's reads last as
// long as the walk).
TEST_F(OrderTest, FilteredWalksSeeRowsChangedBetweenThem) {
    makeStaff(400);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    call("DBSETFILTER", {rt::compileBlock("ACTIVE"), text("ACTIVE")});
    int active = 0;
    for (int i = 1; i <= 400; ++i) active += (i % 3 != 0);
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), active);
    call("DBGOBOTTOM");
    // On the last row that passes, the key number equals the filtered count, so one figure checks
    // both walks.
    EXPECT_EQ(call("ORDKEYNO").asInt64(), active);
    // The second opening becomes the current area, so the write below does not go through STAFF
    // and its filter.
    ASSERT_TRUE(use("staff.dbf", "OTHER"));
    call("DBGOTO", {num(1)});   // active (1 % 3 != 0)
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    call("FIELDPUT", {num(3), yes(false)});
    call("DBCOMMIT");
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("STAFF")});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), active - 1);
    call("DBGOBOTTOM");
    EXPECT_EQ(call("ORDKEYNO").asInt64(), active - 1);
    // Deleted rows hidden: a row deleted elsewhere leaves the count too.
    call("DBSELECTAREA", {text("OTHER")});
    call("DBGOTO", {num(2)});   // active
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    call("DBDELETE");
    call("DBCOMMIT");
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("STAFF")});
    rt::runtime().settings.deleted = true;
    // Of the 267 active rows, one was deactivated and one deleted, which leaves 265.
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), active - 2);
}

// Each order is compared with the table itself: a plain pass in record order, sorted here, gives
// the rows it should list.
TEST_F(OrderTest, EveryTagFollowsAppendsAndWrites) {
    makeStaff(150);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    // The condition applies to the next ORDCREATE alone: ACTNAME takes it, while BYAGE, created
    // after, covers the inactive rows too.
    call("ORDCONDSET", {text("ACTIVE")});
    call("ORDCREATE", {text(path("staff.cdx")), text("ACTNAME"), text("NAME")});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    EXPECT_EQ(call("ORDFOR", {text("ACTNAME")}).str(), "ACTIVE");
    // Rename every fifth record, deactivate every seventh, append 50 more.
    for (int r = 5; r <= 150; r += 5) {
        call("DBGOTO", {num(r)});
        ASSERT_TRUE(call("DBRLOCK").asLogical());
        call("FIELDPUT", {num(1), text("R" + std::to_string(r))});
        // Reaches records 35, 70, 105 and 140. Record 105 was inactive already, so three rows must
        // leave ACTNAME, in the same update that changes their name.
        if (r % 7 == 0) call("FIELDPUT", {num(3), yes(false)});
        call("DBUNLOCK");
    }
    for (int i = 0; i < 50; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text("A" + std::to_string(i))});
        call("FIELDPUT", {num(2), num(i)});
        call("FIELDPUT", {num(3), yes()});
    }
    call("DBUNLOCK");
    // Each order lists exactly the records it should, in key order.
    for (const char* tag : {"BYNAME", "ACTNAME", "BYAGE"}) {
        call("ORDSETFOCUS", {text(tag)});
        std::vector<std::pair<std::string, int64_t>> got;
        // Adding 1000 gives ages four digits, so text order agrees with numeric order: 9 and 10
        // become 1009 and 1010, whereas a bare 9 would sort after 10.
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            got.emplace_back(std::string(tag) == "BYAGE" ? std::to_string(1000 + call("FIELDGET", {num(2)}).asInt64())
                                                         : call("FIELDGET", {num(1)}).str(),
                             call("RECNO").asInt64());
        std::vector<std::pair<std::string, int64_t>> want;
        // Order 0 is plain record order, so the reference list does not rest on the index being
        // checked.
        call("ORDSETFOCUS", {num(0)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            if (std::string(tag) == "ACTNAME" && !call("FIELDGET", {num(3)}).asLogical()) continue;
            want.emplace_back(std::string(tag) == "BYAGE" ? std::to_string(1000 + call("FIELDGET", {num(2)}).asInt64())
                                                          : call("FIELDGET", {num(1)}).str(),
                              call("RECNO").asInt64());
        }
        // Pairs sort by key and then by record number, so the sequence of equal keys is checked as
        // well.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << tag;
    }
}

TEST_F(OrderTest, ReopenedBagAndRebuildKeepTheOrder) {
    makeStaff(250, false);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    call("ORDCREATE", {text(path("staff.cdx")), text("BYAGE"), text("AGE")});
    call("DBCLOSEAREA");
    ASSERT_TRUE(use("staff.dbf", "STAFF", false));
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 0);   // no automatic opening
    call("ORDLISTADD", {text(path("staff.cdx"))});
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 2);
    // The first tag of the bag takes the focus, not BYAGE, which was created last.
    EXPECT_EQ(call("ORDSETFOCUS").str(), "BYNAME");
    auto want = sortedNames();
    std::sort(want.begin(), want.end());
    EXPECT_EQ(walkNames(), want);
    call("DBREINDEX");
    EXPECT_EQ(call("ORDSETFOCUS").str(), "BYNAME");
    EXPECT_EQ(walkNames(), want);
    call("ORDSETFOCUS", {text("BYAGE")});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 250);
    call("ORDLISTCLEAR");
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 0);
}

TEST_F(OrderTest, HalfWrittenBagIsAnErrorUntilRebuilt) {
    makeStaff(50);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    call("DBCLOSEAREA");
    // The bytes are changed while the area is closed, so the damage is met when the bag is next
    // opened.
    std::string bytes = readBytes(dir / "staff.cdx");
    bytes[16] = 1;   // left half-written by a killed process
    writeBytes(dir / "staff.cdx", bytes);
    ASSERT_TRUE(use("staff.dbf", "STAFF", false));
    Value err = errorOf([&] { call("ORDLISTADD", {text(path("staff.cdx"))}); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::Corruption);
    EXPECT_NE(fileNameOf(err).find("staff.cdx"), std::string::npos);
    // Its order is listed but gives no rows: every use is the same error.
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 1);
    // Moving has to fail here: falling back to record order would show rows in the wrong sequence
    // without notice.
    EXPECT_FALSE(errorOf([&] { call("DBGOTOP"); }).isNil());
    // Rebuilding repairs it.
    call("DBREINDEX");
    auto want = sortedNames();
    std::sort(want.begin(), want.end());
    EXPECT_EQ(walkNames(), want);
    call("DBCLOSEAREA");
    // Opening again reads the bag from disk, which shows that the repair was written and not just
    // held in memory.
    ASSERT_TRUE(use("staff.dbf", "STAFF"));
    call("ORDLISTADD", {text(path("staff.cdx"))});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 50);
}

// Rows appended while the bag was not open (or by a process killed before their keys) get
// their keys when the bag opens for writing; opened read only, it is an error until rebuilt.
TEST_F(OrderTest, AppendsTheBagMissedAreIndexedWhenItOpens) {
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        makeStaff(20, shared);
        call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
        // Closing the bag first is what makes it miss the appends: records 21 and 22 go into the
        // table alone.
        call("ORDLISTCLEAR");
        // One name sorts before the N names and the other after them, so the late keys belong at
        // both ends of the order.
        for (const char* name : {"AAMISSED", "ZZMISSED"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(name)});
        }
        call("DBCLOSEAREA");

        // The last argument asks for a read-only opening, in which the missing keys cannot be
        // added to the bag.
        ASSERT_TRUE(use("staff.dbf", "STAFF", true, true));
        Value err = errorOf([&] { call("ORDLISTADD", {text(path("staff.cdx"))}); });
        ASSERT_FALSE(err.isNil());
        EXPECT_EQ(genCode(err), rt::eg::Corruption);
        EXPECT_NE(fileNameOf(err).find("staff.cdx"), std::string::npos);
        EXPECT_EQ(call("ORDCOUNT").asInt64(), 1);   // listed, unusable
        EXPECT_FALSE(errorOf([&] { call("DBGOTOP"); }).isNil());
        call("DBCLOSEAREA");

        ASSERT_TRUE(use("staff.dbf", "STAFF", shared));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 22);
        EXPECT_TRUE(call("DBSEEK", {text("ZZMISSED")}).asLogical());
        EXPECT_EQ(call("RECNO").asInt64(), 22);
        call("DBGOTOP");
        // AAMISSED is record 21 yet comes first in the order.
        EXPECT_EQ(call("RECNO").asInt64(), 21);
        call("DBCLOSEAREA");
        // Noted in the bag: a read-only open now finds nothing missing.
        ASSERT_TRUE(use("staff.dbf", "STAFF", true, true));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 22);
        call("DBCLOSEAREA");
        // The next pass builds the table anew, so the old names must not stay in the map.
        names_.clear();
    }
}

// A row another area is still appending (its lock held) is left to its appender: the bag
// opened meanwhile neither indexes it nor counts it, and gives it its keys once it is written.
TEST_F(OrderTest, ARowStillBeingAppendedIsLeftToItsAppender) {
    makeStaff(20);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    call("ORDLISTCLEAR");
    call("DBAPPEND");   // locked, blank on disk, its keys not yet anywhere
    call("FIELDPUT", {num(1), text("ZZLATE")});
    ASSERT_TRUE(use("staff.dbf", "OTHER"));
    call("ORDLISTADD", {text(path("staff.cdx"))});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 20);
    // The bag is closed again before STAFF finishes its row, so the key can't be added at that
    // moment.
    call("DBCLOSEAREA");
    call("DBSELECTAREA", {text("STAFF")});
    call("DBCLOSEAREA");   // written and unlocked, still without this bag
    // With the lock gone, opening the bag finds record 21 without its key and adds it, taking the
    // count from 20 to 21.
    ASSERT_TRUE(use("staff.dbf", "OTHER"));
    call("ORDLISTADD", {text(path("staff.cdx"))});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 21);
    EXPECT_TRUE(call("DBSEEK", {text("ZZLATE")}).asLogical());
}

TEST_F(OrderTest, ExpressionKeysOrderAndSeek) {
    call("DBCREATE", {text(path("hist.dbf")), Value::array({row({text("CODTRA"), text("C"), num(6), num(0)}),
                                                            row({text("DESDE"), text("D"), num(8), num(0)}),
                                                            row({text("NOMBRE"), text("C"), num(12), num(0)}),
                                                            row({text("N"), text("N"), num(8), num(2)})})});
    ASSERT_TRUE(use("hist.dbf", "HIST"));
    struct Row { const char* cod; int64_t julian; const char* name; double n; };
    const Row rows[] = {{"B01", 2460100, "pérez", 5.5}, {"A01", 2460100, "Alba", -3}, {"A01", 2460050, "zapata", 12},
                        {"C07", 2460000, "luna", 0.25}, {"B01", 2460050, "Mora", 100}};
    for (const auto& r : rows) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(r.cod)});
        call("FIELDPUT", {num(2), Value::date(r.julian)});
        call("FIELDPUT", {num(3), text(r.name)});
        call("FIELDPUT", {num(4), Value::number(r.n, 2)});
    }
    call("DBUNLOCK");
    call("ORDCREATE", {text(path("hist.cdx")), text("FECHA"), text("DTOS(DESDE)+CODTRA")});
    call("ORDCREATE", {text(path("hist.cdx")), text("NOMBRE"), text("UPPER(NOMBRE)")});
    call("ORDCREATE", {text(path("hist.cdx")), text("NUM"), text("STR(N,10)")});
    auto recnos = [&](const char* tag) {
        call("ORDSETFOCUS", {text(tag)});
        std::vector<int64_t> out;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) out.push_back(call("RECNO").asInt64());
        return out;
    };
    // By date, then code: row 4 has the earliest date, rows 3 (A01) and 5 (B01) share the next,
    // rows 2 (A01) and 1 (B01) the last.
    EXPECT_EQ(recnos("FECHA"), (std::vector<int64_t>{4, 3, 5, 2, 1}));
    // Folding the case puts luna before Mora. By raw bytes the capital M would come first, giving
    // 2, 5, 4, 1, 3.
    EXPECT_EQ(recnos("NOMBRE"), (std::vector<int64_t>{2, 4, 5, 1, 3}));
    // The text is right-aligned in 10 places, so more leading blanks sort first: the one-digit
    // rows 4 and 1, then -3 and 12, where the minus sign precedes the 1, then 100. The negative
    // number is therefore not first.
    EXPECT_EQ(recnos("NUM"), (std::vector<int64_t>{4, 1, 2, 3, 5}));   // as texts: blanks first
    call("ORDSETFOCUS", {text("FECHA")});
    const std::string day = call("DTOS", {Value::date(2460050)}).str();
    EXPECT_TRUE(call("DBSEEK", {text(day + "B01")}).asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 5);
    // The date fills 8 of the key's 14 bytes. The seek stops at the first key that begins with
    // them, the A01 of row 3.
    EXPECT_TRUE(call("DBSEEK", {text(day)}).asLogical());   // a partial key
    EXPECT_EQ(call("RECNO").asInt64(), 3);
    // The same partial key serves as both limits. The bottom one takes in longer keys that begin
    // with it, so rows 3 and 5 both stay.
    call("ORDSCOPE", {num(0), text(day)});
    call("ORDSCOPE", {num(1), text(day)});
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), 2);
    // Changing a field of the key moves the record in the order.
    call("ORDSCOPE", {num(0), Value()});
    call("ORDSCOPE", {num(1), Value()});
    call("DBGOTO", {num(4)});
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    // Row 4 goes from the earliest date to the latest. Its old key must leave the front as the new
    // one enters at the end, or the walk would meet the row twice.
    call("FIELDPUT", {num(2), Value::date(2460200)});
    call("DBUNLOCK");
    EXPECT_EQ(recnos("FECHA"), (std::vector<int64_t>{3, 5, 2, 1, 4}));
}

// Each appended row keys its own date, empty or not, whatever the rows before it held.
TEST_F(OrderTest, DateKeysFollowEachRowsOwnDate) {
    call("DBCREATE", {text(path("days.dbf")), Value::array({row({text("CODTRA"), text("C"), num(3), num(0)}),
                                                            row({text("DESDE"), text("D"), num(8), num(0)})})});
    ASSERT_TRUE(use("days.dbf", "DAYS"));
    // Created on the empty table, so the keys come from upkeep at each append and not from a build
    // over finished rows.
    call("ORDCREATE", {text(path("days.cdx")), text("DAY"), text("DTOS(DESDE)+CODTRA")});
    // Day number 0 is the empty date. Row 4 is empty again after two filled rows, so a date
    // carried over from row 3 would put it after that row instead of second.
    const std::pair<const char*, int64_t> rows[] = {{"A", 0}, {"A", 2460100}, {"A", 2460050}, {"B", 0}};
    for (const auto& [cod, julian] : rows) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(cod)});
        call("FIELDPUT", {num(2), Value::date(julian)});
    }
    call("DBUNLOCK");
    std::vector<int64_t> order;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) order.push_back(call("RECNO").asInt64());
    EXPECT_EQ(order, (std::vector<int64_t>{1, 4, 3, 2}));   // empty dates key as blanks, first
}

// Keys made of stored fields (character fields, DTOS of dates) hold the bytes of their
// expression: each tag walks the rows by key then record, and seeks each row's whole key.
TEST_F(OrderTest, StoredFieldKeysHoldTheBytesOfTheirExpression) {
    call("DBCREATE", {text(path("keys.dbf")), Value::array({row({text("CODTRA"), text("C"), num(4), num(0)}),
                                                            row({text("DESDE"), text("D"), num(8), num(0)}),
                                                            row({text("CODCON"), text("C"), num(3), num(0)})})});
    ASSERT_TRUE(use("keys.dbf", "KEYS"));
    struct Row { const char* cod; int64_t julian; const char* con; };
    // Covers an empty date, an empty code and the short A0 beside A01. Rows 1 and 4 share date and
    // code, so their keys are equal in the last two tags.
    const Row rows[] = {{"B", 2460100, "A01"}, {"A", 0, "D02"}, {"A", 2460050, "A01"}, {"B", 2460100, "A0"}, {"", 2460000, "H1"}};
    for (const Row& r : rows) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(r.cod)});
        call("FIELDPUT", {num(2), Value::date(r.julian)});
        call("FIELDPUT", {num(3), text(r.con)});
    }
    call("DBUNLOCK");
    auto padded = [](std::string s, size_t n) { s.resize(n, ' '); return s; };
    auto dtos = [&](int64_t julian) { return julian ? call("DTOS", {Value::date(julian)}).str() : std::string(8, ' '); };
    // Pairs each expression with a function that builds the same key bytes in C++. The functions
    // hold padded and dtos by reference, so they must not outlive this body.
    const std::vector<std::pair<const char*, std::function<std::string(const Row&)>>> tags = {
        {"CODTRA+CODCON+DTOS(DESDE)", [&](const Row& r) { return padded(r.cod, 4) + padded(r.con, 3) + dtos(r.julian); }},
        {"CODCON+DTOS(DESDE)", [&](const Row& r) { return padded(r.con, 3) + dtos(r.julian); }},
        {"DTOS(DESDE)+CODTRA", [&](const Row& r) { return dtos(r.julian) + padded(r.cod, 4); }},
        {"DTOS(DESDE)", [&](const Row& r) { return dtos(r.julian); }},
    };
    int n = 0;
    for (const auto& [expr, keyOf] : tags) {
        SCOPED_TRACE(expr);
        const std::string tag = "K" + std::to_string(++n);
        call("ORDCREATE", {text(path("keys.cdx")), text(tag), text(expr)});
        std::vector<std::pair<std::string, int64_t>> expected;
        for (size_t i = 0; i < std::size(rows); ++i) expected.emplace_back(keyOf(rows[i]), static_cast<int64_t>(i + 1));
        // For the first expression this gives rows 5, 3, 2, 4, 1: the blank code leads, and A0
        // comes before A01 because the padding blank sorts below the digit 1.
        std::sort(expected.begin(), expected.end());
        std::vector<int64_t> walked, wanted;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) walked.push_back(call("RECNO").asInt64());
        for (const auto& [key, recno] : expected) wanted.push_back(recno);
        EXPECT_EQ(walked, wanted);
        for (const auto& [key, recno] : expected) {
            ASSERT_TRUE(call("DBSEEK", {text(key)}).asLogical()) << "[" << key << "]";
            // Compares keys and not record numbers, because an equal key has more than one right
            // row: a seek for row 4's date may stop at row 1.
            EXPECT_EQ(keyOf(rows[call("RECNO").asInt64() - 1]), key);
        }
    }
}

// A record appended and filled but neither committed nor left is written, keys and all, when
// its area closes, also when all areas close with another one current.
TEST_F(OrderTest, PendingAppendIsIndexedWhenTheAreaCloses) {
    for (bool otherCurrent : {false, true}) {
        SCOPED_TRACE(otherCurrent);
        makeStaff(3);
        call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
        // No commit or unlock follows, so the row and its key depend on the closing below.
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text("ZZPENDING")});
        if (otherCurrent) {
            // Moves to the next area number, so STAFF is not the current area when DBCLOSEALL
            // closes it.
            call("DBSELECTAREA", {num(call("SELECT").asInt64() + 1)});
            call("DBCLOSEALL");
        } else {
            call("DBCLOSEAREA");
        }
        ASSERT_TRUE(use("staff.dbf", "STAFF", true));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        EXPECT_TRUE(call("DBSEEK", {text("ZZPENDING")}).asLogical());
        EXPECT_EQ(call("RECNO").asInt64(), 4);
        call("DBCLOSEAREA");
        names_.clear();
    }
}
TEST_F(OrderTest, UniqueDescendingAndAutomaticOpening) {
    makeStaff(120, false);
    // The fifth argument asks for a unique order, which keeps one key for each distinct name
    // however many rows share it.
    call("ORDCREATE", {text(path("staff.cdx")), text("UNIQ"), text("NAME"), Value(), yes()});
    std::set<std::string> distinct;
    for (auto& [k, r] : names_) distinct.insert(k);
    EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), static_cast<int64_t>(distinct.size()));
    EXPECT_TRUE(call("ORDISUNIQUE").asLogical());
    // The eleventh argument asks for descending order and is taken up by the ORDCREATE that
    // follows.
    call("ORDCONDSET", {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), yes()});
    call("ORDCREATE", {text(path("staff.cdx")), text("DESC"), text("AGE")});
    EXPECT_TRUE(call("ORDDESCEND").asLogical());
    int64_t prev = 1000;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        const int64_t age = call("FIELDGET", {num(2)}).asInt64();
        // Equal neighbours are allowed, since 120 rows give ages 1 to 30 twice.
        EXPECT_LE(age, prev);
        prev = age;
    }
    // The seek takes the plain value even in a descending order; the caller does not invert it.
    EXPECT_TRUE(call("DBSEEK", {num(45)}).asLogical());
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 45);
    call("DBCLOSEAREA");
    // SET AUTOPEN: the same-named bag comes with the table.
    const bool saved = rt::runtime().settings.autoOpen;
    // The setting belongs to the runtime and outlives the area, so the saved value is put back
    // before the last opening, which must then bring no orders.
    rt::runtime().settings.autoOpen = true;
    ASSERT_TRUE(use("staff.dbf", "STAFF"));
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 2);
    call("DBCLOSEAREA");
    rt::runtime().settings.autoOpen = saved;
    ASSERT_TRUE(use("staff.dbf", "STAFF"));
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 0);
}

// The child rows are entered out of code order, so the expected records come out only if the
// relation seeks by code and does not match record numbers.
TEST_F(OrderTest, RelationMovesTheChildThroughItsOrder) {
    auto table = [&](const char* name) {
        call("DBCREATE", {text(path(name)), Value::array({row({text("CODE"), text("C"), num(4), num(0)}),
                                                          row({text("QTY"), text("N"), num(4), num(0)})})});
    };
    table("child.dbf");
    table("parent.dbf");
    ASSERT_TRUE(use("child.dbf", "CHILD"));
    for (const char* c : {"C3", "C1", "C2"}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(c)});
    }
    call("DBUNLOCK");
    call("ORDCREATE", {text(path("child.cdx")), text("CODE"), text("CODE")});
    ASSERT_TRUE(use("parent.dbf", "PARENT"));
    for (const char* c : {"C2", "C9", "C3"}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(c)});
    }
    call("DBUNLOCK");
    // PARENT is current, so its CODE is evaluated at each move and looked up in the child's
    // controlling order.
    call("DBSETRELATION", {text("CHILD"), rt::compileBlock("CODE"), text("CODE")});
    std::vector<int64_t> childRecs;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        childRecs.push_back(rt::evalText("CHILD->(RECNO())").asInt64());
    // C2 is child record 3 and C3 is record 1. At end of file RECNO is one past the three records,
    // hence 4.
    EXPECT_EQ(childRecs, (std::vector<int64_t>{3, 4, 1}));   // C9 is missing: the child stands at end of file
}

#ifndef _WIN32
// Perl's XBase reads the table through our tag in our order (its record numbers count from 0).
TEST_F(OrderTest, IndependentReaderWalksTheTableInOurTagOrder) {
    if (std::system("perl -MXBase -e 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "Perl XBase not installed";
    makeStaff(300);
    call("ORDCREATE", {text(path("staff.cdx")), text("BYNAME"), text("NAME")});
    std::vector<std::string> ours;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        std::string n = call("FIELDGET", {num(1)}).str();
        while (!n.empty() && n.back() == ' ') n.pop_back();
        ours.push_back(n + " " + std::to_string(call("RECNO").asInt64()));
    }
    // Closed before the other process starts, so that it finds the table and the bag complete on
    // disk.
    call("DBCLOSEAREA");
    const std::string script =
        "perl -MXBase -e 'my $t = XBase->new(\"" + path("staff.dbf") + "\") or die; "
        "my $c = $t->prepare_select_with_index([\"" + path("staff.cdx") + "\", \"BYNAME\"], \"NAME\") or die; "
        "while (my @d = $c->fetch) { print \"$d[0] \", $c->last_fetched + 1, \"\\n\" }' 2>&1";
    std::vector<std::string> theirs;
    std::string printed;
    // The script's errors go into the same output, so a reader that dies shows up as differing
    // lines in the final comparison.
    testsupport::commandOutput(script, printed);
    std::istringstream lines(printed);
    for (std::string l; std::getline(lines, l);) {
        while (!l.empty() && l.back() == '\r') l.pop_back();
        theirs.push_back(l);
    }
    EXPECT_EQ(theirs, ours);
}
#endif

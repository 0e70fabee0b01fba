// Work areas: opening, aliases, fields of every type, movement, appends, delete and recall.
#include "tests/tables/table_fixture.h"

#include <functional>

#include "runtime/lib/fieldaccess.h"
#include "runtime/ops.h"

using namespace tabletest;
using rt::Value;

namespace {

// Exercises the table engine through its calls by name, on tables created afresh in each test's
// scratch folder. Most calls act on the current area, which opening a table or DBSELECTAREA
// changes, so tests with two areas select the right one before each group of calls. On a table
// opened shared a write needs a lock; an append locks its new row, which is why values can be put
// straight after it. Where a test must prove that data reached the file, it commits or closes
// first and then reads it again.
class WorkAreaTest : public TableTest {};

// With no records, both ends are true at once and the cursor stands one past the last record, so
// RECNO is 0 + 1 = 1.
TEST_F(WorkAreaTest, CreatedTableOpensEmptyAtEndOfFile) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    EXPECT_TRUE(call("USED").asLogical());
    EXPECT_EQ(call("ALIAS").str(), "PEOPLE");
    EXPECT_EQ(call("RDDNAME").str(), "ADSDBFCDX");
    EXPECT_EQ(call("LASTREC").asInt64(), 0);
    EXPECT_TRUE(call("EOF").asLogical());
    EXPECT_TRUE(call("BOF").asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 1);
    EXPECT_EQ(call("FCOUNT").asInt64(), 10);
}

TEST_F(WorkAreaTest, EveryFieldTypeRoundTrips) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    call("DBAPPEND");
    int64_t born = rt::julianFromYMD(1980, 2, 29);
    // A datetime counts milliseconds: the day number times 86,400,000 plus the time of day. Here
    // 3,723,004 is 1 h, 2 min, 3 s and 4 ms, so a loss of the last milliseconds would show.
    int64_t stamp = rt::julianFromYMD(2024, 1, 2) * 86400000LL + 3723004;
    call("FIELDPUT", {num(1), text("Ana")});
    call("FIELDPUT", {num(2), num(42)});
    call("FIELDPUT", {num(3), Value::number(1234.5, 2)});
    call("FIELDPUT", {num(4), Value::date(born)});
    call("FIELDPUT", {num(5), yes()});
    call("FIELDPUT", {num(6), text("una nota\r\nlarga")});
    call("FIELDPUT", {num(7), num(-7)});
    call("FIELDPUT", {num(8), Value::number(2.125, 3)});
    call("FIELDPUT", {num(9), Value::number(19.9999, 4)});
    call("FIELDPUT", {num(10), Value::dateTime(stamp)});
    call("DBCOMMIT");
    // Closing and opening again under another alias makes the values below come from the file and
    // not from the buffer they were put into.
    call("DBCLOSEAREA");

    ASSERT_TRUE(use("people.dbf", "P2"));
    EXPECT_EQ(call("LASTREC").asInt64(), 1);
    // Character fields come back padded to their width, 3 letters and 17 blanks for 20, while the
    // memo below keeps its exact length and its line break.
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "Ana" + std::string(17, ' '));
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 42);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(3)}).asDouble(), 1234.5);
    EXPECT_EQ(call("FIELDGET", {num(4)}).julian(), born);
    EXPECT_TRUE(call("FIELDGET", {num(5)}).asLogical());
    EXPECT_EQ(call("FIELDGET", {num(6)}).str(), "una nota\r\nlarga");
    EXPECT_EQ(call("FIELDGET", {num(7)}).asInt64(), -7);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(8)}).asDouble(), 2.125);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(9)}).asDouble(), 19.9999);
    EXPECT_EQ(call("FIELDGET", {num(10)}).millis(), stamp);
}

// A text read from a field and then changed by its reader leaves the field as it was.
TEST_F(WorkAreaTest, ChangingATextReadLeavesTheFieldAlone) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("Ana")});
    Value read = call("FIELDGET", {num(1)});
    // Changes the text in place. If the value shared its characters with the record buffer or with
    // a kept earlier read, the next FIELDGET would give "Eva".
    read.mutableStr().replace(0, 3, "Eva");
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "Ana" + std::string(17, ' '));
}

}  // namespace

namespace {

// NUMS: N 1..n in field N, every third deleted when asked.
class MovementTest : public TableTest {
protected:
    // Opens the table shared, with N equal to the record number, and ends with no locks held and
    // the cursor on the first record. With 9 rows and deleteThirds, records 3, 6 and 9 are marked
    // deleted.
    void makeNums(int n, bool deleteThirds = false) {
        call("DBCREATE", {text(path("nums.dbf")), Value::array({row({text("N"), text("N"), num(5), num(0)})})});
        ASSERT_TRUE(use("nums.dbf", "NUMS"));
        for (int i = 1; i <= n; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), num(i)});
            if (deleteThirds && i % 3 == 0) call("DBDELETE");
        }
        // Releases the locks the appends took; WritesNeedALockOnSharedTables relies on starting
        // without one.
        call("DBUNLOCK");
        call("DBGOTOP");
    }
    int64_t n() { return call("FIELDGET", {num(1)}).asInt64(); }
};

TEST_F(MovementTest, SkipStopsAtBothEnds) {
    makeNums(3);
    EXPECT_EQ(n(), 1);
    // Skipping back from the first record raises BOF but leaves the cursor on record 1.
    call("DBSKIP", {num(-1)});
    EXPECT_TRUE(call("BOF").asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 1);
    // Five steps from record 1 of 3 stop one past the end, at record 4, and do not go on to 6. One
    // step back from there lands on the last record.
    call("DBSKIP", {num(5)});
    EXPECT_TRUE(call("EOF").asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 4);
    call("DBSKIP", {num(-1)});
    EXPECT_EQ(n(), 3);
    call("DBGOTO", {num(99)});
    EXPECT_TRUE(call("EOF").asLogical());
    // Past the end the record is blank, and a blank numeric field reads as 0.
    EXPECT_EQ(call("FIELDGET", {num(1)}).asInt64(), 0);
}

TEST_F(MovementTest, SetDeletedAndFilterHideRows) {
    makeNums(9, true);
    // A global setting; the fixture's TearDown puts it back.
    rt::runtime().settings.deleted = true;
    call("DBGOTOP");
    std::vector<int64_t> seen;
    while (!call("EOF").asLogical()) {
        seen.push_back(n());
        call("DBSKIP");
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 4, 5, 7, 8}));
    // The block reads N through the current area, so it judges whichever record the area stands on
    // while it moves.
    Value even = rt::nativeBlock([](rt::Frame&) { return Value::logical(call("FIELDGET", {num(1)}).asInt64() % 2 == 0); });
    // Both conditions now apply: of the even rows 2, 4, 6 and 8, row 6 is deleted, which leaves 2,
    // 4 and 8. The text is what DBFILTER gives back.
    call("DBSETFILTER", {even, text("N % 2 == 0")});
    call("DBGOBOTTOM");
    EXPECT_EQ(n(), 8);
    call("DBSKIP", {num(-1)});
    EXPECT_EQ(n(), 4);
    call("DBSKIP", {num(-1)});
    EXPECT_EQ(n(), 2);
    call("DBSKIP", {num(-1)});
    // No visible row lies before 2, so BOF is raised and the cursor stays on 2, not on the hidden
    // record 1.
    EXPECT_TRUE(call("BOF").asLogical());
    EXPECT_EQ(n(), 2);
    EXPECT_EQ(call("DBFILTER").str(), "N % 2 == 0");
    // DBSKIPPER returns the steps really made. Asked for 10 from row 2, it goes to 4 and 8,
    // returns 2 and stays on row 8, not past the end.
    EXPECT_EQ(call("DBSKIPPER", {num(10)}).asInt64(), 2);
    EXPECT_EQ(n(), 8);
}

TEST_F(MovementTest, DeleteRecallAndPackNeedExclusive) {
    makeNums(6, true);
    Value err = errorOf([] { call("DBPACK"); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::Shared);
    // The refused pack must leave the table whole, deleted rows included.
    EXPECT_EQ(call("LASTREC").asInt64(), 6);
    call("DBCLOSEAREA");
    ASSERT_TRUE(use("nums.dbf", "NUMS", false));
    call("DBGOTO", {num(3)});
    EXPECT_TRUE(call("DELETED").asLogical());
    // Recalling record 3 leaves 6 as the only deleted row, so the pack takes 6 records to 5,
    // numbered 1 to 5 with their values unchanged.
    call("DBRECALL");
    call("DBPACK");
    EXPECT_EQ(call("LASTREC").asInt64(), 5);
    std::vector<int64_t> seen;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) seen.push_back(n());
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    call("DBZAP");
    EXPECT_EQ(call("LASTREC").asInt64(), 0);
    EXPECT_TRUE(call("EOF").asLogical());
}

TEST_F(MovementTest, WritesNeedALockOnSharedTables) {
    makeNums(2);
    call("DBGOTO", {num(1)});
    // makeNums released its locks, so this write to a shared table has none to rely on and must
    // raise an error.
    Value err = errorOf([] { call("FIELDPUT", {num(1), num(50)}); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::Unlocked);
    EXPECT_TRUE(call("DBRLOCK").asLogical());
    call("FIELDPUT", {num(1), num(50)});
    EXPECT_EQ(call("DBRLOCKLIST").arr()->size(), 1u);
    call("DBUNLOCK");
    // Moves to the record again after unlocking, so the value is not merely the one left in the
    // buffer.
    call("DBGOTO", {num(1)});
    EXPECT_EQ(n(), 50);
}

// A field read again gives what the record holds now, whatever changed it since the last read.
TEST_F(MovementTest, FieldReadsFollowEveryChangeOfTheRecord) {
    makeNums(3);
    ASSERT_TRUE(use("nums.dbf", "OTHER"));   // a second area on the same file
    // Opening OTHER made it the current area; the steps start from NUMS, which still stands on
    // record 1.
    call("DBSELECTAREA", {text("NUMS")});
    // Each step starts where the one before left the cursor and the locks, so their order matters.
    // The lock taken for the write of 50, for example, is still held until the step with the other
    // area.
    const struct {
        const char* change;
        std::function<void()> make;
        int64_t expected;
    } steps[] = {
        {"first read", [] {}, 1},
        {"a write to the field", [] { call("DBRLOCK"); call("FIELDPUT", {num(1), num(50)}); }, 50},
        {"a move to another record", [] { call("DBSKIP"); }, 2},
        {"a move back after the write", [] { call("DBSKIP", {num(-1)}); }, 50},
        {"a write by another area, read again", [] {
             // NUMS must let go of record 1 first, since a lock held by one area refuses another
             // area of the same process.
             call("DBUNLOCK");
             call("DBSELECTAREA", {text("OTHER")});
             call("DBGOTO", {num(1)});
             call("DBRLOCK");
             call("FIELDPUT", {num(1), num(70)});
             call("DBCOMMIT");
             call("DBUNLOCK");
             call("DBSELECTAREA", {text("NUMS")});
             // NUMS already stood on record 1 with 50 in its buffer. The move to the same record
             // must still fetch the 70.
             call("DBGOTO", {num(1)});
         }, 70},
        {"an append", [] { call("DBAPPEND"); }, 0},
        {"the end of file", [] { call("DBGOTO", {num(99)}); }, 0},
        {"a move to the last record", [] { call("DBGOTO", {num(3)}); }, 3},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(n(), step.expected) << "after " << step.change;
        // The second read may be answered from what the first one kept, so it is checked on its
        // own.
        EXPECT_EQ(n(), step.expected) << "read twice after " << step.change;
    }
}

class AliasTest : public TableTest {};

TEST_F(AliasTest, SelectByNumberAndAliasAndDuplicateIsAnError) {
    createPeople("a.dbf");
    createPeople("b.dbf");
    ASSERT_TRUE(use("a.dbf", "ONE"));
    ASSERT_TRUE(use("b.dbf", "TWO"));
    // Areas are taken in order from 1, so the second open lands in 2 and becomes the current one.
    EXPECT_EQ(call("SELECT").asInt64(), 2);
    EXPECT_EQ(call("SELECT", {text("one")}).asInt64(), 1);
    call("DBSELECTAREA", {text("ONE")});
    EXPECT_EQ(call("ALIAS").str(), "ONE");
    EXPECT_EQ(call("ALIAS", {num(2)}).str(), "TWO");
    // An empty area may be selected; it simply has no table in use.
    call("DBSELECTAREA", {num(3)});
    EXPECT_FALSE(call("USED").asLogical());
    // Aliases are compared without regard to case, so "one" clashes with ONE even though the open
    // is made from the empty area 3. The first holder of the alias keeps it.
    Value err = errorOf([this] { use("b.dbf", "one"); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::DupAlias);
    EXPECT_EQ(rt::tables::areas().aliasArea("ONE"), 1);
    // Blanks around the name and its case are ignored, but the rest must match whole: neither the
    // shorter ON nor the longer ONEX finds ONE. The result 0 means no area has the alias.
    const std::pair<const char*, int> aliases[] = {{" two ", 2}, {"One", 1}, {"ON", 0}, {"ONEX", 0}, {"", 0}};
    for (const auto& [alias, area] : aliases) EXPECT_EQ(rt::tables::areas().aliasArea(alias), area) << alias;
}

TEST_F(AliasTest, AnyExtensionAndTheMemoFileFollowsTheBaseName) {
    call("DBCREATE", {text(path("NMCOM.NOM")), Value::array({row({text("CODE"), text("C"), num(4), num(0)}),
                                                              row({text("TEXT"), text("M"), num(10), num(0)})})});
    // The memo file takes the table's base name with its own extension, whatever extension the
    // table has.
    EXPECT_TRUE(std::filesystem::exists(dir / "NMCOM.fpt"));
    // With an empty alias the area takes the base name of the file.
    ASSERT_TRUE(use("NMCOM.NOM", ""));
    EXPECT_EQ(call("ALIAS").str(), "NMCOM");
    call("DBAPPEND");
    call("FIELDPUT", {num(2), text(std::string(1000, 'x'))});
    call("DBCOMMIT");
    call("DBGOTOP");
    EXPECT_EQ(call("FIELDGET", {num(2)}).str().size(), 1000u);
    auto dbfHead = readBytes(dir / "NMCOM.NOM");
    EXPECT_EQ(static_cast<unsigned char>(dbfHead[0]), 0xF5);
    // After the commit the end-of-file byte must still be the last one in the table.
    EXPECT_EQ(dbfHead.back(), '\x1A');
}

TEST_F(AliasTest, FieldBlocksReachTheCurrentArea) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    call("DBAPPEND");
    Value block = call("FIELDBLOCK", {text("name")});
    // Called with an argument the block writes the field. The name was given in lower case and the
    // write goes to the current area, whose new row the append has locked.
    rt::runtime().evalBlock(block, {text("Luis")});
    EXPECT_EQ(call("FIELDGET", {num(1)}).str().substr(0, 4), "Luis");
    auto& fa = rt::fieldAccess();
    EXPECT_EQ(fa.areaOf("people"), 1);
    EXPECT_EQ(fa.position(1, "AGE"), 2);
    call("DBSELECTAREA", {num(5)});
    // inArea makes area 1 current only while the function runs. The ALIAS call inside sees PEOPLE,
    // and afterwards the empty area 5 is current again.
    Value inside = fa.inArea(1, [] { return call("ALIAS"); });
    EXPECT_EQ(inside.str(), "PEOPLE");
    EXPECT_EQ(call("SELECT").asInt64(), 5);
}

TEST_F(AliasTest, FieldReadTakesTheNameToItsLength) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("Luis")});
    call("FIELDPUT", {num(2), num(30)});
    // The names are cut from one longer text with no terminator after them, so a reader that
    // ignored the length would run on into the next letters. "AGE" is found, "AGEX" is not, and
    // "NAME" is found starting from the fifth character.
    const std::string_view longer = "AGEXNAME";
    const rt::FieldAccess& fa = rt::fieldAccess();
    Value out;
    // Area 0 is the current area here, and the result is 1 when the field was found and read, 0
    // when no field has that name.
    EXPECT_EQ(fa.read(0, longer.substr(0, 3), out), 1);
    EXPECT_EQ(out.asInt64(), 30);
    EXPECT_EQ(fa.read(0, longer.substr(0, 4), out), 0);
    EXPECT_EQ(fa.read(0, longer.substr(4), out), 1);
    EXPECT_EQ(out.str().substr(0, 4), "Luis");
}

}  // namespace

namespace {

class OpenModeTest : public TableTest {};

TEST_F(OpenModeTest, ReadOnlyAreaRefusesWrites) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE", true, true));
    Value err = errorOf([] { call("DBAPPEND"); });
    ASSERT_FALSE(err.isNil());
    // The area refuses the append before any row is added, so the count stays 0.
    EXPECT_EQ(genCode(err), rt::eg::ReadOnly);
    EXPECT_EQ(call("LASTREC").asInt64(), 0);
}

TEST_F(OpenModeTest, CreatingOverATableInUseIsRefused) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    call("DBAPPEND");
    call("DBUNLOCK");
    // Creating the same file again must fail while the table is open, before anything is cut off:
    // the row already there is still counted below.
    Value err = errorOf([this] { createPeople(); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::Create);
    EXPECT_EQ(osCode(err), 32);
    EXPECT_EQ(call("LASTREC").asInt64(), 1);
}

TEST_F(OpenModeTest, MissingTableIsAnOpenErrorNamingIt) {
    Value err = errorOf([this] { use("nothere.dbf", "X"); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::Open);
    // Code 2 is the system's file not found. The error names the file with its folder, so the name
    // is searched for inside it.
    EXPECT_EQ(osCode(err), 2);
    EXPECT_NE(fileNameOf(err).find("nothere.dbf"), std::string::npos);
}

TEST_F(OpenModeTest, ExclusiveAppendsReachTheFileAtCommit) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE", false));
    for (int i = 0; i < 100; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(2), num(i)});
    }
    call("DBCOMMIT");
#ifndef _WIN32
    // Windows refuses other opens of an exclusive table, so its bytes are read here only.
    std::string bytes = readBytes(dir / "people.dbf");
    ASSERT_GT(bytes.size(), 8u);
    // The record count starts at the fifth byte of the header, low byte first, so 100 rows fit in
    // this one byte.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 100);
    EXPECT_EQ(bytes.back(), '\x1A');
#endif
    // AGE was counted from 0 while records count from 1, so record 57 holds 56.
    call("DBGOTO", {num(57)});
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 56);
}

}  // namespace

namespace {

class MemoNameTest : public TableTest {};

TEST_F(MemoNameTest, MemoFileIsFoundWhateverTheCaseOfItsExtension) {
    call("DBCREATE", {text(path("notes.dbf")), Value::array({row({text("TEXT"), text("M"), num(10), num(0)})})});
    ASSERT_TRUE(use("notes.dbf", "NOTES", false));
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("desde Windows")});
    // The table is closed before the rename because Windows does not let a file held open like
    // this be renamed.
    call("DBCLOSEAREA");
    // On a file system that tells case apart, notes.fpt no longer exists after this, and the open
    // has to find the memo file by ignoring case.
    std::filesystem::rename(dir / "notes.fpt", dir / "NOTES.FPT");
    ASSERT_TRUE(use("notes.dbf", "NOTES"));
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "desde Windows");
}

TEST_F(MemoNameTest, NoFreeAreaIsAnErrorAndNoTableIsClosed) {
    call("DBCREATE", {text(path("one.dbf")), Value::array({row({text("A"), text("C"), num(1), num(0)})})});
    // Opened shared, one table can fill every area, each under its own alias from A1 upwards.
    for (int i = 1; i <= rt::tables::AreaRegistry::kMaxAreas; ++i) ASSERT_TRUE(use("one.dbf", "A" + std::to_string(i)));
    Value err = errorOf([this] { use("one.dbf", "EXTRA"); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::Limit);
    // The refused open must not have taken over an occupied area, so area 255 still has the alias
    // it was given.
    EXPECT_EQ(call("ALIAS", {num(255)}).str(), "A255");
}

TEST_F(MemoNameTest, StructureQueries) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    Value st = call("DBSTRUCT");
    ASSERT_EQ(st.arr()->size(), 10u);
    // The arrays here count from 0 while field positions count from 1: item 2 is field 3. Each row
    // holds name, type, width and decimals in that order.
    const Value& salary = st.arr()->items[2];
    EXPECT_EQ(salary.arr()->items[0].str(), "SALARY");
    EXPECT_EQ(salary.arr()->items[1].str(), "N");
    EXPECT_EQ(salary.arr()->items[2].asInt64(), 12);
    EXPECT_EQ(salary.arr()->items[3].asInt64(), 2);
    EXPECT_EQ(st.arr()->items[5].arr()->items[2].asInt64(), 10);   // memo fields are 10 wide
    EXPECT_EQ(call("FIELDPOS", {text("born")}).asInt64(), 4);
    EXPECT_EQ(call("FIELDPOS", {text("NOPE")}).asInt64(), 0);
    // Every field by its name in any case, and names that only look like one.
    for (int64_t pos = 1; pos <= 10; ++pos) {
        std::string name = call("FIELDNAME", {num(pos)}).str();
        // Passing a negative char to tolower is undefined, hence the cast to unsigned char first.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(call("FIELDPOS", {text(name)}).asInt64(), pos) << name;
    }
    // Blanks at both ends are dropped before the name is measured, so SALARY with 20 blanks after
    // it is still field 3. What is left must match whole: a shorter name, a longer one, or BORN
    // with a zero byte after it gives 0, and so does a blank name.
    const std::pair<std::string, int64_t> lookups[] = {
        {"  Born ", 4}, {"BOR", 0}, {"BORNX", 0}, {"", 0}, {"   ", 0},
        {std::string("BORN\0", 5), 0}, {"BORN" + std::string(20, 'X'), 0}, {"  SALARY" + std::string(20, ' '), 3}};
    for (const auto& [name, pos] : lookups) EXPECT_EQ(call("FIELDPOS", {text(name)}).asInt64(), pos) << name;
    EXPECT_EQ(call("FIELDNAME", {num(5)}).str(), "ACTIVE");
    // Position 11 lies past the ten fields and gives an empty name, not an error.
    EXPECT_EQ(call("FIELDNAME", {num(11)}).str(), "");
    EXPECT_EQ(call("FIELDLEN", {num(1)}).asInt64(), 20);
    // For ten fields this comes to 32 + 320 + 1 + 263 = 616 bytes, the offset at which the first
    // record starts.
    EXPECT_EQ(call("HEADER").asInt64(), 32 + 32 * 10 + 1 + 263);   // binary fields: the longer header
    // The leading 1 is the deletion mark in front of each record; with the ten field widths the
    // record takes 83 bytes.
    EXPECT_EQ(call("RECSIZE").asInt64(), 1 + 20 + 3 + 12 + 8 + 1 + 10 + 4 + 8 + 8 + 8);
    EXPECT_GT(call("LUPDATE").julian(), 0);
    EXPECT_EQ(call("RDDSETDEFAULT").str(), "ADS");
}

}  // namespace

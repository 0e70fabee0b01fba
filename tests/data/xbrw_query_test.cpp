// The query classes over SQLite and the browse over them: moves, typed fields, writes that
// reach the file, seeks with their values bound (a quote is a letter, not SQL), the soft
// retry, the ordered-query seek's start records and paging.
#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "tests/data/staffdb_fixture.h"

using namespace datatest;

namespace {

// Opens query objects on the fixture's SQLite file, first alone and then as the source of a
// browse. A query holds a current record: seeks and skips move it, field messages read or set its
// values, and Save writes them to the file. The browse shares that record, so a seek through its
// block can be checked by reading the query. To prove that a write reached the file, the tests
// open a second query instead of asking the one that wrote.
Value queryBrowse() { return modelBrowse("QueryXBrowse"); }

class XbrQuery : public StaffDbTest {
protected:
    // Each call opens a new query on the staff table. A page size of 0 loads all rows at once.
    Value query(const char* cls, const char* order = "NAME", int64_t page = 0) {
        return call(cls, {text(db), text("STAFF"), text(""), text(order), num(page)});
    }
    std::string name(const Value& q) { return tell(q, "FieldGet", {text("NAME")}).str(); }
};

TEST_F(XbrQuery, AQueryWalksTypedRowsAndWritesBackTheChangedField) {
    Value q = query("TMYSQLQUERY");
    ASSERT_EQ(tell(q, "cError").str(), "");
    EXPECT_EQ(tell(q, "LastRec").asInt64(), 5);
    EXPECT_EQ(name(q), "ANA");
    EXPECT_EQ(tell(q, "FieldType", {num(3)}).str(), "N");
    EXPECT_EQ(tell(q, "FieldDec", {num(3)}).asInt64(), 2);
    EXPECT_EQ(tell(q, "FieldType", {num(4)}).str(), "D");
    EXPECT_EQ(tell(q, "FieldType", {num(5)}).str(), "L");
    EXPECT_EQ(tell(q, "FieldType", {num(6)}).str(), "M");
    // Only four records follow the first of five, so the skip returns 4, sets Eof and stays on the
    // last record.
    EXPECT_EQ(tell(q, "Skip", {num(10)}).asInt64(), 4);
    EXPECT_TRUE(tell(q, "Eof").asLogical());
    EXPECT_EQ(name(q), "O'BRIENS");
    EXPECT_TRUE(tell(q, "ACTIVE").isLogical()) << "a field's name reads it";
    tell(q, "_AGE", {num(61)});
    EXPECT_TRUE(tell(q, "Save").asLogical());
    // Sorted by falling age, the new query starts on the row just saved. Its birth date shows that
    // the save left the other field alone.
    Value again = query("TMYSQLQUERY", "AGE DESC");
    EXPECT_EQ(tell(again, "AGE").asInt64(), 61);
    EXPECT_EQ(tell(again, "BORN").julian(), call("STOD", {text("19640505")}).julian());
    Value missing = call("TMYSQLQUERY", {text(path("none.db")), text("STAFF")});
    EXPECT_NE(tell(missing, "cError").str(), "") << "a missing file is refused, not created empty";
    EXPECT_EQ(tell(missing, "LastRec").asInt64(), 0);
    EXPECT_FALSE(std::filesystem::exists(path("none.db")));
}

TEST_F(XbrQuery, AQuerySeekBindsItsValue) {
    Value q = query("TMYSQLQUERY");
    // The result is the record's position in the query, and 0 means that nothing was found.
    EXPECT_EQ(tell(q, "Seek", {text("NAME"), text("LIKE"), text("O'B%")}).asInt64(), 4);
    EXPECT_EQ(name(q), "O'BRIEN");
    EXPECT_EQ(tell(q, "Seek", {text("NAME"), text("="), text("x' OR '1'='1")}).asInt64(), 0);
    // An operator can't be bound as a value, so an unknown one must find nothing and never run as
    // SQL.
    EXPECT_EQ(tell(q, "Seek", {text("NAME"), text("; DROP TABLE STAFF"), text("A")}).asInt64(), 0);
    EXPECT_EQ(tell(query("TMYSQLQUERY"), "LastRec").asInt64(), 5) << "the table is whole";
}

TEST_F(XbrQuery, TheBrowseSeeksAQueryByItsOrderSoftlyAndEndsOnTheLastRow) {
    Value q = query("TMYSQLQUERY");
    Value brw = queryBrowse();
    tell(brw, "SetMySql", {q});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 6u);
    EXPECT_EQ(tell(cols.arr()->items[0], "cHeader").str(), "NAME");
    EXPECT_EQ(tell(cols.arr()->items[2], "cEditPicture").str(), "99999999.99");
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 64);
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 5);
    EXPECT_TRUE(tell(brw, "Seek", {text("O'B")}).asLogical());
    EXPECT_EQ(tell(brw, "BookMark").asInt64(), 4);
    EXPECT_EQ(tell(cols.arr()->items[0], "Value").str(), "O'BRIEN");
    const Value seek = tell(brw, "bSeek");
    // With soft seek on, a text that nothing matches is tried again as the next greater name. BZ
    // therefore lands on the third record, while ZZ has no greater name and fails.
    rt::runtime().settings.softSeek = true;
    EXPECT_TRUE(rt::runtime().evalBlock(seek, {text("BZ")}).asLogical());
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(name(q), "NU\xD1" "EZ") << "the next greater value";
    EXPECT_FALSE(rt::runtime().evalBlock(seek, {text("ZZ")}).asLogical());
    EXPECT_EQ(tell(q, "RecNo").asInt64(), 5) << "the last record";
    EXPECT_FALSE(rt::runtime().evalBlock(seek, {text("x' OR '1'='1")}).asLogical());
}

TEST_F(XbrQuery, AnOrderedQuerySeekStartsAgainWhereTheShorterTextStarted) {
    Value q = query("TDOLPHINQRY");
    Value brw = queryBrowse();
    tell(brw, "SetDolphin", {q, yes(), yes()});
    Value first = tell(brw, "aCols").arr()->items[0];
    EXPECT_EQ(tell(first, "cSortOrder").str(), "NAME");
    // Marks the first column as the ordered one before its seek block is used.
    tell(first, "_cOrder", {text("A")});
    const Value seek = tell(brw, "bSeek");
    EXPECT_TRUE(rt::runtime().evalBlock(seek, {text("B")}).asLogical());
    EXPECT_EQ(name(q), "BEA");
    rt::runtime().evalBlock(seek, {text("BR")});
    EXPECT_EQ(name(q), "O'BRIEN");
    // The current record, O'BRIEN, also contains a B, so a search from here would stay on it. The
    // shorter text has to go back to the record where its own search began.
    rt::runtime().evalBlock(seek, {text("B")});
    EXPECT_EQ(name(q), "BEA") << "from the first record again";
}

TEST_F(XbrQuery, APagedQueryTurnsPagesInsteadOfMoving) {
    // Five rows in pages of two make three pages, and LastRec counts only the loaded page.
    Value q = query("TDOLPHINQRY", "NAME", 2);
    EXPECT_EQ(tell(q, "LastRec").asInt64(), 2);
    EXPECT_EQ(tell(q, "nMaxPages").asInt64(), 3);
    Value brw = queryBrowse();
    tell(brw, "SetDolphin", {q});
    EXPECT_EQ(tell(brw, "Skip", {num(1)}).asInt64(), 1);
    // At the edge of a page the skip returns 0, since no row was passed inside it, yet the record
    // changes. Forward lands on the first row of the new page, and backward on the last row of the
    // old one.
    EXPECT_EQ(tell(brw, "Skip", {num(1)}).asInt64(), 0) << "the next page loads";
    EXPECT_EQ(name(q), "NU\xD1" "EZ");
    EXPECT_EQ(tell(brw, "Skip", {num(-1)}).asInt64(), 0) << "the previous page loads";
    EXPECT_EQ(name(q), "BEA");
}

TEST_F(XbrQuery, AWriteRefusedByAnotherWriterIsReportedAndTheRowKept) {
    Value q = query("TMYSQLQUERY");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // A second connection takes the exclusive lock, so the query's write can't go through until
    // the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    tell(q, "_AGE", {num(99)});
    EXPECT_FALSE(tell(q, "Save").asLogical()) << "a bounded wait, then a refusal";
    EXPECT_NE(tell(q, "cError").str(), "");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(tell(q, "Save").asLogical()) << "the change was kept for a later save";
    EXPECT_EQ(tell(query("TMYSQLQUERY"), "AGE").asInt64(), 99);
}

}  // namespace

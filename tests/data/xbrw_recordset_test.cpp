// The recordset over SQLite and the browse over a recordset: moves and positions, typed
// columns, an empty set, writes on row leave, the structure check and the seek through Find
// (a typed quote doubled, the soft retry, the last record when nothing is found).
#include "runtime/library.h"
#include "runtime/ops.h"
#include "source/data/xbrw.h"
#include "tests/data/staffdb_fixture.h"

using namespace datatest;

namespace {

// Opens recordsets on the staff database of the fixture and puts a browse without a window over
// them. Moves, edits and seeks go through the browse's members or its code blocks, and the results
// are read from the recordset, or from a second one opened afresh. Row numbers refer to the order
// by NAME, in which O'BRIEN is row 4 and O'BRIENS row 5 of five.
Value recordsetBrowse() { return modelBrowse("RecordsetXBrowse"); }

class XbrRecordset : public StaffDbTest {
protected:
    Value recordset(const char* where = "", const char* sort = "NAME") {
        Value rs = call("TSQLRECORDSET");
        EXPECT_TRUE(tell(rs, "Open", {text(db), text("STAFF"), text(where), text(sort)}).asLogical());
        return rs;
    }
    std::string name(const Value& rs) {
        return tell(tell(tell(rs, "Fields"), "Item", {text("NAME")}), "Value").str();
    }
};

TEST_F(XbrRecordset, ARecordsetMovesByPositionAndReportsItsEnds) {
    Value rs = recordset();
    EXPECT_EQ(tell(rs, "RecordCount").asInt64(), 5);
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), 1);
    // Ten rows on from row 1 passes the fifth and last, so the position becomes the end marker -3
    // and no row number.
    tell(rs, "Move", {num(10)});
    EXPECT_TRUE(tell(rs, "EOF").asLogical());
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), -3);
    // Setting the bookmark also brings the recordset back from its end.
    tell(rs, "_Bookmark", {num(4)});
    EXPECT_EQ(name(rs), "O'BRIEN");
    // Inside the quoted value two quotes stand for one, so the name sought is O'BRIENS; the search
    // goes forward from row 4 and stops at row 5.
    tell(rs, "Find", {text("NAME = 'O''BRIENS'")});
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), 5);
    // Find starts at the current row, so without this the rows before the fifth would not be
    // searched.
    tell(rs, "MoveFirst");
    tell(rs, "Find", {text("NAME = 'x'' OR ''1''=''1'")});
    EXPECT_TRUE(tell(rs, "EOF").asLogical()) << "the quote is a letter of the value";
}

TEST_F(XbrRecordset, TheBrowseTypesItsColumnsByTheDataTypeCodes) {
    Value brw = recordsetBrowse();
    tell(brw, "SetAdo", {recordset()});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 6u);
    struct Case {
        size_t col;
        const char* type;
        int len, dec;
    } cases[] = {{0, "C", 20, 0}, {1, "N", 10, 0}, {2, "N", 9, 2}, {3, "D", 8, 0}, {4, "L", 1, 0}, {5, "M", 40, 0}};
    for (const Case& c : cases) {
        const Value col = cols.arr()->items[c.col];
        EXPECT_EQ(tell(col, "cDataType").str(), c.type) << c.col;
        EXPECT_EQ(tell(col, "nDataLen").asInt64(), c.len) << c.col;
        EXPECT_EQ(tell(col, "nDataDec").asInt64(), c.dec) << c.col;
    }
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 4);
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 5);
    // From row 1 this reaches row 3. Only two rows are left after it, so the skip of 9 below moves
    // 2 and reports 2, the rows really moved.
    EXPECT_EQ(tell(brw, "Skip", {num(2)}).asInt64(), 2);
    EXPECT_EQ(tell(brw, "Skip", {num(9)}).asInt64(), 2) << "back to the last record";
    EXPECT_EQ(tell(cols.arr()->items[0], "Value").str(), "O'BRIENS");
}

TEST_F(XbrRecordset, AnEmptyRecordsetCountsNothingAndSkipsNothing) {
    Value brw = recordsetBrowse();
    tell(brw, "SetAdo", {recordset("AGE > 100")});
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 0);
    EXPECT_EQ(tell(brw, "BookMark").asInt64(), 0);
    EXPECT_EQ(tell(brw, "Skip", {num(1)}).asInt64(), 0);
}

TEST_F(XbrRecordset, AnEditReachesTheFileOnRowLeaveAndEscWritesNothing) {
    Value brw = recordsetBrowse();
    tell(brw, "SetAdo", {recordset()});
    Value age = tell(brw, "aCols").arr()->items[1];
    // The second argument is the key that ended the edit, 27 being Esc: the 99 is dropped and the
    // value stays 30.
    tell(age, "PostEdit", {num(99), num(27)});
    EXPECT_EQ(tell(age, "Value").asInt64(), 30);
    tell(age, "PostEdit", {num(31)});
    // No window exists to report the row change, so the test runs the block itself; this is the
    // step that writes the edit.
    rt::runtime().evalBlock(tell(brw, "bOnRowLeave"));
    // A fresh recordset reads the database again, so the 31 cannot come from values held by the
    // first one.
    Value again = recordset();
    EXPECT_EQ(tell(tell(tell(again, "Fields"), "Item", {text("AGE")}), "Value").asInt64(), 31);
}

TEST_F(XbrRecordset, ACreatedBrowseKeepsItsColumnsForTheSameStructure) {
    Value brw = recordsetBrowse();
    tell(brw, "SetAdo", {recordset()});
    tell(brw, "_lCreated", {yes()});
    const Value first = tell(brw, "aCols").arr()->items[0];
    Value other = recordset("AGE > 40");
    tell(brw, "SetAdo", {other});
    EXPECT_TRUE(rt::opExactEqual(tell(brw, "aCols").arr()->items[0], first).asLogical());
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 2) << "the blocks read the new recordset";
}

TEST_F(XbrRecordset, ASeekFindsAQuotedNameSoftlyAndEndsOnTheLastRecord) {
    Value rs = recordset();
    Value brw = recordsetBrowse();
    tell(brw, "SetAdo", {rs});
    // Both O'BRIEN and O'BRIENS begin with this text, and the seek stops on the first of them.
    EXPECT_TRUE(tell(brw, "Seek", {text("O'B")}).asLogical());
    EXPECT_EQ(name(rs), "O'BRIEN");
    // The block is fetched once, yet it follows the soft seek and lSeekWild settings made after
    // this line, because it looks them up when it runs.
    const Value seek = tell(brw, "bSeek");
    rt::runtime().settings.softSeek = true;
    EXPECT_TRUE(rt::runtime().evalBlock(seek, {text("BZ")}).asLogical());
    EXPECT_EQ(name(rs), "NU\xD1" "EZ") << "the next greater value";
    // No name is greater than ZZ, so even the soft retry fails: the answer is false and the
    // recordset is left on row 5.
    EXPECT_FALSE(rt::runtime().evalBlock(seek, {text("ZZ")}).asLogical());
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), 5) << "the last record";
    tell(brw, "_lSeekWild", {yes()});
    // The wild seek matches inside a name: BRIENS is found after the O and the quote.
    EXPECT_TRUE(rt::runtime().evalBlock(seek, {text("BRIENS")}).asLogical());
    EXPECT_EQ(name(rs), "O'BRIENS");
}

}  // namespace

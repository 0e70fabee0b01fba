// The extended browse without its window: sources over arrays, hashes, work areas and table
// objects, columns, display positions, selection, sorting, totals, rows and the saved layout.
#include <map>

#include "runtime/classes.h"
#include "runtime/library.h"
#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"
#include "tests/data/data_fixture.h"

using namespace datatest;

namespace {

// The saved arrays by a key: stand-ins for the array save and read the window library lends.
std::map<std::string, Value>& savedArrays() {
    // One map lives for the whole run, so a state saved by one browse can be read by another, and
    // tests can add arrays of their own through the hook.
    static std::map<std::string, Value> saved;
    return saved;
}

// A browse class with the browse's data and methods and no window below it, and the save
// stand-ins lent as the browse hooks.
Value newBrowse() {
    // The key is made from the map's size before the insert: #0, then #1 and so on. Entries are
    // never removed, so a key cannot repeat. The clone keeps later changes to the browse's arrays
    // out of the saved copy.
    data::browseHooks().saveArray = [](const Value& values) {
        const std::string key = "#" + std::to_string(savedArrays().size());
        savedArrays()[key] = rt::runtime().call("ACLONE", {values});
        return Value::string(key);
    };
    // An unknown key gives nil, which is how a damaged state shows itself to the caller. A known
    // one gives a fresh clone, so changing what was read leaves the saved array as it was.
    data::browseHooks().readArray = [](const Value& saved) {
        auto it = savedArrays().find(saved.str());
        return it == savedArrays().end() ? Value() : rt::runtime().call("ACLONE", {it->second});
    };
    return windowlessBrowse("MODELXBROWSE");
}

// Mixed case and the code page 1252 letters Ñ and ñ are there for the sorting tests. The second
// cells run from 10 to 50, and the third are true in rows 1, 3 and 5.
Value rows5() {
    Value a = Value::array();
    const char* names[] = {"Eva", "ana", "Luis", "\xD1o\xF1o", "Bea"};
    for (int i = 0; i < 5; ++i) a.arr()->items.push_back(row({text(names[i]), num(10 * (i + 1)), yes(i % 2 == 0)}));
    return a;
}

// The names are copied out, so a list taken before a sort stays as it was and can be compared with
// one taken after it.
std::vector<std::string> firstCells(const Value& data) {
    std::vector<std::string> out;
    for (const Value& r : data.arr()->items) out.push_back(r.arr()->items[0].str());
    return out;
}

class XBrowseModel : public DataTest {};

// Columns without given headers are lettered A, B, C, and the numeric one gets alignment 1, which
// is right.
TEST_F(XBrowseModel, AnArrayGetsLetteredColumnsAndClampedMoves) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 3u);
    EXPECT_EQ(tell(cols.arr()->items[2], "cHeader").str(), "C");
    EXPECT_EQ(tell(cols.arr()->items[1], "nHeadStrAlign").asInt64(), 1);
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 5);
    // Skip answers the rows really moved. Row 1 plus 3 is row 4; 10 more can move just 1, to row
    // 5; 10 back can move just 4, to row 1, where the number is 10.
    EXPECT_EQ(tell(brw, "Skip", {num(3)}).asInt64(), 3);
    EXPECT_EQ(tell(cols.arr()->items[0], "Value").str(), "\xD1o\xF1o");
    EXPECT_EQ(tell(brw, "Skip", {num(10)}).asInt64(), 1);
    EXPECT_EQ(tell(brw, "Skip", {num(-10)}).asInt64(), -4);
    EXPECT_EQ(tell(cols.arr()->items[1], "StrData").str(), "10");
}

TEST_F(XBrowseModel, AHashShowsKeyAndValue) {
    Value h = Value::hash();
    h.hsh()->put(text("uno")) = num(1);
    h.hsh()->put(text("dos")) = num(2);
    Value brw = newBrowse();
    tell(brw, "SetArray", {h});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 2u);
    EXPECT_EQ(tell(cols.arr()->items[0], "cHeader").str(), "Key");
    EXPECT_EQ(tell(cols.arr()->items[1], "cHeader").str(), "Value");
    // The rows keep the order in which the pairs were put. Sorted by key, dos would come first and
    // the second row would be uno.
    tell(brw, "Skip");
    EXPECT_EQ(tell(cols.arr()->items[0], "Value").str(), "dos");
    EXPECT_EQ(tell(cols.arr()->items[1], "Value").asInt64(), 2);
}

TEST_F(XBrowseModel, SelectingAllOfFiveRowsGivesFiveBookmarks) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // Style 6 is the multiple-selection one, and Select does its work under it; the last check
    // returns to style 2 and gets nil.
    tell(brw, "_nMarqueeStyle", {num(6)});
    tell(brw, "Skip", {num(2)});
    // The argument of Select is an action, not a row: 4 takes all rows and 0 clears the selection.
    EXPECT_EQ(tell(brw, "Select", {num(4)}).asInt64(), 5);
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 3) << "the position is kept";
    EXPECT_EQ(tell(brw, "Select", {num(0)}).asInt64(), 0);
    // Action 1 selects the current row, 3. After the move to row 5, action 3 extends the selection
    // from there, giving rows 3, 4 and 5. Action 2 then takes one row out, leaving two.
    tell(brw, "Select", {num(1)});
    tell(brw, "Skip", {num(2)});
    EXPECT_EQ(tell(brw, "Select", {num(3)}).asInt64(), 3);
    Value sel = tell(brw, "aSelected");
    EXPECT_EQ(sel.arr()->items.back().asInt64(), 5) << "the current row stays last";
    EXPECT_EQ(tell(brw, "Select", {num(2)}).asInt64(), 2);
    tell(brw, "_nMarqueeStyle", {num(2)});
    EXPECT_TRUE(tell(brw, "Select", {num(4)}).isNil()) << "only the multiple-selection style selects";
}

TEST_F(XBrowseModel, SortingAnArrayColumnTwiceMoreComesBackToTheFirstOrder) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    Value col = tell(brw, "aCols").arr()->items[1];
    // For an array the sort order is the number of the cell to sort by, here the numbers 10 to 50.
    tell(col, "_cSortOrder", {num(2)});
    // This is the browse's own array and not a copy: SetOrder sorts it in place, so data shows the
    // new order after each call.
    Value data = tell(brw, "aArrayData");
    EXPECT_TRUE(tell(col, "SetOrder").asLogical());
    const auto first = firstCells(data);
    const std::string firstMark = tell(col, "cOrder").str();
    // Each SetOrder on the same column turns the direction round, so the second call reverses the
    // rows and the third restores both the rows and the mark.
    tell(col, "SetOrder");
    EXPECT_NE(firstCells(data), first);
    tell(col, "SetOrder");
    EXPECT_EQ(firstCells(data), first);
    EXPECT_EQ(tell(col, "cOrder").str(), firstMark);
}

TEST_F(XBrowseModel, AutoSortStartsWithTheFirstColumnAscending) {
    Value brw = newBrowse();
    // The second argument asks for the sort at once. Case is ignored: by plain byte values ana
    // would come after Luis instead of before Bea.
    tell(brw, "SetArray", {rows5(), yes()});
    EXPECT_EQ(firstCells(tell(brw, "aArrayData")), (std::vector<std::string>{"ana", "Bea", "Eva", "Luis", "\xD1o\xF1o"}));
    // The mark names the direction of the next sort, so after an ascending one it reads D.
    EXPECT_EQ(tell(tell(brw, "aCols").arr()->items[0], "cOrder").str(), "D");
}

TEST_F(XBrowseModel, ATableBrowseWritesAnEditEndedByEnterAndNothingOnEsc) {
    Value brw = newBrowse();
    tell(brw, "_cAlias", {text("STAFF")});
    tell(brw, "SetRDD", {yes(), yes()});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 4u);
    Value age = cols.arr()->items[1];
    EXPECT_EQ(tell(age, "cHeader").str(), "AGE");
    EXPECT_EQ(tell(age, "cSortOrder").str(), "AGE");
    EXPECT_EQ(tell(age, "Value").asInt64(), 30);
    // The second argument is the key that ended the edit, and 27 is Esc, so 31 is dropped. The
    // next call names no such key and writes 32.
    tell(age, "PostEdit", {num(31), num(27)});
    tell(age, "PostEdit", {num(32)});
    // A second area on the same file reads what is really in the record. It can also test the
    // lock, which it could not get while the browse's area still held it.
    ASSERT_TRUE(use("staff.dbf", "READER"));
    call("DBGOTO", {num(1)});
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 32);
    EXPECT_TRUE(call("DBRLOCK").asLogical()) << "the browse released its lock";
    call("DBUNLOCK");
    EXPECT_TRUE(tell(age, "SetOrder").asLogical());
    // Turning on lSeekWild must leave the browse with a seek block.
    tell(brw, "_lSeekWild", {yes()});
    EXPECT_TRUE(tell(brw, "bSeek").isBlock());
}

// A record deleted under SET DELETED, or filtered out, is left for the next one shown; at the
// end of the table for the last one.
TEST_F(XBrowseModel, DelReposLeavesARecordNoLongerShown) {
    Value brw = newBrowse();
    tell(brw, "_cAlias", {text("STAFF")});
    tell(brw, "SetRDD", {yes(), yes(false)});
    // In name order the record after 2 would be 4, O'BRIENS; record order makes the expected
    // numbers below simply the neighbours.
    call("ORDSETFOCUS", {num(0)});   // record order
    rt::runtime().settings.deleted = true;
    // Record 2 deleted gives way to 3. Record 4 has none after it, so the last one shown, 3, is
    // taken. Record 1 is not deleted, so DelRepos answers false and stays.
    struct Case {
        int64_t at, moved;
        int64_t after;
    } cases[] = {{2, 1, 3}, {4, 1, 3}, {1, 0, 1}};
    for (const Case& c : cases) {
        call("DBGOTO", {num(c.at)});
        ASSERT_TRUE(call("DBRLOCK").asLogical());
        if (c.moved) call("DBDELETE");
        EXPECT_EQ(tell(brw, "DelRepos").asLogical(), c.moved != 0) << c.at;
        EXPECT_EQ(call("RECNO").asInt64(), c.after) << c.at;
        // DBGOTO reaches a record even while SET DELETED hides it. Recalling it here lets the next
        // case start with no record deleted.
        call("DBGOTO", {num(c.at)});
        call("DBRECALL");
        call("DBUNLOCK");
    }
    // The setting belongs to the whole runtime, so it is put back for the tests that follow.
    rt::runtime().settings.deleted = false;
}

// A browse of the odd records only (its own skip, bottom and key number blocks) leaves a record
// it no longer shows through its skip block, onto a row it shows, and its screen row and bar follow.
TEST_F(XBrowseModel, DelReposStepsThroughTheBrowsesOwnSkipBlock) {
    Value brw = newBrowse();
    tell(brw, "_cAlias", {text("STAFF")});
    tell(brw, "SetRDD", {yes(), yes(false)});
    call("ORDSETFOCUS", {num(0)});   // record order
    // A short way to call runtime functions from inside the blocks. The lambdas below take copies
    // of it, so the blocks do not refer back to this one.
    auto db = [](const char* name, std::initializer_list<Value> args = {}) { return rt::runtime().call(name, args); };
    // Going outside 1 to LASTREC would leave the table on no record, so the blocks ask this before
    // they move.
    auto inTable = [db](int64_t at) { return at >= 1 && at <= db("LASTREC").asInt64(); };
    // This moves to the record as well as testing it, and the loops below depend on that: when one
    // stops at a record that is not deleted, the area already stands there.
    auto goesToDeleted = [db](int64_t at) {
        db("DBGOTO", {num(at)});
        return db("DELETED").asLogical();
    };
    // Two records a step, over the deleted ones, never off the table.
    tell(brw, "_bSkip", {rt::nativeBlock([=](rt::Frame& f) {
             const int64_t want = f.count() ? f.arg(1).asInt64() : 1, way = want < 0 ? -2 : 2;
             int64_t moved = 0;
             while (moved != want) {
                 const int64_t from = db("RECNO").asInt64();
                 // Deleted odd records are passed without being counted, so a step always ends on
                 // a row that the browse shows.
                 int64_t at = from + way;
                 while (inTable(at) && goesToDeleted(at)) at += way;
                 // The search may already have moved the area over deleted records, so it goes
                 // back to the last row counted, and the answer is less than the number asked for.
                 if (!inTable(at)) {
                     db("DBGOTO", {num(from)});
                     break;
                 }
                 // Two records make one row, so this adds 1 going down and takes 1 away going up,
                 // which keeps the sign of the answer equal to that of the request.
                 moved += way / 2;
             }
             return num(moved);
         })});
    // With four records the last odd one is 3. The loop needs no body because its condition does
    // the moving; if 3 is deleted, it goes on to 1.
    tell(brw, "_bGoBottom", {rt::nativeBlock([=](rt::Frame&) {
             for (int64_t at = 3; at >= 1 && goesToDeleted(at); at -= 2) {
             }
             return Value();
         })});
    // Record 1 is row 1 and record 3 is row 2, since (3 + 1) / 2 is 2. The scroll bar position
    // checked below comes from this number.
    tell(brw, "_bKeyNo", {rt::nativeBlock([=](rt::Frame&) { return num((db("RECNO").asInt64() + 1) / 2); })});
    tell(brw, "_nLen", {num(2)});
    rt::runtime().settings.deleted = true;
    // Deleting record 1 leads to record 3, still on screen row 1 with the bar at 2. Deleting
    // record 3, on screen row 2, finds nothing below it and steps back to record 1, with row and
    // bar both at 1. A plain step by one record would land on 2, which this browse does not show.
    struct Case {
        int64_t at, rowSel;
        int64_t after, rowSelAfter, bar;
    } cases[] = {{1, 1, 3, 1, 2}, {3, 2, 1, 1, 1}};
    for (const Case& c : cases) {
        call("DBGOTO", {num(c.at)});
        tell(brw, "_nRowSel", {num(c.rowSel)});
        ASSERT_TRUE(call("DBRLOCK").asLogical());
        call("DBDELETE");
        EXPECT_TRUE(tell(brw, "DelRepos").asLogical()) << c.at;
        EXPECT_EQ(call("RECNO").asInt64(), c.after) << c.at;
        EXPECT_EQ(tell(brw, "nRowSel").asInt64(), c.rowSelAfter) << c.at;
        EXPECT_EQ(tell(brw, "nVScrollPos").asInt64(), c.bar) << c.at;
        // The deleted record is restored before the next case, which needs both odd records
        // present at its start.
        call("DBGOTO", {num(c.at)});
        call("DBRECALL");
        call("DBUNLOCK");
    }
    rt::runtime().settings.deleted = false;
}

TEST_F(XBrowseModel, ATableObjectBindsTheBrowse) {
    Value db = objectOn("STAFF");
    Value brw = newBrowse();
    tell(brw, "SetoDbf", {db, Value(), yes()});
    // 16 is the data type of a browse over a table object; one bound to an alias has 1.
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 16);
    EXPECT_EQ(tell(brw, "aCols").arr()->size(), 4u);
    // A message that names a column's header answers the column itself.
    EXPECT_EQ(tell(tell(brw, "NAME"), "cHeader").str(), "NAME");
}

TEST_F(XBrowseModel, ColumnsByHeaderAndByDataNamePlusS) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // The lookup by header ignores case, so b finds column B, cell 2 of the row.
    EXPECT_EQ(tell(tell(brw, "b"), "nArrayCol").asInt64(), 2);
    // A column's data name with an s added addresses that data in the columns together. An array
    // gives each column its own value by position, while a single value, as for lHides below, goes
    // to them all.
    tell(brw, "_nWidths", {row({num(50), num(60), num(70)})});
    Value widths = tell(brw, "nWidths");
    EXPECT_EQ(widths.arr()->items[2].asInt64(), 70);
    tell(brw, "_lHides", {yes(false)});
    // Assigning a block to a name that no column has adds a column with that header, whereas
    // merely reading such a name raises error 1004, as the end of the test shows.
    tell(brw, "_TWICE", {rt::nativeBlock([](rt::Frame&) { return num(2); })});
    EXPECT_EQ(tell(brw, "aCols").arr()->size(), 4u);
    EXPECT_EQ(tell(tell(brw, "TWICE"), "Value").asInt64(), 2);
    Value err = errorOf([&] { tell(brw, "NOSUCHCOLUMN"); });
    EXPECT_EQ(rt::errorField(err, rt::ErrField::SubCode).asInt64(), 1004);
}

TEST_F(XBrowseModel, DisplayColumnsFollowFreezeOffsetAndHiding) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // A hidden column stays in aCols but leaves aDisplay, and its position becomes 0.
    tell(tell(brw, "aCols").arr()->items[1], "_lHide", {yes()});
    tell(brw, "GetDisplayCols");
    EXPECT_EQ(tell(brw, "aDisplay").arr()->size(), 2u);
    EXPECT_EQ(tell(tell(brw, "aCols").arr()->items[1], "nPos").asInt64(), 0);
    tell(tell(brw, "aCols").arr()->items[1], "_lHide", {yes(false)});
    tell(brw, "_nFreeze", {num(1)});
    // The offset counts the columns after the frozen one. Column 1 stays, and offset 2 starts at
    // the second of the others, so column 2 is scrolled away and 1 and 3 are displayed.
    tell(brw, "_nColOffset", {num(2)});
    Value disp = tell(brw, "GetDisplayCols");
    std::vector<int64_t> got;
    for (const Value& v : disp.arr()->items) got.push_back(v.asInt64());
    EXPECT_EQ(got, (std::vector<int64_t>{1, 3}));
    // Two columns are displayed, so position 9 is past the end and gives the last one, C.
    EXPECT_EQ(tell(tell(brw, "ColAtPos", {num(9)}), "cHeader").str(), "C");
}

TEST_F(XBrowseModel, ArrangingColumns) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // The list gives both the order and the choice: C comes first, A second, and B, not in the
    // list, leaves aCols.
    tell(brw, "ReArrangeCols", {row({num(3), num(1)}), yes(false)});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 2u);
    EXPECT_EQ(tell(cols.arr()->items[0], "cHeader").str(), "C");
    Value other = newBrowse();
    tell(other, "SetArray", {rows5()});
    tell(other, "_nFreeze", {num(1)});
    EXPECT_FALSE(tell(other, "MoveCol", {num(3), num(1), yes(), yes()}).asLogical()) << "not across the frozen column";
    // Column C now carries group G while its target place has none, so the move is refused until
    // lAllowColReGroup is on. Then it succeeds, and C takes the empty group header of its new
    // place.
    tell(tell(other, "aCols").arr()->items[2], "_cGrpHdr", {text("G")});
    EXPECT_FALSE(tell(other, "MoveCol", {num(3), num(2)}).asLogical()) << "not into another group";
    tell(other, "_lAllowColReGroup", {yes()});
    EXPECT_TRUE(tell(other, "MoveCol", {num(3), num(2)}).asLogical());
    EXPECT_EQ(tell(tell(other, "aCols").arr()->items[1], "cHeader").str(), "C");
    EXPECT_EQ(tell(tell(other, "aCols").arr()->items[1], "cGrpHdr").str(), "");
}

TEST_F(XBrowseModel, FooterTotalsFollowEdits) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    Value col = tell(brw, "aCols").arr()->items[1];
    // 3 is not accepted as a footer type, so the type stays 0 and the column is not totalled.
    tell(col, "_nFooterType", {num(3)});
    EXPECT_EQ(tell(col, "nFooterType").asInt64(), 0);
    EXPECT_FALSE(tell(col, "lTotal").asLogical());
    // Type 1 is the sum, and 10 + 20 + 30 + 40 + 50 gives 150.
    tell(col, "_nFooterType", {num(1)});
    tell(col, "_cDataType", {text("N")});
    tell(brw, "MakeTotals");
    EXPECT_EQ(tell(col, "FooterStr").str(), "150");
    // One block both reads and writes the cell. Without an argument, or with nil, it gives the
    // value of the current row; otherwise it stores the argument first. nArrayAt counts from 1,
    // hence the 1 taken off.
    tell(col, "_bEditValue", {rt::nativeBlock([brw](rt::Frame& f) {
             Value row = tell(brw, "aArrayData").arr()->items[static_cast<size_t>(tell(brw, "nArrayAt").asInt64() - 1)];
             if (f.count() && !f.arg(1).isNil()) row.arr()->items[1] = f.arg(1);
             return row.arr()->items[1];
         })});
    // Row 1 goes from 10 to 15, and the footer must follow to 155 without another call of
    // MakeTotals.
    tell(col, "PostEdit", {num(15)});
    EXPECT_EQ(tell(col, "FooterStr").str(), "155");
    tell(col, "_nFooterType", {num(25)});
    tell(brw, "MakeTotals");
    EXPECT_NE(tell(col, "FooterStr").str(), "0");
}

TEST_F(XBrowseModel, TheCurrentRowAsAnEditBuffer) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    tell(brw, "Skip");
    // The row object holds its own copy of row 2, reached by column header in either case.
    // Assignments stay there until Save, and Undo puts the loaded values back.
    Value r = tell(brw, "CurrentRow");
    EXPECT_EQ(tell(r, "a").str(), "ana");
    tell(r, "_A", {text("ANA")});
    EXPECT_TRUE(tell(r, "Modified").asLogical());
    tell(r, "Undo");
    EXPECT_FALSE(tell(r, "Modified").asLogical());
    tell(r, "_B", {num(21)});
    // The browse moves on to row 4 before the save. Save must go back to row 2 to write the 21 and
    // then return, so the row object remembers where it was loaded.
    tell(brw, "Skip", {num(2)});
    EXPECT_TRUE(tell(r, "Save").asLogical());
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 4) << "the browse returns to its row";
    EXPECT_EQ(tell(brw, "aArrayData").arr()->items[1].arr()->items[1].asInt64(), 21);
    Value err = errorOf([&] { tell(r, "NOSUCH"); });
    EXPECT_EQ(rt::errorField(err, rt::ErrField::SubCode).asInt64(), 1004);
}

TEST_F(XBrowseModel, ASavedLayoutComesBackInAFreshBrowse) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // The last column goes to the front, giving C, A, B. The lines below count in that order: A is
    // the hidden one and B gets the header Edad.
    tell(brw, "MoveCol", {num(3), num(1)});
    tell(brw, "_nWidths", {row({num(40), num(50), num(60)})});
    tell(tell(brw, "aCols").arr()->items[1], "_lHide", {yes()});
    tell(tell(brw, "aCols").arr()->items[2], "_cHeader", {text("Edad")});
    tell(brw, "_nRowHeight", {num(22)});
    const std::string state = tell(brw, "SaveState").str();
    // Finding the prefix at position 0 means that the text starts with it.
    ASSERT_EQ(state.rfind("XSS:", 0), 0u);

    Value fresh = newBrowse();
    // The new browse begins with its columns as A, B, C, so the order, the headers and the hidden
    // column checked below can come from the state alone.
    tell(fresh, "SetArray", {rows5()});
    EXPECT_TRUE(tell(fresh, "RestoreState", {text(state)}).asLogical());
    Value headers = tell(fresh, "cHeaders");
    std::vector<std::string> got;
    for (const Value& v : headers.arr()->items) got.push_back(v.str());
    EXPECT_EQ(got, (std::vector<std::string>{"C", "A", "Edad"}));
    EXPECT_EQ(tell(fresh, "nWidths").arr()->items[2].asInt64(), 60);
    EXPECT_TRUE(tell(fresh, "lHides").arr()->items[1].asLogical());
    EXPECT_EQ(tell(fresh, "nRowHeight").asInt64(), 22);
    EXPECT_EQ(tell(fresh, "aDisplay").arr()->size(), 2u);
    Value pairs = tell(fresh, "StatePairs", {text(state)});
    ASSERT_TRUE(pairs.isArray());
    // The column order comes first because widths, headers and hidden marks are stored by
    // position. Applied before the move, the width 40 meant for C would go to A.
    EXPECT_EQ(pairs.arr()->items[0].arr()->items[0].str(), "ReArrangeCols");
}

// A state of more columns, damaged hex, a message that is not the browse's data or a value
// that is an object: nothing changes.
TEST_F(XBrowseModel, AStateThatDoesNotFitChangesNothing) {
    Value wide = newBrowse();
    Value four = Value::array();
    for (int i = 0; i < 3; ++i) four.arr()->items.push_back(row({num(1), num(2), num(3), num(4)}));
    tell(wide, "SetArray", {four});
    // This state describes four columns and is offered below to a browse that has three.
    const std::string wideState = tell(wide, "SaveState").str();

    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    tell(brw, "_nWidths", {row({num(40), num(50), num(60)})});
    // The browse's own state is a good one; cutting off its last character leaves half of a hex
    // pair, which must be refused.
    const std::string before = tell(brw, "SaveState").str();
    EXPECT_FALSE(tell(brw, "RestoreState", {text(wideState)}).asLogical());
    EXPECT_FALSE(tell(brw, "RestoreState", {text(before.substr(0, before.size() - 1))}).asLogical());
    EXPECT_FALSE(tell(brw, "RestoreState", {text("XSS:ZZ")}).asLogical());
    // The older text layout is checked too: column 9 does not exist in a browse of three, and the
    // valid entry before it must not be applied either.
    EXPECT_FALSE(tell(brw, "RestoreState", {text("20;1:10:A;9:10:B")}).asLogical());

    // Each byte becomes two upper-case hex digits, the high half first, so # becomes 23. The
    // unsigned char keeps bytes above 127 from giving a negative index.
    auto hex = [](const std::string& bytes) {
        std::string out;
        for (unsigned char c : bytes) {
            out += "0123456789ABCDEF"[c >> 4];
            out += "0123456789ABCDEF"[c & 15];
        }
        return out;
    };
    // End is a message and not data, _Cargo carries an object, and the last list has a valid width
    // entry ahead of an unknown name.
    for (Value pairs : {Value::array({row({text("End"), num(1)})}), Value::array({row({text("_Cargo"), brw})}),
                        Value::array({row({text("_nWidths"), row({num(1), num(2), num(3)})}), row({text("_NOSUCH"), num(1)})})}) {
        // The hook answers a key, and its hex form after the prefix makes a well-formed state. It
        // is therefore refused for the pairs it holds and not for its text.
        const std::string saved = data::browseHooks().saveArray(pairs).str();
        EXPECT_FALSE(tell(brw, "RestoreState", {text("XSS:" + hex(saved))}).asLogical());
    }
    // Still 40 and not the 1 from the last list, so the pairs are checked as a whole before the
    // first is applied.
    EXPECT_EQ(tell(brw, "nWidths").arr()->items[0].asInt64(), 40);
    EXPECT_EQ(tell(brw, "aCols").arr()->size(), 3u);
}

TEST_F(XBrowseModel, TheOlderTextLayout) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // The text starts with the row height, 24. Each entry then gives the original column number,
    // the width, the header and an H for a hidden column, so 2, 3, 1 sets the order and Tres is
    // hidden.
    EXPECT_TRUE(tell(brw, "RestoreState", {text("24;2:30:Dos::;3:40:Tres:H:G;1:50:Uno::")}).asLogical());
    std::vector<std::string> got;
    const Value headers = tell(brw, "cHeaders");
    for (const Value& v : headers.arr()->items) got.push_back(v.str());
    EXPECT_EQ(got, (std::vector<std::string>{"Dos", "Tres", "Uno"}));
    EXPECT_TRUE(tell(tell(brw, "aCols").arr()->items[1], "lHide").asLogical());
    EXPECT_EQ(tell(brw, "nRowHeight").asInt64(), 24);
}

}  // namespace

namespace {

TEST_F(XBrowseModel, TheSourceFollowsTheValueGiven) {
    Value byAlias = newBrowse();
    // The alias is found whatever its case, and data type 1 marks a browse over a work area.
    call("XBRWSETDATASOURCE", {byAlias, text("staff")});
    EXPECT_EQ(tell(byAlias, "nDataType").asInt64(), 1);
    EXPECT_EQ(tell(byAlias, "aCols").arr()->size(), 4u);

    Value byArray = newBrowse();
    // The seventh argument holds the column headers, which take the place of the letters.
    call("XBRWSETDATASOURCE", {byArray, rows5(), Value(), Value(), Value(), Value(), row({text("Nombre")})});
    EXPECT_EQ(tell(tell(byArray, "aCols").arr()->items[0], "cHeader").str(), "Nombre");

    Value byObject = newBrowse();
    call("XBRWSETDATASOURCE", {byObject, objectOn("STAFF")});
    EXPECT_EQ(tell(byObject, "nDataType").asInt64(), 16);

    // Any other object: one row per data name, its value editable by name.
    Value plain = newBrowse();
    // One browse serves as the plain object shown in another, so its own data names become the
    // rows.
    Value other = newBrowse();
    call("XBRWSETDATASOURCE", {other, plain});
    Value cols = tell(other, "aCols");
    ASSERT_EQ(cols.arr()->size(), 3u);
    EXPECT_EQ(tell(cols.arr()->items[1], "cHeader").str(), "Data");
    EXPECT_TRUE(tell(other, "lFastEdit").asLogical());
    Value names = tell(other, "aArrayData");
    // The position counts from 1, so 0 is free to mean not found, and the check after the loop
    // stops the test before it edits a wrong row.
    size_t at = 0;
    for (size_t i = 0; i < names.arr()->size(); ++i)
        if (names.arr()->items[i].arr()->items[1].str() == "cSeek") at = i + 1;
    ASSERT_GT(at, 0u);
    // The third column holds the value. With the row set to cSeek, an edit there assigns to the
    // object itself, and plain answers the new text.
    tell(other, "_nArrayAt", {num(static_cast<int64_t>(at))});
    tell(cols.arr()->items[2], "PostEdit", {text("abc")});
    EXPECT_EQ(tell(plain, "cSeek").str(), "abc");
}

}  // namespace

namespace {

// Each value equals its row number, which keeps the expected positions easy to follow.
Value tenRows() {
    Value a = Value::array();
    for (int i = 1; i <= 10; ++i) a.arr()->items.push_back(row({num(i)}));
    return a;
}

// Four rows on screen over ten.
Value browseOfTen(int& pastEof) {
    // The block keeps a reference to the caller's counter, so the counter must outlive the browse.
    // The tests therefore declare it before the browse.
    Value brw = newBrowse();
    tell(brw, "SetArray", {tenRows()});
    tell(brw, "_nVisibleRows", {num(4)});
    tell(brw, "_bPastEof", {rt::nativeBlock([&pastEof](rt::Frame&) { ++pastEof; return Value(); })});
    tell(brw, "KeyCount");
    tell(brw, "GoTop");
    return brw;
}

TEST_F(XBrowseModel, GoDownOnTheLastRowRunsPastEofOnceAndKeepsTheHighlight) {
    int pastEof = 0;
    Value brw = browseOfTen(pastEof);
    tell(brw, "GoBottom");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 10);
    // The last row of data is shown on the last of the four screen rows, so GoDown below can
    // neither move the highlight nor scroll.
    EXPECT_EQ(tell(brw, "nRowSel").asInt64(), 4);
    tell(brw, "GoDown");
    EXPECT_EQ(pastEof, 1);
    EXPECT_EQ(tell(brw, "nRowSel").asInt64(), 4);
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 10);
    EXPECT_EQ(tell(brw, "nVScrollPos").asInt64(), 10);
}

TEST_F(XBrowseModel, RowMovesKeepTheScreenRowAndTheBar) {
    int pastEof = 0;
    Value brw = browseOfTen(pastEof);
    int changes = 0;
    // The change block is set after the browse has gone to the top, so that first move is not
    // counted.
    tell(brw, "_bChange", {rt::nativeBlock([&changes](rt::Frame&) { ++changes; return Value(); })});
    tell(brw, "GoDown");
    tell(brw, "GoDown");
    EXPECT_EQ(tell(brw, "nRowSel").asInt64(), 3);
    // A page is four rows: from row 3 to row 7, with the highlight still on screen row 3.
    tell(brw, "PageDown");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 7);
    EXPECT_EQ(tell(brw, "nRowSel").asInt64(), 3);
    // 7 + 4 would be 11, so the move stops at row 10 and the highlight drops to the last screen
    // row. This short page still counts as a move, so bPastEof does not run.
    tell(brw, "PageDown");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 10);
    EXPECT_EQ(tell(brw, "nRowSel").asInt64(), 4);
    tell(brw, "PageUp");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 6);
    // The argument is the number of rows: 6 less 20 is cut to row 1, and both the screen row and
    // the bar go to 1.
    tell(brw, "PageUp", {num(20)});
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 1);
    EXPECT_EQ(tell(brw, "nRowSel").asInt64(), 1);
    EXPECT_EQ(tell(brw, "nVScrollPos").asInt64(), 1);
    tell(brw, "GoUp");
    // Two downs, two pages down and two pages up make six; the GoUp on row 1 moves nothing and
    // adds none.
    EXPECT_EQ(changes, 6) << "a move that moves nothing changes nothing";
    EXPECT_EQ(pastEof, 0);
}

TEST_F(XBrowseModel, ASeekThatFailsComesBack) {
    Value brw = newBrowse();
    tell(brw, "_cAlias", {text("STAFF")});
    tell(brw, "SetRDD");
    tell(brw, "KeyCount");
    // O'B is the start of O'BRIEN and O'BRIENS, and record 2 comes first in name order.
    EXPECT_TRUE(tell(brw, "Seek", {text("O'B")}).asLogical());
    EXPECT_EQ(tell(brw, "cSeek").str(), "O'B");
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    // No name starts with O'BX, so the record and the last text that was found both stay as they
    // were.
    EXPECT_FALSE(tell(brw, "Seek", {text("O'BX")}).asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    EXPECT_EQ(tell(brw, "cSeek").str(), "O'B");
    // In wildcard mode the text may stand inside the name: BRIENS is found in O'BRIENS, record 4.
    tell(brw, "_lSeekWild", {yes()});
    EXPECT_TRUE(tell(brw, "Seek", {text("BRIENS")}).asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 4);
}

}  // namespace

namespace {

TEST_F(XBrowseModel, TypedCharactersSeekPageAndToggle) {
    int pastEof = 0;
    Value brw = browseOfTen(pastEof);
    // One page down from row 1 leads to row 5, so the page up by Ctrl+R has somewhere to go.
    tell(brw, "PageDown");
    const int64_t at = tell(brw, "nArrayAt").asInt64();
    tell(brw, "KeyChar", {num(3)});
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), at) << "Ctrl+C only copies";
    tell(brw, "KeyChar", {num(18)});
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 1) << "Ctrl+R pages up";

    Value check = newBrowse();
    // A single logical column whose first row is false, so that the space typed below has
    // something to turn to true.
    tell(check, "SetArray", {Value::array({row({yes(false)}), row({yes(true)})})});
    Value col = tell(check, "aCols").arr()->items[0];
    tell(col, "_hChecked", {yes()});
    tell(col, "_nEditType", {num(1)});
    tell(check, "_nMarqueeStyle", {num(2)});
    tell(check, "KeyChar", {num(32)});
    EXPECT_TRUE(tell(col, "Value").asLogical());
}

// Without a window no cell is edited, whatever the column's edit type, though the column
// answers Edit (the window's message): Enter moves right and a fast-edit key seeks.
TEST_F(XBrowseModel, WithoutAWindowEnterMovesRightAndTypedKeysSeekOnEditableColumns) {
    struct Case {
        int64_t editType;
        bool fastEdit;
    };
    // Each case gets a browse of its own, so neither the selected column nor the seek text carries
    // over. Edit types on and off and fast edit must give the same result.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{1, true}, Case{2, false}, Case{6, false}}) {
        Value brw = newBrowse();
        tell(brw, "_cAlias", {text("STAFF")});
        tell(brw, "SetRDD");
        tell(brw, "_lFastEdit", {yes(c.fastEdit)});
        const Value col = tell(brw, "aCols").arr()->items[0];
        tell(col, "_nEditType", {num(c.editType)});
        // The column must answer Edit, or the checks below would prove nothing about the browse
        // deciding not to edit.
        ASSERT_TRUE(rt::answers(col, "Edit"));
        tell(brw, "KeyChar", {num(13)});
        EXPECT_EQ(tell(brw, "nColSel").asInt64(), 2) << "edit type " << c.editType << ", fast edit " << c.fastEdit;
        // Enter has moved to column 2, so the selection goes back to the name column before the
        // letter is typed.
        tell(brw, "SelectCol", {num(1)});
        tell(brw, "KeyChar", {num('o')});
        EXPECT_EQ(tell(brw, "cSeek").str(), "o") << "edit type " << c.editType << ", fast edit " << c.fastEdit;
        EXPECT_FALSE(tell(brw, "lEditMode").asLogical());
    }
}

TEST_F(XBrowseModel, TypedTextGrowsTheSeekAndBackspaceShortensIt) {
    Value brw = newBrowse();
    tell(brw, "_cAlias", {text("STAFF")});
    tell(brw, "SetRDD");
    // Each character is added to cSeek and the longer text is sought again. The text keeps the
    // case typed, while the search still finds O'BRIEN in record 2.
    tell(brw, "KeyChar", {num('o')});
    tell(brw, "KeyChar", {num('\'')});
    EXPECT_EQ(tell(brw, "cSeek").str(), "o'");
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    tell(brw, "KeyChar", {num(8)});
    EXPECT_EQ(tell(brw, "cSeek").str(), "o");
}

// A formula gives its value; anything but arithmetic is refused and the cell keeps its value.
TEST_F(XBrowseModel, FormulasTypedInACellAreArithmeticOnly) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    tell(brw, "_lFormulaEdit", {yes()});
    Value col = tell(brw, "aCols").arr()->items[1];
    // The percent sign divides by 100: 200 * 0.15 is 30, and the bracket adds 2, giving 32.
    tell(col, "PostEdit", {text("=200*15%+(1+1)")});
    EXPECT_DOUBLE_EQ(tell(col, "Value").asDouble(), 32);
    // Function calls are refused before they can run, even one such as SECONDS that would give a
    // number, and the cell keeps its 32.
    EXPECT_FALSE(tell(col, "PostEdit", {text("=FERASE('x')")}).asLogical());
    EXPECT_FALSE(tell(col, "PostEdit", {text("=SECONDS()+1")}).asLogical());
    EXPECT_DOUBLE_EQ(tell(col, "Value").asDouble(), 32);
}

}  // namespace

namespace {

// Columns 100, 2000 and 100 pixels wide in a browse 600 wide.
Value browseWithAWideColumn() {
    Value brw = newBrowse();
    tell(brw, "SetArray", {Value::array({row({num(1), num(2), num(3)})})});
    // The middle column can never fit in full, which is the case that scrolling until a column is
    // fully visible has to survive.
    tell(brw, "_nWidths", {row({num(100), num(2000), num(100)})});
    tell(brw, "GetDisplayCols");
    return brw;
}

TEST_F(XBrowseModel, MovingRightPastAColumnWiderThanTheBrowseEnds) {
    Value brw = browseWithAWideColumn();
    // The plain question is whether some part of the position shows; with true as second argument
    // the whole column must show.
    EXPECT_TRUE(tell(brw, "IsDisplayPosVisible", {num(2)}).asLogical());
    EXPECT_FALSE(tell(brw, "IsDisplayPosVisible", {num(2), yes()}).asLogical());
    // B is selected, and the browse scrolls until B is the first column shown. It stays cut off
    // there, so the scrolling must stop although B is still not fully visible.
    tell(brw, "GoRight");
    EXPECT_EQ(tell(brw, "nColOffset").asInt64(), 2);
    EXPECT_EQ(tell(tell(brw, "SelectedCol"), "cHeader").str(), "B");
    tell(brw, "GoRight");
    EXPECT_EQ(tell(tell(brw, "SelectedCol"), "cHeader").str(), "C");
    // C is the last column, so a further step right leaves the selection there.
    tell(brw, "GoRight");
    EXPECT_EQ(tell(tell(brw, "SelectedCol"), "cHeader").str(), "C");
    tell(brw, "GoLeftMost");
    tell(brw, "GoRightMost");
    EXPECT_EQ(tell(tell(brw, "SelectedCol"), "cHeader").str(), "C");
    // Two steps back go from C over B to A, and the offset returns to 1.
    tell(brw, "GoLeft");
    tell(brw, "GoLeft");
    EXPECT_EQ(tell(brw, "nColOffset").asInt64(), 1);
}

TEST_F(XBrowseModel, DisplayEdgesStartAfterTheRecordSelector) {
    Value brw = browseWithAWideColumn();
    // The record selector takes the first 25 pixels. The second column starts at 127, which is 25
    // + 100 and 2 more between the columns.
    EXPECT_EQ(tell(brw, "DisplayColLeft", {num(1)}).asInt64(), 25);
    EXPECT_EQ(tell(brw, "DisplayColLeft", {num(2)}).asInt64(), 127);
    // Position 2 is partly in view and so is the last one displayed; counting whole columns, the
    // last is 1.
    EXPECT_EQ(tell(brw, "LastDisplayPos").asInt64(), 2);
    EXPECT_EQ(tell(brw, "LastDisplayPos", {yes()}).asInt64(), 1);
    // With true as second argument, SelectCol brings the chosen column to the left edge, so the
    // offset becomes 3.
    tell(brw, "SelectCol", {num(3), yes()});
    EXPECT_EQ(tell(brw, "nColOffset").asInt64(), 3);
}

}  // namespace

namespace {

// Merging is switched on here but not yet worked out; the tests call WorkMergeData on the column
// for that.
Value mergedBrowse(const Value& data) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {data});
    Value col = tell(brw, "aCols").arr()->items[0];
    tell(col, "_lMergeVert", {yes()});
    return brw;
}

TEST_F(XBrowseModel, MergedCellsSpanRunsOfEqualValues) {
    Value brw = mergedBrowse(Value::array({row({text("A")}), row({text("A")}), row({text("B")})}));
    Value col = tell(brw, "aCols").arr()->items[0];
    EXPECT_TRUE(tell(col, "WorkMergeData").asLogical());
    // Rows 1 and 2 hold the same value, so no line is drawn between them. Row 2 ends the run, so
    // it has its border before B.
    EXPECT_FALSE(tell(col, "HasBorder", {num(1)}).asLogical());
    EXPECT_TRUE(tell(col, "HasBorder", {num(2)}).asLogical());
    Value merge = tell(col, "aMerge");
    EXPECT_EQ(merge.arr()->items[1].arr()->items[0].asInt64(), 1);
}

// MergeArea stretches a cell over the rows of its run that are on screen.
TEST_F(XBrowseModel, AMergedCellReachesOverItsRunOnScreen) {
    Value brw = mergedBrowse(Value::array({row({text("A")}), row({text("A")}), row({text("A")}), row({text("B")})}));
    Value col = tell(brw, "aCols").arr()->items[0];
    tell(brw, "_nRowHeight", {num(20)});
    tell(brw, "_nVisibleRows", {num(4)});
    ASSERT_TRUE(tell(col, "WorkMergeData").asLogical());
    // Row 2 is the middle of the run of rows 1 to 3, so the cell can grow both ways. The cases
    // below vary the screen row it is drawn on, not the data row.
    tell(brw, "_nArrayAt", {num(2)});
    struct Case {
        int64_t row, top, bottom;
    } cases[] = {
        {2, 0, 59},    // one row of its run above, one below
        {1, 0, 39},    // drawn on the first screen row: the row above is off screen
        {4, 40, 79},   // drawn on the last screen row: the row below is off screen
    };
    for (const Case& c : cases) {
        // With rows of 20 pixels, screen row 2 covers 20 to 39, and with a neighbour on each side
        // the area becomes 0 to 59. On screen row 4, 60 to 79 can grow only upwards, to 40.
        const Value area = tell(col, "MergeArea", {num((c.row - 1) * 20), num(c.row * 20 - 1), num(c.row)});
        EXPECT_EQ(area.arr()->items[0].asInt64(), c.top) << "row " << c.row;
        EXPECT_EQ(area.arr()->items[1].asInt64(), c.bottom) << "row " << c.row;
    }
    tell(brw, "_nArrayAt", {num(4)});
    const Value alone = tell(col, "MergeArea", {num(60), num(79), num(4)});
    EXPECT_EQ(alone.arr()->items[0].asInt64(), 60) << "a run of one row keeps its cell";
    EXPECT_EQ(alone.arr()->items[1].asInt64(), 79);
}

// SetGroupTotal puts a column after its group that sums it (or takes another aggregate), in the
// group's header; a group nobody carries adds nothing.
TEST_F(XBrowseModel, AGroupTotalFollowsItsGroup) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {Value::array({row({num(2), num(4), num(6)})})});
    tell(brw, "SetGroupHeader", {text("G"), num(1), num(2)});
    // The group is found whatever its case. The new column sums 2 and 4 and takes the header as
    // the group spells it, G and not g.
    const Value total = tell(brw, "SetGroupTotal", {text("g"), text("Total")});
    ASSERT_TRUE(total.isObject());
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 4u);
    EXPECT_EQ(tell(cols.arr()->items[2], "cHeader").str(), "Total") << "right after the group";
    EXPECT_EQ(tell(total, "Value").asInt64(), 6);
    EXPECT_EQ(tell(total, "cGrpHdr").str(), "G");
    // A list of headers can stand in for a group. Aggregate 4 is the largest value, so columns A
    // and C, with 2 and 6, give 6, where a sum would give 8. C is fourth by now, so the new column
    // is the fifth.
    const Value most = tell(brw, "SetGroupTotal", {Value::array({text("A"), text("C")}), text("Mayor"), num(4)});
    ASSERT_TRUE(most.isObject());
    EXPECT_EQ(tell(tell(brw, "aCols").arr()->items[4], "cHeader").str(), "Mayor") << "after the last created of the list";
    EXPECT_EQ(tell(most, "Value").asInt64(), 6);
    EXPECT_TRUE(tell(brw, "SetGroupTotal", {text("nadie"), text("X")}).isNil());
    EXPECT_EQ(tell(brw, "aCols").arr()->size(), 5u);
}

// Up and Down from a merged cell of the selected column step over its whole run.
TEST_F(XBrowseModel, UpAndDownStepOverAMergedRun) {
    Value brw = mergedBrowse(Value::array({row({text("A")}), row({text("A")}), row({text("A")}), row({text("B")})}));
    Value col = tell(brw, "aCols").arr()->items[0];
    // The moves go by the runs worked out here, so this has to come before them.
    ASSERT_TRUE(tell(col, "WorkMergeData").asLogical());
    tell(brw, "_nArrayAt", {num(2)});
    struct Case {
        const char* move;
        int64_t at;
    } cases[] = {{"GoDown", 4}, {"GoUp", 3}, {"GoUp", 1}};
    // From row 2 down, the run of rows 1 to 3 is left for row 4. Up from there is a single step,
    // to row 3, as B stands alone. Up again finds no row above the run and ends on its first row.
    for (const Case& c : cases) {
        tell(brw, c.move);
        EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), c.at) << c.move;
    }
    tell(col, "_lMergeVert", {yes(false)});
    tell(brw, "GoDown");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 2) << "an unmerged column steps one row";
}

// A nil in a merged column: a message, and the column goes on unmerged.
TEST_F(XBrowseModel, ANilInAMergedColumnUnmergesIt) {
    Value brw = mergedBrowse(Value::array({row({text("A")}), row({Value()})}));
    Value col = tell(brw, "aCols").arr()->items[0];
    // A nil makes the work fail as a whole: it answers false, turns lMergeVert off and leaves the
    // browse on its first row.
    EXPECT_FALSE(tell(col, "WorkMergeData").asLogical());
    EXPECT_FALSE(tell(col, "lMergeVert").asLogical());
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 1);
}

TEST_F(XBrowseModel, SumOfColsOverAGroup) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {Value::array({row({num(2), num(4), num(6)})})});
    Value cols = tell(brw, "aCols");
    tell(cols.arr()->items[0], "_cGrpHdr", {text("G")});
    tell(cols.arr()->items[1], "_cGrpHdr", {text("G")});
    Value total = cols.arr()->items[2];
    // Columns A and B carry G and hold 2 and 4, so the sum is 6.
    EXPECT_EQ(tell(total, "SumOfCols", {text("g")}).asInt64(), 6);
    // The second argument chooses the aggregate: 4 gives the largest value, 4, and 9 the average,
    // (2 + 4) / 2 = 3.
    EXPECT_EQ(tell(total, "SumOfCols", {row({text("A"), text("B")}), num(4)}).asInt64(), 4);
    EXPECT_EQ(tell(total, "SumOfCols", {text("G"), num(9)}).asInt64(), 3);
}

}  // namespace

namespace {

// Three editable columns but the middle one; fast edit moves to the next editable cell.
Value fastEditBrowse() {
    Value brw = newBrowse();
    tell(brw, "SetArray", {Value::array({row({num(1), num(2), num(3)}), row({num(4), num(5), num(6)})})});
    Value cols = tell(brw, "aCols");
    tell(cols.arr()->items[0], "_nEditType", {num(1)});
    tell(cols.arr()->items[2], "_nEditType", {num(1)});
    tell(brw, "_lFastEdit", {yes()});
    // Appending is off, so moves past the last cell cannot add a row to the two given.
    tell(brw, "_lAutoAppend", {yes(false)});
    tell(brw, "KeyCount");
    return brw;
}

TEST_F(XBrowseModel, AfterAnEditFastEditGoesToTheNextEditableCell) {
    Value brw = fastEditBrowse();
    // Column 2 has no edit type, so the first move goes from column 1 to column 3. The next finds
    // no editable cell further right and goes on to column 1 of row 2.
    tell(brw, "GoNextCtrl");
    EXPECT_EQ(tell(brw, "nColSel").asInt64(), 3);
    tell(brw, "GoNextCtrl");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 2);
    EXPECT_EQ(tell(brw, "nColSel").asInt64(), 1);
    // Move type 7 goes backwards: from row 2, column 1 to the last editable cell of the row above,
    // column 3.
    tell(brw, "_nMoveType", {num(7)});
    tell(brw, "GoNextCtrl");
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 1);
    EXPECT_EQ(tell(brw, "nColSel").asInt64(), 3);
    tell(brw, "_lFastEdit", {yes(false)});
    tell(brw, "GoNextCtrl");
    EXPECT_EQ(tell(brw, "nColSel").asInt64(), 3) << "without fast edit the next-editable moves stay";
}

TEST_F(XBrowseModel, EvalVisitsEveryRowAndComesBack) {
    Value brw = fastEditBrowse();
    // Starting from row 2 makes the return visible: Eval must begin at row 1 and still end where
    // it was called.
    tell(brw, "GoDown");
    int64_t sum = 0;
    // The block is given the browse, already placed on the row being visited, so a column's Value
    // is that row's. The first cells are 1 and 4, which add up to 5.
    Value block = rt::nativeBlock([&sum](rt::Frame& f) {
        sum += tell(tell(f.arg(1), "aCols").arr()->items[0], "Value").asInt64();
        return Value();
    });
    EXPECT_EQ(tell(brw, "Eval", {block}).asInt64(), 2);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 2);
}

}  // namespace

namespace {

// Without a window: AddColumn adds a displayed column with its header and value; SortArrayData
// sorts the rows by a column the way its mark says and keeps the current row; ClearBlocks
// forgets the navigation blocks; the messages only a window answers give nil.
TEST_F(XBrowseModel, AddColumnSortArrayDataAndClearBlocksWorkWithoutAWindow) {
    Value brw = newBrowse();
    tell(brw, "SetArray", {rows5()});
    // The sixth argument is the alignment, and the word RIGHT is turned into the number 1.
    const Value added = tell(brw, "AddColumn", {text("Doble"), rt::nativeBlock([](rt::Frame&) { return num(2); }),
                                                Value(), Value(), Value(), text("RIGHT")});
    ASSERT_EQ(tell(brw, "aCols").arr()->size(), 4u);
    EXPECT_EQ(tell(added, "cHeader").str(), "Doble");
    EXPECT_EQ(tell(added, "Value").asInt64(), 2);
    EXPECT_EQ(tell(added, "nDataStrAlign").asInt64(), 1);
    EXPECT_EQ(tell(added, "nPos").asInt64(), 4) << "displayed last";

    const Value first = tell(brw, "aCols").arr()->items[0];
    tell(first, "_cSortOrder", {num(1)});
    // The mark A asks for an ascending sort; afterwards it reads D, ready for the opposite one.
    tell(first, "_cOrder", {text("A")});
    // Luis moves from row 3 to row 4 in the sort, and nArrayAt has to follow the row rather than
    // keep its number.
    tell(brw, "_nArrayAt", {num(3)});   // "Luis"
    ASSERT_TRUE(tell(brw, "SortArrayData", {first}).asLogical());
    EXPECT_EQ(firstCells(tell(brw, "aArrayData")), (std::vector<std::string>{"ana", "Bea", "Eva", "Luis", "\xD1o\xF1o"}));
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 4) << "still on Luis";
    EXPECT_EQ(tell(first, "cOrder").str(), "D");

    // These are accepted without an error, so code shared with a browse that has a window can send
    // them here too.
    for (const char* message : {"PaintData", "PaintHeader", "HeaderLButtonDown", "ResizeEnd", "CreateButtons", "EditDateTime"})
        EXPECT_TRUE(tell(first, message).isNil()) << message;

    tell(brw, "ClearBlocks");
    for (const char* block : {"bGoTop", "bGoBottom", "bSkip", "bBof", "bEof", "bBookMark", "bKeyNo", "bKeyCount"})
        EXPECT_TRUE(tell(brw, block).isNil()) << block;
}

}  // namespace

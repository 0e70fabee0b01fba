// The browse over a tree and over a spreadsheet cell range, each given by small stand-in
// objects answering the members the browse calls; and the data source chosen by the value.
#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "tests/data/data_fixture.h"
#include "tests/data/sqlfixture.h"

using namespace datatest;

namespace {

// Registers small classes with the runtime and hands their objects to a browse, which calls them
// by member name as it would the real tree or range. The tree is a list of items linked both ways,
// and the range reads and writes a plain array of rows, so a test can check the browse's moves and
// writes against data it built itself. The classes must be registered before an object of them is
// made. The last tests use a real table object and the staff database.
Value browse() { return modelBrowse("TreeRangeXBrowse"); }

// The browse asks Rows and Columns for their Count, so a bare number has to be wrapped in an
// object.
Value counter(int64_t n) {
    Value c = call("STANDINCOUNT");
    rt::send(c, "_Count", {num(n)});
    return c;
}

// Tree items threaded in one visible list: prompt, level, open state, children marker.
void registerStandIns() {
    // The flag lasts as long as the process, so the classes are built once however many tests call
    // this.
    static bool done = false;
    if (done) return;
    done = true;
    rt::ClassBuilder item("StandInTreeItem");
    for (const char* d : {"cPrompt", "nLevel", "lOpened", "oTree", "oPrev", "oNext", "Cargo"}) item.data(d);
    item.method("GetNext", [](rt::Frame& f) { return rt::send(f.self(), "oNext"); });
    item.method("GetPrev", [](rt::Frame& f) { return rt::send(f.self(), "oPrev"); });
    // Only the flag is flipped; the links between items stay as they are, so opening or closing a
    // branch does not change which items are walked.
    item.method("Toggle", [](rt::Frame& f) {
        rt::send(f.self(), "_lOpened", {yes(!rt::send(f.self(), "lOpened").asLogical())});
        return Value();
    });
    item.build();
    rt::ClassBuilder list("StandInTree");
    list.data("oFirst").data("oLast").data("nCount");
    list.method("GetLast", [](rt::Frame& f) { return rt::send(f.self(), "oLast"); });
    // The count is a stored number and is not taken from the links, so whoever builds a tree has
    // to set nCount to match.
    list.method("Count", [](rt::Frame& f) { return rt::send(f.self(), "nCount"); });
    list.build();
    // A range over an array of rows: Rows and Columns with a Count, Cells(r, c) with a Value.
    rt::ClassBuilder counted("StandInCount");
    counted.data("Count");
    counted.build();
    rt::ClassBuilder cellClass("StandInCell");
    cellClass.data("aRow").data("nCol");
    cellClass.method("Value", [](rt::Frame& f) {
        // Columns count from 1 and array items from 0: nCol 2 reads items[1].
        return rt::send(f.self(), "aRow").arr()->items[static_cast<size_t>(rt::send(f.self(), "nCol").asInt64() - 1)];
    });
    // The cell holds the row array itself and not a copy, so a write here changes the range's
    // data, which the test then checks in its own array.
    cellClass.method("_Value", [](rt::Frame& f) {
        rt::send(f.self(), "aRow").arr()->items[static_cast<size_t>(rt::send(f.self(), "nCol").asInt64() - 1)] = f.arg(1);
        return f.arg(1);
    });
    cellClass.build();
    rt::ClassBuilder range("StandInRange");
    range.data("aData");
    range.method("Rows", [](rt::Frame& f) { return counter(static_cast<int64_t>(rt::send(f.self(), "aData").arr()->size())); });
    // The width is taken from the first row, so the range needs at least one row.
    range.method("Columns", [](rt::Frame& f) {
        return counter(static_cast<int64_t>(rt::send(f.self(), "aData").arr()->items[0].arr()->size()));
    });
    // Each call makes a new cell bound to one row and column: Cells(3, 2) holds items[2] as its
    // row and 2 as its column.
    range.method("Cells", [](rt::Frame& f) {
        Value c = call("STANDINCELL");
        rt::send(c, "_aRow", {rt::send(f.self(), "aData").arr()->items[static_cast<size_t>(f.arg(1).asInt64() - 1)]});
        rt::send(c, "_nCol", {f.arg(2)});
        return c;
    });
    range.build();
}

// A (open branch) > B (leaf); C (closed branch).
Value threeItemTree() {
    registerStandIns();
    Value tree = call("STANDINTREE");
    std::vector<Value> items;
    const char* prompts[] = {"A", "B", "C"};
    const int levels[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        Value it = call("STANDINTREEITEM");
        tell(it, "_cPrompt", {text(prompts[i])});
        tell(it, "_nLevel", {num(levels[i])});
        tell(it, "_lOpened", {yes(i == 0)});
        // The attached tree, though empty, marks A and C as branches; B goes without one and so
        // counts as a leaf.
        if (i != 1) tell(it, "_oTree", {call("STANDINTREE")});
        // Links the item with the one before it in both directions. The first item's oPrev and the
        // last one's oNext stay unset, which ends a walk either way.
        if (!items.empty()) {
            tell(it, "_oPrev", {items.back()});
            tell(items.back(), "_oNext", {it});
        }
        items.push_back(it);
    }
    tell(tree, "_oFirst", {items.front()});
    tell(tree, "_oLast", {items.back()});
    tell(tree, "_nCount", {num(3)});
    return tree;
}

class XbrTreeRange : public DataTest {};

TEST_F(XbrTreeRange, ATreeIsWalkedItemByItemUnderAnItemColumn) {
    Value brw = browse();
    // The block captures this value by copy, but both copies refer to one array, so the prompts it
    // adds are visible to the test.
    Value visited = Value::array();
    tell(brw, "SetTree", {threeItemTree(), Value::array({num(11), num(12), num(13)}),
                          rt::nativeBlock([visited](rt::Frame& f) {
                              visited.arr()->items.push_back(rt::send(f.arg(1), "cPrompt"));
                              return Value();
                          })});
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 32);
    EXPECT_EQ(tell(brw, "nFreeze").asInt64(), 1);
    Value col = tell(brw, "aCols").arr()->items[0];
    EXPECT_EQ(tell(col, "cHeader").str(), "Item");
    EXPECT_EQ(tell(col, "nWidth").asInt64(), 200);
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 3);
    // These are positions in the picture list given to SetTree, not the handles 11 to 13
    // themselves.
    const int64_t pictures[] = {1, 3, 2};   // open branch, leaf, closed branch
    // Each level below the first adds 20: B at level 2 gives 20, A and C at level 1 give 0.
    const int64_t indents[] = {0, 20, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tell(brw, "KeyNo").asInt64(), i + 1);
        EXPECT_EQ(rt::runtime().evalBlock(tell(col, "bBmpData")).asInt64(), pictures[i]) << i;
        EXPECT_EQ(rt::runtime().evalBlock(tell(col, "bIndent")).asInt64(), indents[i]) << i;
        // The third pass skips from the last item, which has no next one, so the browse stays on
        // C.
        tell(brw, "Skip", {num(1)});
    }
    EXPECT_EQ(tell(col, "Value").str(), "C");
    // From the third item only two lie above, so the answer is -2 and not -5.
    EXPECT_EQ(tell(brw, "Skip", {num(-5)}).asInt64(), -2);
    EXPECT_FALSE(rt::runtime().evalBlock(tell(brw, "bEof")).asLogical());
    // With an argument KeyNo moves to that item; without one, as in the loop above, it tells the
    // current position.
    tell(brw, "KeyNo", {num(2)});
    EXPECT_EQ(tell(col, "Value").str(), "B");
    EXPECT_EQ(visited.arr()->items.back().str(), "B") << "every move runs the skip block";
    rt::runtime().evalBlock(tell(col, "bLDClickData"));
    EXPECT_FALSE(visited.arr()->items.empty());
}

TEST_F(XbrTreeRange, ATreeOfTheRowsOfAOneColumnBrowseDoesNothing) {
    Value brw = browse();
    tell(brw, "SetArray", {Value::array({row({text("x")}), row({text("y")})})});
    // A number in place of a tree object refers to the browse's own rows. With a single column the
    // call returns nil and leaves the array source and its visible column alone.
    EXPECT_TRUE(tell(brw, "SetTree", {num(2)}).isNil());
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 2);
    EXPECT_FALSE(tell(tell(brw, "aCols").arr()->items[0], "lHide").asLogical());
}

TEST_F(XbrTreeRange, ARangeWithHeadersNamesItsColumnsAndWritesItsCells) {
    registerStandIns();
    Value data = Value::array({row({text("Nombre"), text("Edad")}), row({text("Ana"), num(30)}), row({text("N\xFA\xF1" "ez"), num(50)})});
    Value range = call("STANDINRANGE");
    tell(range, "_aData", {data});
    Value brw = browse();
    // The second argument takes the first row as headers, so three array rows leave two to browse.
    tell(brw, "SetExcelRange", {range, yes()});
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 2u);
    EXPECT_EQ(tell(cols.arr()->items[0], "cHeader").str(), "Nombre");
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 128);
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 2);
    EXPECT_EQ(tell(cols.arr()->items[0], "Value").str(), "Ana");
    EXPECT_EQ(tell(brw, "Skip", {num(5)}).asInt64(), 1);
    // Value with an argument writes. The browse is on its second data row, which is the third
    // array row because of the headers, so the write lands in items[2].
    tell(cols.arr()->items[1], "Value", {num(51)});
    EXPECT_EQ(data.arr()->items[2].arr()->items[1].asInt64(), 51);
    Value plain = browse();
    // Without the header flag all three rows are data, and the list picks column 2 alone, named by
    // its spreadsheet letter B.
    tell(plain, "SetExcelRange", {range, Value(), Value::array({num(2)})});
    ASSERT_EQ(tell(plain, "aCols").arr()->size(), 1u);
    EXPECT_EQ(tell(tell(plain, "aCols").arr()->items[0], "cHeader").str(), "B");
    EXPECT_EQ(tell(plain, "KeyCount").asInt64(), 3);
}

TEST_F(XbrTreeRange, ATableObjectWalkedByAListOfRowsGoesToEachRecord) {
    Value dbf = objectOn("STAFF");
    Value brw = browse();
    // The last argument lists the records to visit. An entry is a record number or a row whose
    // first item is one, so the walk is record 2, then record 4.
    tell(brw, "SetoDbf", {dbf, Value::array({text("NAME"), text("AGE")}), Value(), Value(), Value::array({num(2), row({num(4)})})});
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 18);
    EXPECT_EQ(tell(brw, "KeyCount").asInt64(), 2);
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 2u);
    tell(brw, "Skip", {num(1)});
    EXPECT_EQ(tell(dbf, "RecNo").asInt64(), 4);
    EXPECT_EQ(tell(cols.arr()->items[1], "Value").asInt64(), 60);
    EXPECT_EQ(tell(cols.arr()->items[1], "cDataType").str(), "N") << "typed from the structure";
}

TEST_F(XbrTreeRange, TheDataSourceIsChosenByTheValue) {
    const std::string db = path("staff.db");
    ASSERT_TRUE(makeStaffDatabase(db));
    Value q = call("TMYSQLQUERY", {text(db), text("STAFF")});
    Value rs = call("TSQLRECORDSET");
    tell(rs, "Open", {text(db), text("STAFF")});
    registerStandIns();
    Value range = call("STANDINRANGE");
    tell(range, "_aData", {Value::array({row({num(1)})})});
    struct Case {
        Value source;
        int64_t type;
    } cases[] = {{q, 64}, {rs, 4}, {range, 128}};
    // A new browse for each source, so that a type left by the previous case cannot make the check
    // pass.
    for (const Case& c : cases) {
        Value brw = browse();
        call("XBRWSETDATASOURCE", {brw, c.source});
        EXPECT_EQ(tell(brw, "nDataType").asInt64(), c.type);
    }
}

}  // namespace

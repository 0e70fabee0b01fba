// The table commands' functions, text filters, relations, COPY TO and APPEND FROM.
#include "runtime/expr/macro.h"
#include "runtime/ops.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;
using rt::Value;

namespace {

Value block(std::string_view text) { return rt::compileBlock(text); }

// ITEMS: CODE C4, QTY N5, PRICE N8.2, DAY D; rows (A1,3,1.50) (B2,5,2.00) (A3,1,10.00)
// (C4,8,0.25) (B5,2,3.00).
class CommandsTest : public TableTest {
protected:
    // Creates and fills items.dbf through the same functions the tests call. Each test therefore
    // starts with ITEMS as the current area, on record 1, with no filter, order or relation set
    // here.
    void SetUp() override {
        TableTest::SetUp();
        call("DBCREATE", {text(path("items.dbf")), structure()});
        ASSERT_TRUE(use("items.dbf", "ITEMS", false));
        struct R {
            const char* code;
            int qty;
            double price;
        } rows[] = {{"A1", 3, 1.5}, {"B2", 5, 2}, {"A3", 1, 10}, {"C4", 8, 0.25}, {"B5", 2, 3}};
        // Days follow the row order, 1 to 5 March 2024, so a row's date also tells which row it
        // was.
        int day = 1;
        for (const R& r : rows) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(r.code)});
            call("FIELDPUT", {num(2), num(r.qty)});
            call("FIELDPUT", {num(3), Value::number(r.price, 2)});
            call("FIELDPUT", {num(4), Value::date(rt::julianFromYMD(2024, 3, day++))});
        }
        call("DBGOTOP");
    }
    // Each row gives a field's name, type, length and decimals. The round-trip test reuses it so
    // that its target table has the same layout.
    static Value structure() {
        return Value::array({row({text("CODE"), text("C"), num(4), num(0)}), row({text("QTY"), text("N"), num(5), num(0)}),
                             row({text("PRICE"), text("N"), num(8), num(2)}), row({text("DAY"), text("D"), num(8), num(0)})});
    }
    // Lists the rows visible under the current filter and settings, cutting the padding off CODE.
    // It leaves the area at end of file, so a test that needs a certain row must go to it again
    // afterwards.
    std::vector<std::string> codes() {
        std::vector<std::string> out;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) out.push_back(call("FIELDGET", {num(1)}).str().substr(0, 2));
        return out;
    }
};

TEST_F(CommandsTest, TextFilterIsCompiledAndHonoursSetDeleted) {
    // The block argument is left empty, so the condition has to come from the text. Quantities 3,
    // 5 and 2 pass; 1 and 8 do not.
    call("DBSETFILTER", {Value(), text("QTY >= 2 .AND. QTY <= 5")});
    EXPECT_EQ(codes(), (std::vector<std::string>{"A1", "B2", "B5"}));
    call("DBGOTO", {num(2)});
    call("DBDELETE");
    // Until this is on, the row marked deleted above would still be listed.
    rt::runtime().settings.deleted = true;
    EXPECT_EQ(codes(), (std::vector<std::string>{"A1", "B5"}));
    call("DBCLEARFILTER");
    // Clearing the filter brings back A3 and C4, but B2 stays hidden by the deleted setting: four
    // rows of five.
    EXPECT_EQ(codes().size(), 4u);
}

TEST_F(CommandsTest, CountSumAndAverageThroughDbEval) {
    rt::runtime().memvars.assign("NCOUNT", Value::integer(0));
    rt::runtime().memvars.assign("NSUM", Value::integer(0));
    // The comparison with = accepts a matching start, so 'B' selects B2 and B5: 5 * 2 + 2 * 3 =
    // 16.
    call("DBEVAL", {block("NCOUNT := NCOUNT + 1, NSUM := NSUM + QTY * PRICE"), block("CODE = 'B'")});
    EXPECT_EQ(rt::runtime().memvars.get("NCOUNT").asInt64(), 2);
    EXPECT_DOUBLE_EQ(rt::runtime().memvars.get("NSUM").asDouble(), 16.0);
    // NEXT 2 from the third row.
    rt::runtime().memvars.assign("NCOUNT", Value::integer(0));
    call("DBGOTO", {num(3)});
    // Three rows remain from record 3 on, so a count of 2 shows that the limit stopped the walk.
    call("DBEVAL", {block("NCOUNT := NCOUNT + 1"), Value(), Value(), num(2)});
    EXPECT_EQ(rt::runtime().memvars.get("NCOUNT").asInt64(), 2);
}

TEST_F(CommandsTest, LocateAndContinue) {
    call("__DBLOCATE", {block("QTY > 2")});
    EXPECT_TRUE(call("FOUND").asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 1);
    // Continues after the current match with the same condition. Quantities above 2 are on records
    // 1, 2 and 4, so the third continue finds nothing and ends at end of file.
    call("__DBCONTINUE");
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    call("__DBCONTINUE");
    EXPECT_EQ(call("RECNO").asInt64(), 4);
    call("__DBCONTINUE");
    EXPECT_FALSE(call("FOUND").asLogical());
    EXPECT_TRUE(call("EOF").asLogical());
}

TEST_F(CommandsTest, CopyToAndAppendFromByFieldName) {
    // The lower-case name must still find CODE, and the condition uses QTY, which is not copied,
    // so it is evaluated on the source row. A1, A3 and B5 pass.
    call("__DBCOPY", {text(path("part.dbf")), Value::array({text("PRICE"), text("code")}), block("QTY < 5")});
    // The target differs in field order, width and decimals and has a field the source lacks, so
    // only matching by name can fill it. CODE holds one character, which turns "B5" into "B".
    call("DBCREATE", {text(path("narrow.dbf")), Value::array({row({text("CODE"), text("C"), num(1), num(0)}),
                                                               row({text("PRICE"), text("N"), num(10), num(3)}),
                                                               row({text("OTHER"), text("L"), num(1), num(0)})})});
    ASSERT_TRUE(use("narrow.dbf", "NARROW", false));
    call("__DBAPP", {text(path("part.dbf"))});
    EXPECT_EQ(call("LASTREC").asInt64(), 3);
    call("DBGOTO", {num(3)});
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "B");
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(2)}).asDouble(), 3.0);
    call("DBSELECTAREA", {text("ITEMS")});
    EXPECT_EQ(call("RECNO").asInt64(), 6);   // the command walked to the end of file
}

TEST_F(CommandsTest, SdfAndDelimitedRoundTrip) {
    // The leading logical picks the direction: true writes the text file, false reads it back. The
    // condition lets A1, B2 and C4 through.
    call("__DBSDF", {yes(), text(path("items.txt")), Value(), block("QTY > 2")});
    std::string sdf = readBytes(dir / "items.txt");
    // The fields are joined at full width with nothing between them: 4 + 5 + 8 + 8 = 25
    // characters, plus the line end makes 27.
    EXPECT_EQ(sdf.substr(0, 27), "A1      3    1.5020240301\r\n");
    EXPECT_EQ(sdf.back(), '\x1A');
    call("__DBDELIM", {yes(), text(path("items.csv")), Value(), Value::array({text("CODE"), text("PRICE")})});
    std::string csv = readBytes(dir / "items.csv");
    // Here character values are quoted and lose their padding, unlike in the fixed-width file.
    EXPECT_EQ(csv.substr(0, 18), "\"A1\",1.50\r\n\"B2\",2.");

    call("DBCREATE", {text(path("back.dbf")), structure()});
    ASSERT_TRUE(use("back.dbf", "BACK", false));
    call("__DBSDF", {yes(false), text(path("items.txt"))});
    // The field list is needed again for reading, because QTY stands between CODE and PRICE in the
    // table. These five rows follow the three from the fixed-width file, so record 3 is C4 and
    // record 8 is B5.
    call("__DBDELIM", {yes(false), text(path("items.csv")), Value(), Value::array({text("CODE"), text("PRICE")})});
    EXPECT_EQ(call("LASTREC").asInt64(), 3 + 5);
    call("DBGOTO", {num(3)});
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "C4  ");
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 8);
    EXPECT_EQ(call("FIELDGET", {num(4)}).julian(), rt::julianFromYMD(2024, 3, 4));
    call("DBGOTO", {num(8)});
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "B5  ");
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(3)}).asDouble(), 3.0);
}

TEST_F(CommandsTest, SortAndTotal) {
    call("__DBSORT", {text(path("sorted.dbf")), Value::array({text("PRICE /D")})});
    // Only neighbouring rows with the same key are added up. No two neighbours share a first
    // letter here, so A1 and A3 stay separate and every quantity comes through unchanged.
    call("__DBTOTAL", {text(path("totals.dbf")), block("LEFT(CODE, 1)"), Value::array({text("QTY")})});
    ASSERT_TRUE(use("sorted.dbf", "SORTED"));
    EXPECT_EQ(codes(), (std::vector<std::string>{"A3", "B5", "B2", "A1", "C4"}));
    ASSERT_TRUE(use("totals.dbf", "TOTALS"));
    std::vector<int64_t> qty;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) qty.push_back(call("FIELDGET", {num(2)}).asInt64());
    // Runs of the first letter in table order: A1 | B2 | A3 | C4 | B5.
    EXPECT_EQ(qty, (std::vector<int64_t>{3, 5, 1, 8, 2}));
}

TEST_F(CommandsTest, RelationMovesTheChildAndAliasArrowsReachIt) {
    call("DBCREATE", {text(path("names.dbf")), Value::array({row({text("LABEL"), text("C"), num(10), num(0)})})});
    ASSERT_TRUE(use("names.dbf", "NAMES"));
    for (const char* l : {"uno", "dos", "tres", "cuatro", "cinco"}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(l)});
    }
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("ITEMS")});
    // NAMES has no index, so the value of QTY is taken as the record number to go to.
    call("DBSETRELATION", {text("NAMES"), block("QTY"), text("QTY")});
    EXPECT_EQ(call("DBRELATION", {num(1)}).str(), "QTY");
    EXPECT_EQ(call("DBRSELECT", {num(1)}).asInt64(), 2);
    // Row 2 has QTY 5, which puts NAMES on its fifth record; the skip to row 3, with QTY 1, moves
    // it to the first.
    call("DBGOTO", {num(2)});
    EXPECT_EQ(rt::evalText("TRIM(NAMES->LABEL)").str(), "cinco");
    call("DBSKIP");
    EXPECT_EQ(rt::evalText("TRIM(NAMES->LABEL)").str(), "uno");
    // QTY is 8 but NAMES has five records, so the child must land at end of file and not keep its
    // previous row.
    call("DBGOTO", {num(4)});
    EXPECT_TRUE(rt::evalText("NAMES->(EOF())").asLogical());
    // Evaluating an expression in another area must give the current area back.
    EXPECT_EQ(call("ALIAS").str(), "ITEMS");
}

TEST_F(CommandsTest, ListWritesOneLinePerRowToAFile) {
    call("__DBLIST", {yes(false), Value::array({block("CODE"), block("QTY")}), yes(), block("QTY > 4"), Value(), Value(),
                      Value(), Value(), yes(false), text(path("list.txt"))});
    // Each line has the record number, then the values at their field widths, separated by blanks.
    // Only quantities 5 and 8 pass the condition.
    EXPECT_EQ(readBytes(dir / "list.txt"), "      2 B2       5\r\n      4 C4       8\r\n");
}

TEST_F(CommandsTest, UpdateAddsFromAnotherAreaInKeyOrder) {
    // ITEMS is in CODE order already: A1 B2 A3 C4 B5 is not, so sort it first.
    call("__DBSORT", {text(path("byc.dbf")), Value::array({text("CODE")})});
    call("DBCREATE", {text(path("moves.dbf")), Value::array({row({text("CODE"), text("C"), num(4), num(0)}),
                                                             row({text("QTY"), text("N"), num(5), num(0)})})});
    ASSERT_TRUE(use("moves.dbf", "MOVES", false));
    for (auto [c, q] : {std::pair{"A3", 10}, std::pair{"B5", 20}, std::pair{"Z9", 30}}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(c)});
        call("FIELDPUT", {num(2), num(q)});
    }
    ASSERT_TRUE(use("byc.dbf", "BYC", false));
    // The block runs with BYC as the current area, so FIELDPUT changes BYC while MOVES supplies
    // the amount: A3 becomes 1 + 10 and B5 2 + 20. Z9 has no match and must add no row.
    call("__DBUPDATE", {text("MOVES"), block("CODE"), yes(false), block("FIELDPUT(2, QTY + MOVES->QTY)")});
    std::vector<int64_t> qty;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) qty.push_back(call("FIELDGET", {num(2)}).asInt64());
    EXPECT_EQ(qty, (std::vector<int64_t>{3, 11, 5, 22, 8}));   // A1 A3 B2 B5 C4
}

TEST_F(CommandsTest, JoinPairsRowsThatMeetTheCondition) {
    call("DBCREATE", {text(path("kinds.dbf")), Value::array({row({text("LETTER"), text("C"), num(1), num(0)}),
                                                             row({text("KIND"), text("C"), num(8), num(0)})})});
    ASSERT_TRUE(use("kinds.dbf", "KINDS", false));
    for (auto [l, k] : {std::pair{"A", "alpha"}, std::pair{"B", "beta"}}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(l)});
        call("FIELDPUT", {num(2), text(k)});
    }
    call("DBSELECTAREA", {text("ITEMS")});
    // Each ITEMS row is paired with the KINDS rows for which the block is true. C4 has no kind for
    // its letter, so it is left out altogether.
    call("__DBJOIN", {text("KINDS"), text(path("joined.dbf")), Value::array({text("CODE"), text("KIND")}),
                      block("LEFT(CODE, 1) == KINDS->LETTER")});
    ASSERT_TRUE(use("joined.dbf", "JOINED"));
    EXPECT_EQ(call("FCOUNT").asInt64(), 2);
    std::vector<std::string> rows;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        rows.push_back(call("FIELDGET", {num(1)}).str().substr(0, 2) + call("FIELDGET", {num(2)}).str().substr(0, 4));
    EXPECT_EQ(rows, (std::vector<std::string>{"A1alph", "B2beta", "A3alph", "B5beta"}));
}

TEST_F(CommandsTest, ScopedRelationShowsOnlyTheChildRowsOfTheKey) {
    call("DBCREATE", {text(path("lines.dbf")), Value::array({row({text("CODE"), text("C"), num(4), num(0)}),
                                                             row({text("N"), text("N"), num(3), num(0)})})});
    ASSERT_TRUE(use("lines.dbf", "LINES", false));
    // The B2 rows are on records 1, 3 and 5, with others in between, so only the index brings them
    // together.
    for (auto [c, n] : {std::pair{"B2", 1}, std::pair{"A1", 2}, std::pair{"B2", 3}, std::pair{"A3", 4}, std::pair{"B2", 5}}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(c)});
        call("FIELDPUT", {num(2), num(n)});
    }
    call("ORDCREATE", {text(path("lines.cdx")), text("CODE"), text("CODE")});
    call("DBSELECTAREA", {text("ITEMS")});
    // With an index on the child, CODE is looked up as a key instead of serving as a record
    // number. The last argument limits LINES to the rows of that key.
    call("DBSETRELATION", {text("LINES"), block("CODE"), text("CODE"), yes()});
    call("DBGOTO", {num(2)});   // B2
    call("DBSELECTAREA", {text("LINES")});
    std::vector<int64_t> seen;
    // There is no DBGOTOP here: the relation must already have placed LINES on the first B2 row.
    for (; !call("EOF").asLogical(); call("DBSKIP")) seen.push_back(call("FIELDGET", {num(2)}).asInt64());
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 3, 5}));
    call("DBSELECTAREA", {text("ITEMS")});
    call("DBSKIP");   // A3
    EXPECT_EQ(rt::evalText("LINES->N").asInt64(), 4);
    call("DBSELECTAREA", {text("LINES")});
    // This is the step that proves the limit: in index order the B2 rows come after A3, so without
    // it the skip would land on one of them instead of at end of file.
    call("DBSKIP");
    EXPECT_TRUE(call("EOF").asLogical());
}

}  // namespace

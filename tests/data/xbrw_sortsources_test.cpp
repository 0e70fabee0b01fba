// Sorting the browse over a recordset and over a query object by a column: the first call
// orders by the column's field ascending (mark "A"), the second descending (mark "D"), and the
// browse starts again at the first row.
#include <algorithm>

#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "tests/data/staffdb_fixture.h"

using namespace datatest;

namespace {

class XbrSortSources : public StaffDbTest {
protected:
    // The NAME column of each row from the top, through the browse's blocks.
    std::vector<std::string> names(const Value& brw, const Value& col) {
        std::vector<std::string> out;
        rt::runtime().evalBlock(tell(brw, "bGoTop"));
        do out.push_back(tell(col, "Value").str());
        while (rt::runtime().evalBlock(tell(brw, "bSkip"), {num(1)}).asInt64() == 1);
        return out;
    }
    Value column(const Value& brw, const char* header) {
        for (const Value& c : tell(brw, "aCols").arr()->items)
            if (tell(c, "cHeader").str() == header) return c;
        return Value();
    }
    void expectBothDirections(const Value& brw) {
        const Value col = column(brw, "NAME");
        ASSERT_TRUE(col.isObject());
        EXPECT_TRUE(tell(col, "SetOrder").asLogical());
        EXPECT_EQ(tell(col, "cOrder").str(), "A");
        const std::vector<std::string> up = names(brw, col);
        ASSERT_EQ(up.size(), 5u);
        EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << up.front() << " .. " << up.back();
        EXPECT_TRUE(tell(col, "SetOrder").asLogical());
        EXPECT_EQ(tell(col, "cOrder").str(), "D");
        const std::vector<std::string> down = names(brw, col);
        EXPECT_EQ(down, std::vector<std::string>(up.rbegin(), up.rend()));
        for (const Value& c : tell(brw, "aCols").arr()->items) {
            if (!c.identical(col)) {
                EXPECT_EQ(tell(c, "cOrder").str(), "") << "only one column carries the mark";
            }
        }
    }
};

TEST_F(XbrSortSources, ARecordsetSortsAscendingThenDescending) {
    Value rs = call("TSQLRECORDSET");
    ASSERT_TRUE(tell(rs, "Open", {text(db), text("STAFF"), text(""), text("AGE")}).asLogical());
    Value brw = modelBrowse("SortRecordsetXBrowse");
    tell(brw, "SetAdo", {rs, yes(), yes()});
    expectBothDirections(brw);
    EXPECT_EQ(tell(rs, "Sort").str(), "NAME DESC");
}

TEST_F(XbrSortSources, AQuerySortsAscendingThenDescending) {
    Value q = call("TMYSQLQUERY", {text(db), text("STAFF"), text(""), text("AGE"), num(0)});
    Value brw = modelBrowse("SortQueryXBrowse");
    tell(brw, "SetMySql", {q, yes(), yes()});
    expectBothDirections(brw);
    EXPECT_EQ(tell(q, "cOrderBy").str(), "NAME DESC");
}

}  // namespace

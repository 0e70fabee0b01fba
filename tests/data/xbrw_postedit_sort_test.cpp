// An edit in an ordered column of an array browse: the row moves to its place in the order the
// column shows, and stays the current one.
#include "runtime/library.h"
#include "source/data/xbrw.h"
#include "tests/data/data_fixture.h"

using namespace datatest;

namespace {

class XbrPostEditSort : public DataTest {};

std::vector<int64_t> seconds(const Value& data) {
    std::vector<int64_t> out;
    for (const Value& r : data.arr()->items) out.push_back(r.arr()->items[1].asInt64());
    return out;
}

TEST_F(XbrPostEditSort, AnEditedCellMovesToItsPlaceInEitherDirection) {
    Value brw = windowlessBrowse("POSTSORTXBROWSE");
    Value data = Value::array();
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) data.arr()->items.push_back(row({text(names[i]), num(10 * (i + 1))}));
    tell(brw, "SetArray", {data});
    Value col = tell(brw, "aCols").arr()->items[1];
    tell(col, "_cSortOrder", {num(2)});
    tell(col, "SetOrder");   // an unmarked column sorts descending first
    ASSERT_EQ(seconds(data), (std::vector<int64_t>{40, 30, 20, 10}));
    const std::string mark = tell(col, "cOrder").str();
    tell(brw, "_nArrayAt", {num(1)});
    tell(col, "PostEdit", {num(25)});
    EXPECT_EQ(seconds(data), (std::vector<int64_t>{30, 25, 20, 10}));
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 2) << "the edited row is still current";
    EXPECT_EQ(tell(col, "cOrder").str(), mark);
    tell(col, "SetOrder");   // ascending
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 3);
    tell(col, "PostEdit", {num(5)});
    EXPECT_EQ(seconds(data), (std::vector<int64_t>{5, 10, 20, 30}));
    EXPECT_EQ(tell(brw, "nArrayAt").asInt64(), 1);
}

}  // namespace

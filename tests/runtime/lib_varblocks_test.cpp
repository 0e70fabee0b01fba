// MEMVARBLOCK over memory variables; FIELDBLOCK and FIELDWBLOCK with and without a
// work-area layer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/fieldaccess.h"
#include "tests/runtime/lib_io_helpers.h"

using namespace rt;
using namespace libio_test;

namespace {

// Fixture for tests that share the one runtime() and the one fieldAccess() table. Memory variables
// are cleared on both sides of a test, so none depends on what ran before. The block under test is
// evaluated through eval: no argument reads, one argument assigns.
class VarBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { runtime().memvars.clearAll(); }
    void TearDown() override {
        runtime().memvars.clearAll();
        // FakeAreas::install leaves a pointer to a local of the test body in this table. That
        // local is gone by the time TearDown runs, so the table must go back to its default before
        // another test uses it.
        fieldAccess() = FieldAccess();
    }
    static Value eval(const Value& block, std::initializer_list<Value> args = {}) {
        return runtime().evalBlock(block, args);
    }
};

// Two work areas of one record each: area 1 (current) has NAME, area 2 has NAME and AGE.
struct FakeAreas {
    // The order of the vector is the field order: element 0 is position 1 for find and putFn.
    std::map<int, std::vector<std::pair<std::string, Value>>> areas;
    int current = 1;

    // 1-based position, 0 when the area has no such field, -1 when the area is not in use.
    int find(int area, std::string_view name) const {
        // Area 0 stands for the current area and is looked up on each call, so a change of current
        // takes effect at once. The name comparison below is exact; a field asked for as "name" is
        // found only if it arrives here in upper case.
        auto it = areas.find(area == 0 ? current : area);
        if (it == areas.end()) return -1;
        for (size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i].first == name) return static_cast<int>(i) + 1;
        return 0;
    }

    void install() {
        areas[1] = {{"NAME", text("ana")}};
        areas[2] = {{"NAME", text("luis")}, {"AGE", num(40)}};
        FieldAccess& fa = fieldAccess();
        fa.context = this;
        fa.positionFn = [](void* c, int area, std::string_view name) { return static_cast<FakeAreas*>(c)->find(area, name); };
        // Returns 1 when the field was read, 0 for a missing field and -1 for an area not in use.
        // In the last two cases out is left as it was. The two unnamed reference parameters are
        // ignored by this fake.
        fa.readFn = [](void* c, int area, std::string_view name, uint64_t&, int&, Value& out) {
            auto& self = *static_cast<FakeAreas*>(c);
            const int pos = self.find(area, name);
            // A position above 0 proves that the area is in the map, so operator[] finds it and
            // does not insert an empty one.
            if (pos > 0) out = self.areas[area == 0 ? self.current : area][static_cast<size_t>(pos - 1)].second;
            return pos > 0 ? 1 : pos;
        };
        // Takes the 1-based position that positionFn handed out and does no check of its own; a
        // position of 0 or -1 must not get this far.
        fa.putFn = [](void* c, int area, int pos, const Value& v) {
            auto& self = *static_cast<FakeAreas*>(c);
            self.areas[area == 0 ? self.current : area][pos - 1].second = v;
        };
    }
};

TEST_F(VarBlocksTest, MemvarBlockReadsAndAssignsByName) {
    // Declared as "cName", assigned as "CNAME" and asked for as "cname": the three spellings must
    // reach one variable.
    runtime().memvars.declarePublic("cName");
    runtime().memvars.assign("CNAME", text("old"));
    Value block = callFn("MEMVARBLOCK", {text("cname")});
    ASSERT_TRUE(block.isBlock());
    EXPECT_EQ(eval(block).str(), "old");
    EXPECT_EQ(eval(block, {text("new")}).str(), "new");
    EXPECT_EQ(runtime().memvars.get("CNAME").str(), "new");
    {
        // A private of the same name seen from a callee is the one the block reaches.
        FrameGuard g("CALLER", {});
        runtime().memvars.declarePrivate("CNAME", text("private"));
        EXPECT_EQ(eval(block).str(), "private");
    }
    // The private went away with its frame, so the same block reaches the public again, still
    // holding "new".
    EXPECT_EQ(eval(block).str(), "new");
}

TEST_F(VarBlocksTest, MemvarBlockOfAMissingVariable) {
    EXPECT_TRUE(callFn("MEMVARBLOCK", {text("NOSUCH")}).isNil());
    runtime().memvars.declarePublic("GONE");
    // The block is made while the variable exists and evaluated after it is gone, which moves the
    // failure from the making (nil, as above) to the evaluation (an error).
    Value block = callFn("MEMVARBLOCK", {text("GONE")});
    runtime().memvars.clearAll();
    // The value given to the capture is what the failing operation yields, so "sub" as a result
    // shows that the error was raised and answered.
    ErrorCapture cap(text("sub"));
    EXPECT_EQ(eval(block).str(), "sub");
    EXPECT_EQ(cap.last(ErrField::SubCode).asInt64(), 1003);
    EXPECT_EQ(cap.last(ErrField::Description).str(), "Variable does not exist");
}

TEST_F(VarBlocksTest, FieldBlocksWithoutWorkAreasRaiseAliasDoesNotExist) {
    struct Row {
        const char* fn;
        std::vector<Value> args;
    };
    // No FakeAreas is installed here, so both functions meet the default FieldAccess table.
    for (const Row& r : std::vector<Row>{{"FIELDBLOCK", {text("NAME")}}, {"FIELDWBLOCK", {text("NAME"), num(1)}}}) {
        ErrorCapture cap(text("sub"));
        EXPECT_EQ(runtime().call(r.fn, std::span<const Value>(r.args)).str(), "sub") << r.fn;
        ASSERT_EQ(cap.errors.size(), 1u);
        EXPECT_EQ(cap.last(ErrField::SubSystem).str(), "BASE");
        EXPECT_EQ(cap.last(ErrField::GenCode).asInt64(), eg::NoAlias);
        EXPECT_EQ(cap.last(ErrField::SubCode).asInt64(), 1002);
        EXPECT_EQ(cap.last(ErrField::Description).str(), "Alias does not exist");
    }
}

TEST_F(VarBlocksTest, FieldBlocksThroughTheWorkAreaLayer) {
    FakeAreas areas;
    areas.install();
    Value inCurrent = callFn("FIELDBLOCK", {text("name")});
    Value inSecond = callFn("FIELDWBLOCK", {text("AGE"), num(2)});
    ASSERT_TRUE(inCurrent.isBlock());
    ASSERT_TRUE(inSecond.isBlock());
    EXPECT_EQ(eval(inCurrent).str(), "ana");
    EXPECT_EQ(eval(inSecond).asInt64(), 40);
    eval(inSecond, {num(41)});
    // Area 2 holds NAME then AGE, so AGE is element 1. Reading the map directly shows that the
    // assignment went through putFn.
    EXPECT_EQ(areas.areas[2][1].second.asInt64(), 41);
    areas.current = 2;   // FIELDBLOCK follows the current area
    EXPECT_EQ(eval(inCurrent).str(), "luis");
    // The current area is 2 by now, and it has no SALARY.
    EXPECT_TRUE(callFn("FIELDBLOCK", {text("SALARY")}).isNil());
    EXPECT_TRUE(callFn("FIELDWBLOCK", {text("AGE"), num(1)}).isNil());

    // This capture stays for the rest of the test and its errors add up, which the count of 1
    // further down relies on.
    ErrorCapture cap(num(0));
    callFn("FIELDWBLOCK", {text("AGE"), num(9)});   // area not in use
    EXPECT_EQ(cap.last(ErrField::SubCode).asInt64(), 1002);
    areas.current = 1;
    callFn("FIELDBLOCK", {text("AGE")});
    EXPECT_EQ(cap.errors.size(), 1u);                // missing field: nil, no error
    Value age = callFn("FIELDBLOCK", {text("NAME")});
    // Only the field list is emptied; the area stays in the map. find therefore gives 0 and not
    // -1, and the error is 1003 for the missing field, not 1002 for the missing area.
    areas.areas[1].clear();                          // the field went away
    eval(age);
    EXPECT_EQ(cap.last(ErrField::SubCode).asInt64(), 1003);
}

TEST_F(VarBlocksTest, WrongTypesRaiseArgumentErrors) {
    struct Row {
        const char* fn;
        std::vector<Value> args;
    };
    // A missing argument is expected to raise the same argument error as one of the wrong type.
    const std::vector<Row> rows = {
        {"MEMVARBLOCK", {num(1)}},
        {"MEMVARBLOCK", {}},
        {"FIELDBLOCK", {logical(true)}},
        {"FIELDWBLOCK", {text("NAME"), text("1")}},
    };
    for (const Row& r : rows) {
        ErrorCapture cap(text("sub"));
        EXPECT_EQ(runtime().call(r.fn, std::span<const Value>(r.args)).str(), "sub") << r.fn;
        expectArgError(cap, r.fn);
    }
}

}  // namespace

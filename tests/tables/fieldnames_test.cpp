// A formula naming a field reads the field of the table open in the area when it runs, also
// after the table there was closed and another of other fields opened in its place, and the
// record as it is when it runs: after a write, a move, an assignment through another area's
// alias, a ZAP or a PACK.
#include <functional>
#include <string>

#include "tests/tables/table_fixture.h"

#include "runtime/expr/macro.h"

using namespace tabletest;
using rt::Value;

namespace {

class FieldNamesTest : public TableTest {
protected:
    Value field(const char* name) { return row({text(name), text("C"), num(2), num(0)}); }
    // Opens `file` (fields named in `names`) in the lowest free area with one row of `values`.
    void open(const char* file, std::initializer_list<const char*> names, std::initializer_list<const char*> values,
              const char* alias = "FN") {
        std::vector<Value> fields;
        for (const char* n : names) fields.push_back(field(n));
        call("DBCREATE", {text(path(file)), Value::array(std::move(fields))});
        ASSERT_TRUE(use(file, alias));
        call("DBAPPEND");
        int i = 0;
        for (const char* v : values) call("FIELDPUT", {num(++i), text(v)});
    }
    void TearDown() override {
        rt::runtime().memvars.release("CC");
        TableTest::TearDown();
    }
};

TEST_F(FieldNamesTest, ANameFollowsTheTableOpenNow) {
    rt::runtime().memvars.declarePublic("CC");
    rt::runtime().memvars.assign("CC", text("mv"));
    open("one.dbf", {"AA", "BB"}, {"a1", "b1"});
    int area = static_cast<int>(call("SELECT").asInt64());
    EXPECT_EQ(rt::evalText("BB").str(), "b1");
    EXPECT_EQ(rt::evalText("CC").str(), "mv");   // not a field here: the variable
    call("DBCLOSEAREA");
    open("two.dbf", {"CC", "BB"}, {"c2", "b2"});
    EXPECT_EQ(call("SELECT").asInt64(), area);   // the same area, other fields
    EXPECT_EQ(rt::evalText("BB").str(), "b2");
    EXPECT_EQ(rt::evalText("CC").str(), "c2");
    rt::evalText("BB := 'x2'");
    EXPECT_EQ(call("FIELDGET", {num(2)}).str(), "x2");
    call("DBCLOSEAREA");
    EXPECT_EQ(rt::evalText("CC").str(), "mv");
}

TEST_F(FieldNamesTest, ANameReadsTheRecordAsItIsNow) {
    std::vector<Value> fields{field("AA")};
    call("DBCREATE", {text(path("rows.dbf")), Value::array(std::move(fields))});
    ASSERT_TRUE(use("rows.dbf", "RW", false));
    const int rows = static_cast<int>(call("SELECT").asInt64());
    for (const char* v : {"r1", "r2", "r3"}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(v)});
    }
    call("DBGOTO", {num(1)});
    EXPECT_EQ(rt::evalText("AA").str(), "r1");
    call("FIELDPUT", {num(1), text("w1")});
    EXPECT_EQ(rt::evalText("AA").str(), "w1");    // written
    call("DBGOTO", {num(2)});
    EXPECT_EQ(rt::evalText("AA").str(), "r2");    // moved
    call("DBDELETE");
    call("DBGOTO", {num(3)});
    EXPECT_EQ(rt::evalText("AA").str(), "r3");
    call("DBCREATE", {text(path("other.dbf")), Value::array({field("BB")})});
    ASSERT_TRUE(use("other.dbf", "OT"));
    rt::evalText("RW->AA := 'a3'");                 // from another area
    call("DBSELECTAREA", {num(rows)});
    EXPECT_EQ(rt::evalText("AA").str(), "a3");
    call("DBPACK");                                 // record 2 goes: record 3 is now the second
    call("DBGOTO", {num(2)});
    EXPECT_EQ(rt::evalText("AA").str(), "a3");
    call("DBGOTO", {num(1)});
    EXPECT_EQ(rt::evalText("AA").str(), "w1");
    call("DBZAP");
    EXPECT_EQ(rt::evalText("AA").str(), "  ");       // the phantom record's blank
}

// A name found to be no field of the current area stays a variable only while that area and
// its table are the same: a selection of another area, another table opened in the same area
// or a selection made by the formula itself reads the field again.
TEST_F(FieldNamesTest, ANameIsAVariableOnlyWhileTheCurrentTableIsTheSame) {
    rt::runtime().memvars.declarePublic("CC");
    rt::runtime().memvars.assign("CC", text("mv"));
    open("plain.dbf", {"AA"}, {"a1"});
    const int plain = static_cast<int>(call("SELECT").asInt64());
    open("named.dbf", {"BB", "CC"}, {"b2", "c2"}, "NAMED");
    const int named = static_cast<int>(call("SELECT").asInt64());
    const std::string toNamed = "CC + (DBSELECTAREA(" + std::to_string(named) + "), CC)";
    const std::string toPlain = "CC + (DBSELECTAREA(" + std::to_string(plain) + "), CC)";
    const struct { std::function<void()> before; std::string formula, read; } steps[] = {
        {[&] { call("DBSELECTAREA", {num(plain)}); }, "CC", "mv"},
        {[&] { call("DBSELECTAREA", {num(named)}); }, "CC", "c2"},   // another area
        {[&] { call("DBSELECTAREA", {num(plain)}); }, "CC", "mv"},
        {[&] {}, toNamed, "mvc2"},                                    // selected by the formula
        {[&] {}, toPlain, "c2mv"},
        {[&] {                                                        // another table, same area
             call("DBCOMMITALL");
             call("DBUSEAREA", {yes(false), Value(), text(path("named.dbf")), text("AGAIN"), yes(), yes(false)});
         },
         "CC", "c2"},
        {[&] { call("DBCLOSEAREA"); }, "CC", "mv"},
        {[&] { call("DBSELECTAREA", {num(0)}); }, "CC", "mv"},        // a free area
    };
    for (const auto& step : steps) {
        step.before();
        EXPECT_EQ(rt::evalText(step.formula).str(), step.read) << step.formula << " in area " << call("SELECT").asInt64();
    }
}

}  // namespace

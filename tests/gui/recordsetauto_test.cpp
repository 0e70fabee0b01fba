// The recordset automation object over SQLite, reached through TOleAuto: its moves and fields,
// and the extended browse bound to it (typed columns, a seek for a quoted name, an edit written
// on row leave that another recordset reads back).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/data/xbrw.h"
#include "tests/data/sqlfixture.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"
#include "tests/gui/selfregister.h"

namespace recordsetauto_test {

using rt::Value;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;
// Takes a braced argument list and answers the result by value, so sends can be nested: the
// recordset answers Fields, Fields answers Item, and Item answers Value.
Value tell(const Value& obj, std::string_view msg, std::initializer_list<Value> args = {}) { return rt::send(obj, msg, args); }

bool registerServer(bool on) {
    return guitest::callRegistration(L"recordsetauto.dll", on ? "DllRegisterServer" : "DllUnregisterServer");
}


// gtest runs TearDown even after a failed ASSERT in SetUp, so the server is unregistered in that
// case too.
class RecordsetServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registerServer(true));
        dir = testsupport::scratchDir();
        file = (dir / "staff.db").string();
        ASSERT_TRUE(datatest::makeStaffDatabase(file));
    }
    void TearDown() override { registerServer(false); }
    // Each call makes another recordset over the same file, and the test that opened it sends it
    // End. The checks are EXPECT because ASSERT can only stand in a function returning void.
    Value open(const char* where = "") {
        Value rs = call("TOLEAUTO", {text("Nomina.Recordset")});
        EXPECT_TRUE(rs.isObject());
        EXPECT_TRUE(tell(rs, "Open", {text(file), text("STAFF"), text(where), text("NAME")}).asLogical());
        return rs;
    }
    std::string nameOf(const Value& rs) { return tell(tell(tell(rs, "Fields"), "Item", {text("NAME")}), "Value").str(); }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(RecordsetServer, MovesAndFieldsAnswerThroughAutomation) {
    Value rs = open();
    EXPECT_EQ(tell(rs, "RecordCount").asInt64(), 5);
    EXPECT_EQ(tell(tell(rs, "Fields"), "Count").asInt64(), 6);
    EXPECT_EQ(tell(tell(tell(rs, "Fields"), "Item", {num(2)}), "NumericScale").asInt64(), 2);
    // Moves relative to the current record: three on from the first is position 4, as
    // AbsolutePosition counts from 1.
    tell(rs, "Move", {num(3)});
    EXPECT_EQ(tell(rs, "AbsolutePosition").asInt64(), 4);
    EXPECT_EQ(nameOf(rs), "O'BRIEN");
    tell(rs, "MoveLast");
    tell(rs, "MoveNext");
    EXPECT_TRUE(tell(rs, "EOF").asLogical());
    // EOF is still true from the MoveNext; without this step the check after Find would prove
    // nothing.
    tell(rs, "MoveFirst");
    // The doubled quotes make one value, x' OR '1'='1, that no row holds. Were the first quote to
    // end the value, the rest would match every row and EOF would be false.
    tell(rs, "Find", {text("NAME = 'x'' OR ''1''=''1'")});
    EXPECT_TRUE(tell(rs, "EOF").asLogical()) << "a quote is part of the value";
    Value empty = open("AGE > 100");
    EXPECT_EQ(tell(empty, "RecordCount").asInt64(), 0);
    tell(rs, "End");
    tell(empty, "End");
}

TEST_F(RecordsetServer, TheBrowseSeeksEditsAndWritesTheFile) {
    Value rs = open();
    Value brw = datatest::modelBrowse("OleModelXBrowse");
    call("XBRWSETDATASOURCE", {brw, rs});
    EXPECT_EQ(tell(brw, "nDataType").asInt64(), 4);
    Value cols = tell(brw, "aCols");
    ASSERT_EQ(cols.arr()->size(), 6u);
    EXPECT_EQ(tell(cols.arr()->items[2], "cDataType").str(), "N");
    EXPECT_EQ(tell(cols.arr()->items[3], "cDataType").str(), "D");
    // The browse moves the bound recordset itself, so the name is read from rs.
    EXPECT_TRUE(tell(brw, "Seek", {text("O'B")}).asLogical());
    EXPECT_EQ(nameOf(rs), "O'BRIEN");
    Value age = cols.arr()->items[1];
    EXPECT_EQ(tell(age, "Value").asInt64(), 40);
    tell(age, "PostEdit", {num(41)});
    // No row change happens here, so the block that writes the edit is run by hand.
    rt::runtime().evalBlock(tell(brw, "bOnRowLeave"));
    // A second recordset over the same file shows that 41 was stored, not merely held by rs.
    Value other = open();
    tell(other, "Find", {text("NAME = 'O''BRIEN'")});
    EXPECT_EQ(tell(tell(tell(other, "Fields"), "Item", {text("AGE")}), "Value").asInt64(), 41);
    tell(other, "End");
    tell(rs, "End");
}

}  // namespace recordsetauto_test

// Work areas: opening, aliases, fields of every type, movement, appends, delete and recall.
#include "tests/tables/table_fixture.h"

#include "runtime/ops.h"

using namespace tabletest;
using rt::Value;

namespace {

class WorkAreaTest : public TableTest {};

TEST_F(WorkAreaTest, CreatedTableOpensEmptyAtEndOfFile) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    EXPECT_TRUE(call("USED").asLogical());
    EXPECT_EQ(call("ALIAS").str(), "PEOPLE");
    EXPECT_EQ(call("RDDNAME").str(), "ADSDBFCDX");
    EXPECT_EQ(call("LASTREC").asInt64(), 0);
    EXPECT_TRUE(call("EOF").asLogical());
    EXPECT_TRUE(call("BOF").asLogical());
    EXPECT_EQ(call("RECNO").asInt64(), 1);
    EXPECT_EQ(call("FCOUNT").asInt64(), 10);
}

TEST_F(WorkAreaTest, EveryFieldTypeRoundTrips) {
    createPeople();
    ASSERT_TRUE(use("people.dbf", "PEOPLE"));
    call("DBAPPEND");
    int64_t born = rt::julianFromYMD(1980, 2, 29);
    int64_t stamp = rt::julianFromYMD(2024, 1, 2) * 86400000LL + 3723004;
    call("FIELDPUT", {num(1), text("Ana")});
    call("FIELDPUT", {num(2), num(42)});
    call("FIELDPUT", {num(3), Value::number(1234.5, 2)});
    call("FIELDPUT", {num(4), Value::date(born)});
    call("FIELDPUT", {num(5), yes()});
    call("FIELDPUT", {num(6), text("una nota\r\nlarga")});
    call("FIELDPUT", {num(7), num(-7)});
    call("FIELDPUT", {num(8), Value::number(2.125, 3)});
    call("FIELDPUT", {num(9), Value::number(19.9999, 4)});
    call("FIELDPUT", {num(10), Value::dateTime(stamp)});
    call("DBCOMMIT");
    call("DBCLOSEAREA");

    ASSERT_TRUE(use("people.dbf", "P2"));
    EXPECT_EQ(call("LASTREC").asInt64(), 1);
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "Ana" + std::string(17, ' '));
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 42);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(3)}).asDouble(), 1234.5);
    EXPECT_EQ(call("FIELDGET", {num(4)}).julian(), born);
    EXPECT_TRUE(call("FIELDGET", {num(5)}).asLogical());
    EXPECT_EQ(call("FIELDGET", {num(6)}).str(), "una nota\r\nlarga");
    EXPECT_EQ(call("FIELDGET", {num(7)}).asInt64(), -7);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(8)}).asDouble(), 2.125);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {num(9)}).asDouble(), 19.9999);
    EXPECT_EQ(call("FIELDGET", {num(10)}).millis(), stamp);
}

}  // namespace

// Look-ups in user tables: brackets, exact keys, pairs of values with a filter (a quote in
// the data changes nothing), a missing table reported once per posting.
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;

// One row of the structure DBCREATE takes: name, type, length and decimals.
Value field(const char* name, const char* type, int len, int dec) {
    return Value::array({text(name), text(type), num(len), num(dec)});
}

// Adds two user tables to the posting company. The look-ups name them without prefix or extension:
// "RET" stands for NMVRET.TBL and "SAL" for NMVSAL.TBL.
class UserTableTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // LIMITE is the lower end of each bracket, in rising order.
        call("DBCREATE", {text("EMP1\\NMVRET.TBL"), Value::array({field("LIMITE", "N", 12, 2), field("PORC", "N", 6, 2)})});
        addRows("NMVRET.TBL",
                {{{"LIMITE", num(0)}, {"PORC", num(1)}}, {{"LIMITE", num(1000)}, {"PORC", num(2)}},
                 {{"LIMITE", num(5000)}, {"PORC", num(3)}}},
                {});
        // PEREZ appears twice, so a look-up by name alone can be told from one that also filters
        // by city.
        call("DBCREATE", {text("EMP1\\NMVSAL.TBL"),
                          Value::array({field("NOMBRE", "C", 10, 0), field("CIUDAD", "C", 10, 0), field("VALOR", "N", 10, 2)})});
        addRows("NMVSAL.TBL",
                {{{"NOMBRE", text("O'NEIL")}, {"CIUDAD", text("CALI")}, {"VALOR", num(7)}},
                 {{"NOMBRE", text("PEREZ")}, {"CIUDAD", text("CALI")}, {"VALOR", num(8)}},
                 {{"NOMBRE", text("PEREZ")}, {"CIUDAD", text("BOGOTA")}, {"VALOR", num(9)}}},
                {});
    }
    double look(const char* fn, std::initializer_list<Value> args) { return call(fn, args).asDouble(); }
};

TEST_F(UserTableTest, Brackets) {
    // The row with the highest limit not above the key wins: 4999.99 stays in the 1000 bracket,
    // 5000 enters its own, and -1 lies below them all and gives 0.
    const std::pair<double, double> cases[] = {{4999.99, 2}, {5000, 3}, {-1, 0}, {0, 1}, {90000, 3}};
    for (const auto& [key, porc] : cases)
        EXPECT_DOUBLE_EQ(look("TABLA", {text("RET"), Value::number(key, 2), text("PORC")}), porc) << key;
    EXPECT_DOUBLE_EQ(look("TABLA", {text("NOHAY"), num(1), text("PORC")}), 0);
    // The look-ups must not leave their work area open.
    EXPECT_FALSE(app::aliasInUse("QRET"));
}

TEST_F(UserTableTest, ExactKeysPairsAndFilters) {
    // Two rows match; the first one's value is returned.
    EXPECT_DOUBLE_EQ(look("TABLA1", {text("SAL"), text("PEREZ"), text("VALOR")}), 8);
    EXPECT_DOUBLE_EQ(look("TABLA1", {text("SAL"), text("GOMEZ"), text("VALOR")}), 0);
    EXPECT_DOUBLE_EQ(look("TABLA2", {text("SAL"), text("PEREZ"), text("VALOR"), text("NOMBRE"), text("CIUDAD='BOGOTA'")}), 9);
    // Lower-case keys find upper-case data, and the apostrophe is matched as part of the name.
    Value pairs = Value::array({Value::array({text("o'neil"), text("NOMBRE")}), Value::array({text("cali"), text("CIUDAD")})});
    EXPECT_DOUBLE_EQ(look("TABLA2", {text("SAL"), pairs, text("VALOR")}), 7);
    // Pasted into a quoted condition, this key would make it true for each row; 0 shows that it is
    // compared as plain data.
    Value sneaky = Value::array({Value::array({text("X' .OR. .T. .OR. 'X"), text("NOMBRE")})});
    EXPECT_DOUBLE_EQ(look("TABLA2", {text("SAL"), sneaky, text("VALOR")}), 0);
    EXPECT_TRUE(call("ESTABLA", {text("SAL"), text("O'NEIL")}).asLogical());
    EXPECT_FALSE(call("ESTABLA", {text("NOHAY"), text("X")}).asLogical());
}

TEST_F(UserTableTest, AMissingTableIsReportedOncePerPosting) {
    addEmployee("E01", 1000, 0);
    addEmployee("E02", 2000, 0);
    // Both salaries, 1000 and 2000, fall in the 1000 bracket, so A01 gives 2 for each. A02 meets
    // the missing table once per employee.
    addConcepts({{"A01", "", "TABLA('RET', SUELDO, 'PORC')"}, {"A02", "", "TABLA('FALTA', SUELDO, 'PORC') + 1"}});
    call("PERIODO");
    call("NOM0501");
    EXPECT_EQ(amount("E01", "A01"), 2);
    EXPECT_EQ(amount("E02", "A01"), 2);
    int reports = 0;
    // Adds 1 for each message naming the table; other messages don't count.
    for (const auto& s : port().shown()) reports += s.message.find("FALTA") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace

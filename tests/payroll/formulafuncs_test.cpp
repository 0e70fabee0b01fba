// Formula functions: safe division, status words, amounts in words, the cash breakdown and the
// employee's groups.
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;

TEST_F(PostingTest, PlainFormulaFunctions) {
    // A zero divisor gives 0 instead of an error.
    EXPECT_EQ(call("DIV", {num(10), num(0)}).asDouble(), 0);
    // The third argument is the number of decimals kept: 10 / 3 = 3.333... comes back as 3.33.
    EXPECT_DOUBLE_EQ(call("DIV", {num(10), num(3), num(2)}).asDouble(), 3.33);
    // X comes back as itself with nine blanks after it, so both results are ten characters wide.
    EXPECT_EQ(call("CUAL_COND", {text("X")}).str(), "X         ");
    EXPECT_EQ(call("CUAL_COND", {text("V")}).str(), "Vacaciones");
    // The order matters: ASIGNA sets NUEVA to 5, and the next two checks read it back, first
    // directly and then through the expression text, 5 + 2 = 7.
    EXPECT_TRUE(call("ASIGNA", {text("NUEVA"), num(5)}).asLogical());
    EXPECT_EQ(app::numberVar("NUEVA"), 5);
    EXPECT_DOUBLE_EQ(call("SUMCON", {text("NUEVA + 2")}).asDouble(), 7);
    // The words start with a blank and the cents always take two digits. Zero has no words at all,
    // only the cents, and a negative amount loses its sign.
    const std::pair<double, const char*> words[] = {
        {1234567, " UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE con 00/100"},
        {1000, " UN MIL con 00/100"},
        {0, " con 00/100"},
        {21000, " VENTIUN MIL con 00/100"},
        {100.5, " CIEN con 50/100"},
        {-2000000, " DOS MILLONES con 00/100"},
        {999999999.99, " NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE con 99/100"}};
    for (const auto& [amount, text] : words) EXPECT_EQ(call("MONTOESC", {Value::number(amount, 2)}).str(), text) << amount;
    // One three-character slot per denomination, blank where none is used. The counts rebuild the
    // amount: 1000 + 500 + 2 x 100 + 50 + 20 + 10 + 5 + 1 + 0.20 + 0.10 = 1786.30.
    EXPECT_EQ(call("DISMON2", {Value::number(1786.30, 2), text("XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX")}).str(),
              "  1|  1|  2|  1|  1|  1|  1|   |  1|   |  1|  1");
}

// GRUPO reads the ten group fields of the employee's row: blanks around and case make no
// difference, on either side.
TEST_F(PostingTest, GroupsOfTheCurrentEmployee) {
    standardCompany();
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    const app::Table employees = app::Table::byAlias("NMCTATRA");
    // GRUPO takes no employee argument, so the seek decides whose groups the calls below see.
    ASSERT_TRUE(call("DBSEEK", {text("E01")}).asLogical());
    ASSERT_TRUE(employees.lock());
    employees.put("GRUPO1", text(" ven "));
    employees.put("GRUPO10", text("COOP"));
    employees.unlock();
    // Only the whole name matches, neither a prefix (VE) nor a longer word (VENT). A blank name is
    // no group, although this test fills just two of the ten fields.
    const std::pair<const char*, bool> cases[] = {
        {"VEN", true}, {"ven", true}, {"  Ven ", true}, {"COOP", true}, {"coop ", true},
        {"VENT", false}, {"VE", false}, {"", false}, {"   ", false}, {"SIND", false},
    };
    for (const auto& [group, member] : cases) EXPECT_EQ(call("GRUPO", {text(group)}).asLogical(), member) << '"' << group << '"';
    ASSERT_TRUE(call("DBSEEK", {text("E02")}).asLogical());   // another employee, no groups
    EXPECT_FALSE(call("GRUPO", {text("VEN")}).asLogical());
    EXPECT_FALSE(call("GRUPO", {Value::number(1, 0)}).asLogical());
}

// The fields are found again in another table opened under NMCTATRA: its group fields lie
// elsewhere in its records.
TEST_F(PostingTest, GroupsFollowTheTableOpenUnderTheEmployeesAlias) {
    standardCompany();
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    const app::Table employees = app::Table::byAlias("NMCTATRA");
    ASSERT_TRUE(employees.lock());
    employees.put("GRUPO1", text("AAA"));
    employees.unlock();
    // This call must come before the table is closed: it makes GRUPO find its fields in the first
    // layout, which the second table then contradicts.
    EXPECT_TRUE(call("GRUPO", {text("AAA")}).asLogical());
    app::closeOpenedTable("NMCTATRA");
    auto field = [](const char* name) { return Value::array({text(name), text("C"), num(5), num(0)}); };
    // GRUPO3 lies ahead of GRUPO1 here and the other eight group fields are absent, which must not
    // disturb the search.
    call("DBCREATE", {text("EMP1\\OTHER.DBF"), Value::array({field("CODTRA"), field("GRUPO3"), field("GRUPO1")})});
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\OTHER.DBF", "S", {}));
    const app::Table other = app::Table::byAlias("NMCTATRA");
    // No separate lock is taken: the new record is written straight after the append and then
    // unlocked.
    ASSERT_TRUE(other.append());
    other.put("GRUPO3", text("AAA"));
    other.put("GRUPO1", text("BBB"));
    other.unlock();
    EXPECT_TRUE(call("GRUPO", {text("AAA")}).asLogical());
    EXPECT_TRUE(call("GRUPO", {text("BBB")}).asLogical());
    EXPECT_FALSE(call("GRUPO", {text("CCC")}).asLogical());
}

}  // namespace

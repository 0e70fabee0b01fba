// Formula functions: safe division, status words, amounts in words and the cash breakdown.
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;

TEST_F(PostingTest, PlainFormulaFunctions) {
    EXPECT_EQ(call("DIV", {num(10), num(0)}).asDouble(), 0);
    EXPECT_DOUBLE_EQ(call("DIV", {num(10), num(3), num(2)}).asDouble(), 3.33);
    EXPECT_EQ(call("CUAL_COND", {text("X")}).str(), "X         ");
    EXPECT_EQ(call("CUAL_COND", {text("V")}).str(), "Vacaciones");
    EXPECT_TRUE(call("ASIGNA", {text("NUEVA"), num(5)}).asLogical());
    EXPECT_EQ(app::numberVar("NUEVA"), 5);
    EXPECT_DOUBLE_EQ(call("SUMCON", {text("NUEVA + 2")}).asDouble(), 7);
    const std::pair<double, const char*> words[] = {
        {1234567, " UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE con 00/100"},
        {1000, " UN MIL con 00/100"},
        {0, " con 00/100"},
        {21000, " VENTIUN MIL con 00/100"},
        {100.5, " CIEN con 50/100"},
        {-2000000, " DOS MILLONES con 00/100"},
        {999999999.99, " NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE con 99/100"}};
    for (const auto& [amount, text] : words) EXPECT_EQ(call("MONTOESC", {Value::number(amount, 2)}).str(), text) << amount;
    EXPECT_EQ(call("DISMON2", {Value::number(1786.30, 2), text("XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX|XXX")}).str(),
              "  1|  1|  2|  1|  1|  1|  1|   |  1|   |  1|  1");
}

}  // namespace

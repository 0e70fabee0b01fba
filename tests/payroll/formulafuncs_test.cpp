// Formula functions: history sums over a posted period, safe division, status words, amounts
// in words and the cash breakdown.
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
    EXPECT_EQ(app::payroll::numberVar("NUEVA"), 5);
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

TEST_F(PostingTest, HistorySumsOverPostedPeriods) {
    standardCompany();
    call("PERIODO");
    call("NOM0501");   // 1-15 January
    call("NOM0501");   // 16-31 January
    ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S",
                               {"EMP1\\NMHITRX1.CDX", "EMP1\\NMHITRX2.CDX", "EMP1\\NMHITRX3.CDX", "EMP1\\NMHITRX4.CDX"}));
    ASSERT_TRUE(app::openTable("NMFECNOM", "EMP1\\NMFECNOM.DBF", "S", {"EMP1\\NMFENOX1.CDX"}));
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    ASSERT_TRUE(call("DBSEEK", {text("E01")}).asLogical());
    Value jan1 = dateOf(2024, 1, 1), jan15 = dateOf(2024, 1, 15), jan20 = dateOf(2024, 1, 20), jan31 = dateOf(2024, 1, 31);
    EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A01"), jan1, jan31}).asDouble(), 3000);
    EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A01"), jan1, jan20}).asDouble(), 1500);   // the second period ends after
    EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A02"), jan1, jan31}).asDouble(), 0);
    EXPECT_DOUBLE_EQ(call("SUMACUM_E", {text("A01 + D01"), jan1, jan31}).asDouble(), 3000 - 120);
    EXPECT_DOUBLE_EQ(call("ACUMULAM", {text("A01"), num(1)}).asDouble(), 3000);
    EXPECT_DOUBLE_EQ(call("TOTAL", {jan1, jan15}).asDouble(), 1500 + 50 + 1 - 60 - 50);
    app::setPublic("DFECINIPER", dateOf(2024, 1, 16));
    app::setPublic("G_FECHA", text("31-01-2024"));
    EXPECT_DOUBLE_EQ(call("SUMPREVPER", {text("A01")}).asDouble(), 1500);
    EXPECT_EQ(call("SELECT").asInt64(), call("SELECT", {text("NMCTATRA")}).asInt64());
    EXPECT_EQ(call("CONTAR", {text("SUELDO > 1000")}).asInt64(), 3);
    EXPECT_DOUBLE_EQ(call("SUMAR", {text("SUELDO"), text("SUELDO < 2000")}).asDouble(), 2400);
    EXPECT_EQ(app::payroll::upperTrimmed(call("FIELDGET", {num(1)}).str()), "E01");
}

}  // namespace

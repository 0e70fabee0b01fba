// Withholding tax: the bracket of a base in tax units, the month's base of the formula
// variant (integral share, pension and solidarity shares, the exempt quarter capped at 240
// units), the fixed percentage, and a missing bracket table reported once per posting.
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::numberVar;

// One column as DBCREATE expects it: name, type, length and decimals, in that order.
Value withholdingField(const char* name, const char* type, int len, int dec) {
    return Value::array({text(name), text(type), num(len), num(dec)});
}
Value money(double d) { return Value::number(d, 2); }

class WithholdingTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        call("DBCREATE", {text("EMP1\\NMVRETFT.TBL"),
                          Value::array({withholdingField("BASICO", "N", 12, 2), withholdingField("PORCENTAJE", "N", 8, 4), withholdingField("VALOR", "N", 12, 2)})});
        // BASICO is where a bracket starts, in tax units; PORCENTAJE applies to the units above it
        // and VALOR is added, also in units. At 40,000 a unit, 5,000,000 is 125 units: 30 × 0.19 =
        // 5.7 units, or 228,000.
        addRows("NMVRETFT.TBL",
                {{{"BASICO", money(0)}, {"PORCENTAJE", money(0)}, {"VALOR", money(0)}},
                 {{"BASICO", money(95)}, {"PORCENTAJE", Value::number(0.19, 4)}, {"VALOR", money(0)}},
                 {{"BASICO", money(150)}, {"PORCENTAJE", Value::number(0.28, 4)}, {"VALOR", money(10)}}},
                {});
        app::setPublic("VALOR_UVT", money(40000));
        addEmployee("E01", 3000, 0);
        addEmployee("E02", 900, 0);
    }
    // No seek is made: the fields go to the first record, which is E01's. The table is opened for
    // exclusive use, so this must come before openForFirst.
    void setEmployee(std::initializer_list<std::pair<const char*, Value>> fields) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("SET"), Value::logical(false)});
        for (const auto& [name, value] : fields) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCOMMIT");
        call("DBCLOSEAREA");
    }
    // NMCTATRA is opened last so that it is the selected area, and DBGOTOP then leaves the
    // formulas on E01.
    void openForFirst() {
        ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S",
                                   {"EMP1\\NMHITRX1.CDX", "EMP1\\NMHITRX2.CDX", "EMP1\\NMHITRX3.CDX", "EMP1\\NMHITRX4.CDX"}));
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
        call("DBGOTOP");
    }
    double tax(double base) { return call("RETFTE4LIQ1", {money(base)}).asDouble(); }
};

TEST_F(WithholdingTest, TaxOfABaseByItsBracket) {
    // The fourth base comes to 10.07 units, which is 402,800 before rounding to 403,000.
    const struct { double base, tax; } cases[] = {
        {3000000, 0},        // 75 units: the first bracket
        {3800000, 0},        // 95 units: the bracket that starts there
        {5000000, 228000},   // (125 - 95) × 0.19 units
        {6010000, 403000},   // ((150.25 - 150) × 0.28 + 10) units, to thousands
        {-100, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(tax(c.base), c.tax) << c.base;
    app::setPublic("CAMPOCLA", text("x"));   // the key named BASICO gives the same brackets
    EXPECT_DOUBLE_EQ(tax(5000000), 228000);
    app::setPublic("VALOR_UVT", money(0));   // no unit to convert with: no division, no tax
    EXPECT_DOUBLE_EQ(tax(5000000), 0);
}

TEST_F(WithholdingTest, MonthBaseAndItsShares) {
    // FACTPRST 30 leaves 70 % of the integral pay in the base, MONTO adds 200,000, and DED4RTFTE
    // takes off the last 100, from 6,400,000 to 6,399,900.
    setEmployee({{"SALINTG", text("S")}, {"FACTPRST", money(30)}, {"MONTO", money(200000)}, {"DED4RTFTE", money(100)}});
    addRows("NMHISTRA.DBF",
            {{{"CODTRA", text("E01")}, {"CODCON", text("HB0")}, {"DESDE", dateOf(2024, 1, 1)}, {"HASTA", dateOf(2024, 1, 15)},
              {"IMPORTE", money(10000000)}},
             {{"CODTRA", text("E01")}, {"CODCON", text("H01")}, {"DESDE", dateOf(2024, 1, 1)}, {"HASTA", dateOf(2024, 1, 15)},
              {"IMPORTE", money(500000)}}},
            {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    app::setPublic("APTRPNS", Value::number(0.04, 4));
    app::setPublic("APTRFDO", Value::number(0.01, 4));
    app::setPublic("S_MINIMO", money(500));   // the salary is above four minimums: the fund's share too
    // A small unit makes the cap decide: 240 × 5,000 = 1,200,000, against a quarter of 7,600,000,
    // which is 1,900,000. With the 40,000 of SetUp the quarter would stay under the cap.
    app::setPublic("VALOR_UVT", money(5000));
    openForFirst();
    call("RETFTE4LIQ2", {money(300000)});
    // 300,000 + 7,000,000 (integral: 70 %) + 500,000 + 200,000
    EXPECT_DOUBLE_EQ(numberVar("TOTDVGDO"), 8000000);
    EXPECT_DOUBLE_EQ(numberVar("NORENTA"), 320000 + 80000);
    EXPECT_DOUBLE_EQ(numberVar("SUBTOT1"), 7600000);
    EXPECT_DOUBLE_EQ(numberVar("SUBTOT2"), 7600000 - 1200000);   // a quarter is above 240 units
    EXPECT_DOUBLE_EQ(numberVar("BASERETFTE"), 6399900);
    Value bracket = app::var("ARETFTE");
    ASSERT_TRUE(bracket.isArray());
    EXPECT_DOUBLE_EQ(call("ATAIL", {bracket}).asDouble(), 10);   // 1,279.98 units: the last bracket
}

TEST_F(WithholdingTest, FixedPercentageToThousands) {
    // TIPORETFT "2" selects the employee's own percentage, FFIJRETFT, in place of the brackets: 4
    // % of 12,345,678 is 493,827.12, rounded to 494,000. A unit of zero brings the cap of 240
    // units to zero, so nothing is exempt.
    setEmployee({{"TIPORETFT", text("2")}, {"FFIJRETFT", money(4)}});
    app::setPublic("VALOR_UVT", money(0));   // no exemption
    app::setPublic("APTRPNS", money(0));
    app::setPublic("APTRFDO", money(0));
    openForFirst();
    EXPECT_DOUBLE_EQ(call("RETFTE4LIQ2", {money(12345678)}).asDouble(), 494000);
}

TEST_F(WithholdingTest, AMissingTableIsReportedOncePerPosting) {
    call("FERASE", {text("EMP1\\NMVRETFT.TBL")});
    // The formula runs for both employees, so the missing table is met twice in one posting. Both
    // still get an amount, and only one message may name the table.
    addConcepts({{"D08", "", "RETFTE4LIQ1(SUELDO * 2000) + 1"}});
    call("PERIODO");
    call("NOM0501");
    EXPECT_EQ(amount("E01", "D08"), -1);
    EXPECT_EQ(amount("E02", "D08"), -1);
    int reports = 0;
    for (const auto& s : port().shown())
        if (s.message.find("RETFT") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

}  // namespace

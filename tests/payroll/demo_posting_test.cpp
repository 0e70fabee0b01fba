// The demo company's payroll data: every stored text passes the checker, a posting of fifty
// employees writes what the formulas say for two employees worked out by hand, and its
// reversal gives every table back as it was.
#include <cmath>
#include <map>

#include "app/demo/demo.h"
#include "app/payroll/checker.h"
#include "app/payroll/concepts.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/symbols.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;

class DemoPosting : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        const app::tables::TableDef* loans = app::tables::findTable("NMPRESTM.DBF");
        ASSERT_NE(loans, nullptr);
        call("DBCREATE", {text("EMP1\\NMPRESTM.DBF"), app::tables::structureOf(*loans)});
        indexTable(*loans);
        std::string error;
        ASSERT_TRUE(app::demo::addPayrollData("EMP1\\", 50, error)) << error;
        year_ = static_cast<int>(call("YEAR", {call("DATE")}).asInt64());
        app::setPublic("G_FECHA", text("15-01-" + std::to_string(year_)));
        app::setPublic("G_FECHA_INI", dateOf(year_, 1, 1));
        call("PUTINIFIN");
        call("INICONST");
        call("PERIODO");
    }
    struct Balances {
        std::vector<std::string> loans, constants;
        bool operator==(const Balances&) const = default;
    };
    Balances balances() { return {rowsOf("NMPRESTM.DBF"), rowsOf("NMCONSTA.DBF")}; }
    int year_ = 0;
};

TEST_F(DemoPosting, EveryConditionAndFormulaPassesTheChecker) {
    ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    app::Table concepts = app::Table::byAlias("NMCONCEP");
    int count = 0;
    std::set<char> kinds;
    for (concepts.goTop(); !concepts.eof(); concepts.skip()) {
        std::string code = concepts.text("CODCON");
        int64_t rec = concepts.recNo();
        auto cond = app::payroll::checkConceptText(concepts.text("COND"), 'L', code);
        concepts.goTo(rec);
        auto formula = app::payroll::checkConceptText(concepts.text("FORMULA"), 'N', code);
        concepts.goTo(rec);
        EXPECT_EQ(cond.refusal, "") << code << " condition";
        EXPECT_EQ(formula.refusal, "") << code << " formula";
        kinds.insert(code[0]);
        ++count;
    }
    EXPECT_GE(count, 55);
    EXPECT_EQ(kinds, (std::set<char>{'A', 'D', 'H', 'P'}));
}

TEST_F(DemoPosting, PostsWhatTheFormulasSayAndTheReversalUndoesIt) {
    State before = state();
    Balances balancesBefore = balances();
    call("NOM0501");
    for (const auto& s : port().shown()) EXPECT_NE(s.kind, "alert") << s.message;
    EXPECT_EQ(rowsOf("NMFECNOM.DBF").size(), 1u);
    size_t rows = rowsOf("NMHISTRA.DBF").size();
    EXPECT_GT(rows, 50u * 12);

    // Worked out by hand from the formulas. E000002: salary 1,437,500, hired in 2016 (more
    // than five years: A05), lives away (A02), below three minimum salaries (A21, D11), no
    // variations, loan or advance; 15 days. P04 = A01 + A05 = 733,125 is the contribution
    // base; P06 = (P04 + A21 + D01 + D02) * 2 * 0.75 / UVT = 22.35, below the 95 units of
    // withholding (no D04).
    const std::vector<std::pair<const char*, double>> e2{
        {"A01", 718750},  {"A02", 100000}, {"A05", 14375},  {"A21", 67500},   {"D01", -29325},  {"D02", -29325},
        {"D11", -20250},  {"D14", -2156},  {"H01", 819569}, {"H02", 900625},  {"H04", 87975},   {"H05", 3827},
        {"H06", 29325},   {"H09", 69399},  {"H10", 15},     {"H11", 8328},    {"H12", 69399},   {"H13", 30571},
        {"H17", 121127},  {"H18", 1199449}};
    size_t e2Rows = 0;
    for (const std::string& row : rowsOf("NMHISTRA.DBF")) e2Rows += row.rfind("E000002", 0) == 0;
    EXPECT_EQ(e2Rows, e2.size());
    for (const auto& [code, value] : e2) EXPECT_EQ(amount("E000002", code), value) << code;
    // E000001: salary 3,987,000 (above two minimum salaries: no A02), commissions of 400,000
    // from the variations (A14), so P04 = 1,993,500 + 39,870 + 400,000 = 2,433,370.
    const std::vector<std::pair<const char*, double>> e1{
        {"A01", 1993500}, {"A05", 39870}, {"A14", 400000}, {"D01", -97335}, {"D02", -97335}, {"H01", 2279969}};
    for (const auto& [code, value] : e1) EXPECT_EQ(amount("E000001", code), value) << code;
    for (const char* absent : {"A02", "D04", "P01", "A10"}) EXPECT_FALSE(amount("E000001", absent)) << absent;

    // The net (H01) is the sum of the employee's earnings and deductions of the period.
    double net = 0;
    for (const char* c : {"A01", "A02", "A05", "A06", "A07", "A08", "A09", "A10", "A11", "A12", "A13", "A14",
                          "A15", "A16", "A17", "A21", "A24", "A25", "A27", "A28", "D01", "D02", "D03", "D04",
                          "D05", "D06", "D07", "D08", "D09", "D10", "D11", "D12", "D13", "D14", "D15", "D16", "D17"})
        net += amount("E000005", c).value_or(0);
    EXPECT_EQ(amount("E000005", "H01"), net);
    // E000005 has an advance balance (PRESTAMO): 5 % of the salary is deducted from it and
    // the balance left is reported by H15.
    double salary = 0, advance = 0;
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("E"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (rt::upperName(call("FIELDGET", {num(1)}).str()) == "E000005") {
            salary = call("FIELDGET", {call("FIELDPOS", {text("SUELDO")})}).asDouble();
            advance = call("FIELDGET", {call("FIELDPOS", {text("PRESTAMO")})}).asDouble();
        }
    call("DBCLOSEAREA");
    double instalment = std::round(salary * 0.05);
    EXPECT_EQ(amount("E000005", "D05"), -instalment);
    EXPECT_EQ(amount("E000005", "H15"), advance);
    EXPECT_GT(advance, 0);

    // Overtime is paid at the hourly rate P03 = DIV(SUELDO, HORAS_MES, 2), kept to cents.
    std::map<std::string, double> salaries;
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("E"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        salaries[rt::upperName(call("FIELDGET", {num(1)}).str())] =
            call("FIELDGET", {call("FIELDPOS", {text("SUELDO")})}).asDouble();
    call("DBCLOSEAREA");
    const std::map<std::string, double> overtimeFactors{{"A10", 1.25}, {"A11", 1.75}, {"A12", 0.35}, {"A13", 1.75}};
    int overtimeRows = 0;
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMHISTRA.DBF"), text("H"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        auto factor = overtimeFactors.find(rt::upperName(call("FIELDGET", {num(2)}).str()));
        if (factor == overtimeFactors.end()) continue;
        std::string employee = rt::upperName(call("FIELDGET", {num(1)}).str());
        double hourly = app::payroll::roundTo(salaries[employee] / 240, 2);
        double hours = call("FIELDGET", {call("FIELDPOS", {text("VARIAC_1")})}).asDouble();
        EXPECT_EQ(call("FIELDGET", {num(5)}).asDouble(), app::payroll::roundTo(hours * hourly * factor->second, 0))
            << employee << " " << factor->first;
        ++overtimeRows;
    }
    call("DBCLOSEAREA");
    EXPECT_GT(overtimeRows, 0);

    call("NOM0502");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(balances(), balancesBefore);
    EXPECT_EQ(app::textVar("G_FECHA"), "15-01-" + std::to_string(year_));
}

}  // namespace

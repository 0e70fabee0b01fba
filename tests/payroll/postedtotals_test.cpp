// TOTAL inside a posting: the net of the period being written, whether the posting answers it
// from the rows it wrote or walks the history (an earlier range, a row already dated in the
// period, a reversed period's deleted rows).
#include "tests/payroll/posting_fixture.h"

#include "app/payroll/postedtotals.h"

namespace {

using namespace paytest;

class PostedTotal : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        standardCompany();
        addConcepts({{"H02", "", "TOTAL(DFECINIPER, DFECFINPER-1)"},            // ends inside the period: 0
                     {"H03", "", "TOTAL(DFECINIPER-15, DFECFINPER)"},           // from the period before
                     {"H04", "", "TOTAL(DFECINIPER, DFECFINPER) - CON_H01"}});  // the net again, after H rows
        // H01 is the net by the walk's rule rather than a sum of CON_ values.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCONCEP.DBF"), text("C"), Value::logical(false)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {num(1)}).str()) == "H01")
                call("FIELDPUT", {call("FIELDPOS", {text("FORMULA")}), text("TOTAL(DFECINIPER, DFECFINPER)")});
        call("DBCLOSEAREA");
        call("PERIODO");
    }
    // The employee's A and D rows of the period starting on `from`.
    double net(const std::string& employee, const std::string& from) {
        double sum = 0;
        for (const std::string& row : rowsOf("NMHISTRA.DBF")) {
            std::vector<std::string> f;
            for (size_t at = 0, bar; (bar = row.find('|', at)) != std::string::npos; at = bar + 1) f.push_back(row.substr(at, bar - at));
            if (rt::upperName(f[0]) == employee && (f[1][0] == 'A' || f[1][0] == 'D') && f[2] == from) sum += std::stod(f[4]);
        }
        return sum;
    }
};

TEST_F(PostedTotal, IsTheNetOfTheEmployeesRowsOfThePeriod) {
    call("NOM0501");
    EXPECT_EQ(amount("E01", "H01"), 1441);   // 1500 + 50 + 1 - 60 - 50, as worked by hand (A04 is an earning)
    EXPECT_EQ(amount("E02", "H01"), net("E02", "01-01-2024"));
    EXPECT_EQ(amount("E03", "H01"), net("E03", "01-01-2024"));
    EXPECT_FALSE(amount("E01", "H02"));        // a range ending inside the period counts nothing
    EXPECT_EQ(amount("E01", "H03"), 1441);     // nothing before: the period's own rows
    EXPECT_FALSE(amount("E01", "H04"));
    call("NOM0501");                           // a second period: H03 starts in the first
    EXPECT_EQ(net("E01", "16-01-2024"), 1391);   // no overtime this time
    EXPECT_EQ(amount("E01", "H01"), 1391);
    EXPECT_EQ(amount("E01", "H03"), 1441);     // the first period's net: the walk stops at its H rows
    EXPECT_EQ(amount("E03", "H01"), net("E03", "16-01-2024"));
}

TEST_F(PostedTotal, CountsARowAlreadyDatedInThePeriod) {
    addRows("NMHISTRA.DBF",
            {{{"CODTRA", text("E01")}, {"CODCON", text("A09")}, {"DESDE", dateOf(2024, 1, 1)}, {"HASTA", dateOf(2024, 1, 15)},
              {"IMPORTE", Value::number(100, 2)}}},
            {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    call("NOM0501");
    EXPECT_EQ(amount("E01", "H01"), 1541);
    EXPECT_EQ(amount("E02", "H01"), net("E02", "01-01-2024"));
}

TEST_F(PostedTotal, IsTheSameAfterAReversalLeftDeletedRowsInThePeriod) {
    call("NOM0501");
    State first = state();
    call("NOM0502");
    call("NOM0501");
    EXPECT_EQ(state(), first);
    EXPECT_EQ(amount("E01", "H01"), 1441);
}

// The one rule both answers follow, the kept sum and the walk.
TEST(TotalRule, AddsEarningsAndDeductionsAndEndsAtTheFirstCodeFromH) {
    using app::payroll::TotalStep;
    struct Case {
        const char* code;
        TotalStep step;
    } cases[] = {
        {"A01", TotalStep::Add}, {"D10", TotalStep::Add},  {"B01", TotalStep::Pass}, {"G99", TotalStep::Pass},
        {"", TotalStep::Pass},   {"H", TotalStep::Stop},   {"H01", TotalStep::Stop}, {"P03", TotalStep::Stop},
        // as stored: blanks around and lower case read as the walk reads them
        {"a01", TotalStep::Add}, {" D10 ", TotalStep::Add}, {"   ", TotalStep::Pass}, {"g99", TotalStep::Pass},
        {"h01", TotalStep::Stop}, {" H", TotalStep::Stop},  {"\xD1", TotalStep::Stop},
    };
    for (const Case& c : cases) EXPECT_EQ(app::payroll::totalStep(c.code), c.step) << c.code;
}

}  // namespace

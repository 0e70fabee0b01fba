// The formula checker: prompts, types, run-time errors caught, lower-case references and
// cycles between concepts refused.
#include "app/payroll/checker.h"
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::payroll::checkConceptText;
using app::payroll::kBadExpression;
using app::payroll::kBadType;

// Runs formulas through checkConceptText against three stored concepts in which A12 uses A10 and
// A10 uses A11. An empty refusal means the formula was accepted; otherwise its first line is a
// fixed message and later lines may give details, which is why firstLine cuts the text. The tables
// are opened in SetUp so that references to concepts and to the employee's pay can be tried.
// PAR_EXP gives the same verdict as a logical value and shows the refusal on the port.
class CheckerTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addEmployee("E01", 1000, 0);
        addConcepts({{"A10", "", "CON_A11 + 1"}, {"A11", "", "SUELDO"}, {"A12", "", "CON_A10 * 2"}});
        ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    }
    static std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }
};

TEST_F(CheckerTest, PromptsBecomeVariables) {
    auto c = checkConceptText("{Horas} * SUELDO / 240 + {Horas} * 0", 'N');
    EXPECT_EQ(c.refusal, "");
    // The repeated prompt shares one variable, so Horas is listed once.
    EXPECT_EQ(c.converted, "VAR1 * SUELDO / 240 + VAR1 * 0");
    EXPECT_EQ(c.prompts, std::vector<std::string>{"Horas"});
    EXPECT_EQ(checkConceptText("{a}+{b}+{c}+{d}+{e}+{f}", 'N').refusal, kBadExpression);
    EXPECT_EQ(checkConceptText("{Horas * 2", 'N').refusal, kBadExpression);
}

TEST_F(CheckerTest, KindsAndErrors) {
    // An empty text passes as a condition ('L') but not as an amount ('N'). A formula that works
    // but yields the other kind gets kBadType.
    const struct { const char* text; char kind; std::string refusal; } cases[] = {
        {"", 'L', ""},
        {"", 'N', kBadExpression},
        {"SUELDO > 100", 'L', ""},
        {"SUELDO * 2", 'L', kBadType},
        {"SUELDO > 100", 'N', kBadType},
        {"SUELDO +* 2", 'N', kBadExpression},
        {"NOEXISTE * 2", 'N', kBadExpression},
        {"CON_A11 / 0 + NOHAYFUNCION(1)", 'N', kBadExpression},   // the trial's error is caught
        {"CON_A11 * 2", 'N', ""},
        {"CON_A11 > 2", 'N', kBadType},
    };
    for (const auto& c : cases) EXPECT_EQ(firstLine(checkConceptText(c.text, c.kind).refusal), c.refusal) << c.text;
    // A formula that fails in its trial must come back as a refusal and never as an error box.
    for (const auto& s : port().shown()) EXPECT_NE(s.kind, "error") << s.message;
}

TEST_F(CheckerTest, ReferencesThatTheEvaluatorCannotServe) {
    EXPECT_EQ(firstLine(checkConceptText("con_A11 * 2", 'N').refusal), kBadExpression);
    // The third argument is the concept being edited. The text under test takes the place of its
    // stored formula, SUELDO, which by itself closes no cycle.
    auto cycle = checkConceptText("CON_A12 + 1", 'N', "A11");   // A11 -> A12 -> A10 -> A11
    EXPECT_EQ(firstLine(cycle.refusal), kBadExpression);
    EXPECT_NE(cycle.refusal.find("A11 > A12 > A10 > A11"), std::string::npos);
    EXPECT_EQ(firstLine(checkConceptText("CON_A11 + 1", 'N', "A11").refusal), kBadExpression);
    // Neither A10 nor A11 leads to A13, so the same kind of reference is accepted here.
    EXPECT_EQ(checkConceptText("CON_A10 + 1", 'N', "A13").refusal, "");
    EXPECT_TRUE(call("PAR_EXP", {text("{Dias} * 2"), text("N")}).asLogical());
    EXPECT_FALSE(call("PAR_EXP", {text("CON_A12"), text("N"), text("A11")}).asLogical());
    EXPECT_EQ(port().last().message.substr(0, port().last().message.find('\n')), kBadExpression);
}

}  // namespace

// Concept evaluation: sign, rounding, the non-zero test, PCONCEP and its variants,
// references computed once, the sum of listed concepts and the constants.
#include <functional>

#include "app/payroll/concepts.h"
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::textVar;

class ConceptTest : public PostingTest {
protected:
    // The concepts, employees and variations open, employee `code` current.
    void openFor(const std::string& code) {
        ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMTRATRA", "EMP1\\NMTRATRA.DBF", "S", {"EMP1\\NMTRTRX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
        ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical());
        app::setPublic("LISTA_CON", text(" "));
    }
    double pconcep(const char* fn, const char* code) { return call(fn, {text(code)}).asDouble(); }
};

TEST_F(ConceptTest, SignRoundingAndNonZero) {
    EXPECT_EQ(call("SIGCON", {text("D01")}).asInt64(), -1);
    EXPECT_EQ(call("SIGCON", {text("A01")}).asInt64(), 1);
    EXPECT_EQ(call("SIGCON", {text("H10")}).asInt64(), 1);
    EXPECT_EQ(call("SIGCON", {text("d07")}).asInt64(), -1);   // a deduction in any case
    EXPECT_EQ(call("SIGCON", {text("")}).asInt64(), 1);
    const struct { bool rounding; double in, out; } cases[] = {
        {true, 250.4, 250}, {true, 250.5, 251}, {true, -250.5, -251}, {false, 250.456, 250.46}, {false, -0.005, -0.01},
        {false, 12345678.90499997, 12345678.91}};   // rounds as written, as ROUND does
    for (const auto& c : cases) {
        app::setPublic("G_REDONDEO", Value::logical(c.rounding));
        EXPECT_DOUBLE_EQ(call("REDONDEA", {Value::number(c.in, 3)}).asDouble(), c.out) << c.in;
    }
    EXPECT_FALSE(call("DIFCERO", {Value::number(0.004, 3)}).asLogical());
    EXPECT_TRUE(call("DIFCERO", {Value::number(0.005, 3)}).asLogical());
    EXPECT_TRUE(call("DIFCERO", {Value::number(-0.01, 2)}).asLogical());
}

TEST_F(ConceptTest, DeductionRoundsAfterTheSign) {
    addEmployee("E01", 1000, 0);
    addConcepts({{"D05", "", "250.4"}, {"P03", "", "10.26"}, {"A07", "", "0.004"}});
    openFor("E01");
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "D05"), -250);
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "P03"), 10.26);   // kept to cents with rounding on
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP2", "P03"), 10);
    app::setPublic("G_REDONDEO", Value::logical(false));
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "D05"), -250.4);
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "ZZZ"), 0);       // unknown code
}

TEST_F(ConceptTest, ConditionHireDateAndVariations) {
    addEmployee("E01", 1000, 0);
    addEmployee("E09", 1000, 0, dateOf(2024, 2, 1));
    addConcepts({{"A01", "SUELDO>5000", "1"}, {"A02", "SUELDO>5000", "2"}, {"A03", "", "VAR1+VAR2", "V"}, {"A05", "", ""}});
    addVariation("E01", "A03", dateOf(2024, 1, 15), 7);
    openFor("E01");
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A01"), 0);    // the condition decides
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP2", "A02"), 2);   // evaluated, not deciding
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A03"), 7);
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A05"), 0);    // empty formula
    app::setPublic("G_FECHA", text("31-01-2024"));     // no variation on that cut date
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A03"), 0);
    call("DBSEEK", {text("E09")});
    app::setPublic("G_FECHA", text("15-01-2024"));
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP2", "A02"), 2);
    app::setPublic("LISTA_CON", text(" "));
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A03"), 0);    // hired after the payroll date
}

// The hire date is the employee's as the record stands at each concept: written in place
// between two concepts, another employee sought, or the payroll date moved.
TEST_F(ConceptTest, TheHireDateIsReadAsTheRecordStandsAtEachConcept) {
    addEmployee("E01", 1000, 0);
    addEmployee("E09", 1000, 0, dateOf(2024, 2, 1));
    addConcepts({{"A05", "", "5"}});
    openFor("E09");
    app::setPublic("G_FECHA", text("15-01-2024"));
    ASSERT_TRUE(call("RLOCK").asLogical());
    const Value hiredPos = call("FIELDPOS", {text("FECHA_ING")});
    const struct { std::function<void()> change; double value; const char* what; } steps[] = {
        {[] {}, 0, "hired after the payroll date"},
        {[&] { call("FIELDPUT", {hiredPos, dateOf(2024, 1, 10)}); }, 5, "hire date written earlier"},
        {[&] { call("FIELDPUT", {hiredPos, dateOf(2024, 3, 1)}); }, 0, "hire date written later"},
        {[] { call("DBSEEK", {text("E01")}); }, 5, "another employee"},
        {[] { call("DBSEEK", {text("E09")}); }, 0, "back to the first, as written"},
        {[] { app::setPublic("G_FECHA", text("31-03-2024")); }, 5, "payroll date moved past the hire date"},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A05"), step.value) << step.what;
    }
}

TEST_F(ConceptTest, ASettlementTakesTheStatusClauseOutHoweverItsEqualSignIsWritten) {
    addEmployee("E01", 1000, 0);
    addConcepts({{"A17", "COND_EMP=='V' .OR. VAR1>0", "IIF(COND_EMP=='V', 3, 4)"},
                 {"A18", "COND_EMP='V' .OR. VAR1>0", "IIF(COND_EMP = 'V', 3, 4)"}});
    openFor("E01");
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP3", "A17"), 3);
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP3", "A18"), 3);
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A17"), 0);   // outside a settlement the clause stands
}

TEST_F(ConceptTest, AReferenceIsComputedOnce) {
    addEmployee("E01", 1000, 0);
    addConcepts({{"A05", "", "(NVECES := NVECES + 1) * 10"}, {"A06", "", "CON_A05 + CON_A05"}, {"A07", "", "con_a05 * 2"}});
    app::setPublic("NVECES", num(0));
    openFor("E01");
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A06"), 20);
    EXPECT_EQ(app::numberVar("NVECES"), 1);
    EXPECT_NE(textVar("LISTA_CON").find("CON_A05"), std::string::npos);
    // A lower-case name is not pre-evaluated: it reads the published value.
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A07"), 20);
    EXPECT_EQ(app::numberVar("NVECES"), 1);
}

TEST_F(ConceptTest, ACycleComputesEachNameOnce) {
    addEmployee("E01", 1000, 0);
    addConcepts({{"A10", "", "CON_A11 + 1"}, {"A11", "", "CON_A10 + 1"}});
    openFor("E01");
    // A10 -> A11 -> A10 again, whose mention of A11 reads 0: 1, then A11 = 2, then A10 = 3.
    EXPECT_DOUBLE_EQ(pconcep("PCONCEP", "A10"), 3);
}

TEST_F(ConceptTest, SumOfListedConcepts) {
    addEmployee("E01", 1000, 0);
    addConcepts({{"A00", "", "CON_A16 * 0"}, {"A15", "", "100"}, {"A16", "", "20"}, {"A17", "", "3"}});
    openFor("E01");
    const struct { const char* list; double sum; } cases[] = {
        {"A15+A16", 100}, {"A15 + A16", 100}, {" A15+A17 ", 103}, {"A17+A15+A17", 103}, {"", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(call("SUMLOSCONCACT", {text(c.list)}).asDouble(), c.sum) << c.list;
    EXPECT_DOUBLE_EQ(app::numberVar("A17"), 3);   // published by its bare code
    for (const char* bad : {"A1", "A150", "1AB", "A-1"}) EXPECT_FALSE(app::payroll::isConceptCode(bad)) << bad;
    EXPECT_TRUE(app::payroll::isConceptCode("H10"));
}

TEST_F(ConceptTest, ConstantsOfEveryType) {
    addRows("NMCONSTA.DBF",
            {{{"CONST", text("S_MINIMO")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1300000")}},
             {{"CONST", text("EMPRESA")}, {"TIPO", text("C")}, {"VAL_CHAR", text("Acme  ")}},
             {{"CONST", text("F_CIERRE")}, {"TIPO", text("F")}, {"VAL_CHAR", text("15-01-2013")}},
             {{"CONST", text("D_CIERRE")}, {"TIPO", text("D")}, {"VAL_CHAR", text("16-01-2013")}}},
            {"NMCOSTX1.CDX"});
    EXPECT_EQ(call("INICONST").asInt64(), 0);
    EXPECT_DOUBLE_EQ(app::numberVar("S_MINIMO"), 1300000);
    EXPECT_EQ(textVar("EMPRESA"), "Acme");
    EXPECT_EQ(app::payroll::dateVar("F_CIERRE"), rt::julianFromYMD(2013, 1, 15));
    EXPECT_EQ(app::payroll::dateVar("D_CIERRE"), rt::julianFromYMD(2013, 1, 16));
    EXPECT_FALSE(app::aliasInUse("nmConsta"));
}

// LISTA_CON is asked as a text is searched, whatever happened to it between two questions:
// grown by the evaluators, grown by a name cut across the old end, replaced, emptied.
TEST(ListedNamesTest, AnswersAsASearchOfTheTextWould) {
    app::payroll::ListedNames listed;
    const struct {
        const char* list;
        const char* name;
    } steps[] = {
        {" ", "CON_A01"},
        {" CON_A01", "CON_A01"},
        {" CON_A01", "CON_A0"},
        {" CON_A01 CON_P0", "CON_P03"},          // a name begun at the end
        {" CON_A01 CON_P03", "CON_P03"},         // completed by the next part
        {" CON_A01 CON_P03 CON_D02", "CON_D02"},
        {" CON_A01 CON_P03 CON_D02", "CON_A02"},
        {" CON_D02", "CON_A01"},                  // replaced by a shorter text
        {" CON_A01 CON_D02", "CON_A01"},          // replaced by another of the same start
        {"", "CON_D02"},
        {"XCON_H10Y", "CON_H10"},                 // anywhere, not only after a blank
        {"A01 D02", "A01"},                       // bare codes, as SUMLOSCONCACT lists them
        {"con_a01", "CON_A01"},                   // the search tells case apart
        {" CO", "CON_A01"},                       // a prefix cut short
        {" CON_A01", "CON_A01"},                  // ... and completed
        {"CCON_A01", "CON_A01"},                  // a name right after a letter of its prefix
        {"CON_CON_A01", "CON_A01"},               // a prefix inside a name
        {"CON_CON_A01", "CON_CON"},
    };
    for (const auto& s : steps)
        EXPECT_EQ(listed.contains(s.list, s.name), std::string(s.list).find(s.name) != std::string::npos)
            << "\"" << s.list << "\" " << s.name;
}

// A list far longer than an employee's usual one, grown a name at a time: every name is found
// and no other.
TEST(ListedNamesTest, ManyNamesAreAllFound) {
    app::payroll::ListedNames listed;
    std::string list = " ";
    auto nameOf = [](int i) { return "CON_" + std::string(1, static_cast<char>('A' + i / 100)) + std::to_string(100 + i % 100).substr(1); };
    for (int i = 0; i < 300; ++i) {
        ASSERT_FALSE(listed.contains(list, nameOf(i))) << nameOf(i);
        list += " " + nameOf(i);
    }
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(listed.contains(list, nameOf(i))) << nameOf(i);
    EXPECT_FALSE(listed.contains(list, "CON_Z01"));
    EXPECT_FALSE(listed.contains(" CON_A01", "CON_B01"));   // replaced: the old names are gone
    EXPECT_TRUE(listed.contains(" CON_A01", "CON_A01"));
}

}  // namespace

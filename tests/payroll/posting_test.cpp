// Posting and reversal on a small company: what a posting writes, that a reversal gives the
// company back as it was, the ERROR stop, the incomplete period, and the refusals.
#include <optional>
#include <tuple>

#include "app/payroll/posting.h"
#include "app/shell/semaphore.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/uitext.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::textVar;

class PostingFlow : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        standardCompany();
        call("PERIODO");
    }
    double loanOf(const std::string& employee) {
        double r = -1;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("E"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {num(1)}).str()) == employee)
                r = call("FIELDGET", {call("FIELDPOS", {text("PRESTAMO")})}).asDouble();
        call("DBCLOSEAREA");
        return r;
    }
};

TEST_F(PostingFlow, PostsEveryEmployeeOnceAndAdvancesThePayrollDate) {
    call("NOM0501");
    EXPECT_EQ(rowsOf("NMFECNOM.DBF"), std::vector<std::string>{"01-01-2024|15-01-2024| |"});
    EXPECT_EQ(amount("E01", "A01"), 1500);
    EXPECT_EQ(amount("E01", "A03"), 50);          // 4 hours of overtime from the variation
    EXPECT_EQ(amount("E01", "D01"), -60);
    EXPECT_EQ(amount("E01", "D02"), -50);
    EXPECT_EQ(amount("E01", "A04"), 1);
    EXPECT_EQ(amount("E01", "H01"), 1440);
    EXPECT_EQ(amount("E02", "A02"), 35);          // allowance under the threshold, rounded
    EXPECT_FALSE(amount("E02", "D02"));            // no loan: no row
    EXPECT_FALSE(amount("E02", "A03"));            // its variation lies outside the period
    EXPECT_FALSE(amount("E04", "A01"));            // hired after the period
    EXPECT_FALSE(amount("E01", "P01"));            // P items are never posted
    // The loan instalment, computed first through A04's reference, is deducted once.
    EXPECT_EQ(loanOf("E01"), 70);
    EXPECT_EQ(loanOf("E03"), 25);
    EXPECT_EQ(textVar("G_FECHA"), "31-01-2024");
    EXPECT_EQ(app::payroll::dateVar("ULTHASTA"), rt::julianFromYMD(2024, 1, 15));
    EXPECT_FALSE(app::logicalVar("G_ACTSAL"));
}

TEST_F(PostingFlow, ReversalGivesBackTheCompanyAsItWas) {
    call("NOM0501");
    State afterFirst = state();
    call("NOM0501");
    EXPECT_EQ(rowsOf("NMFECNOM.DBF").size(), 2u);
    EXPECT_EQ(loanOf("E03"), 0);                  // 25 left: the instalment took the rest
    EXPECT_EQ(amount("E03", "D02"), -25);
    call("NOM0502");
    EXPECT_EQ(state(), afterFirst);
    call("NOM0502");
    EXPECT_TRUE(rowsOf("NMHISTRA.DBF").empty());
    EXPECT_TRUE(rowsOf("NMFECNOM.DBF").empty());
    EXPECT_EQ(loanOf("E01"), 120);
    EXPECT_EQ(textVar("G_FECHA"), "15-01-2024");
    call("NOM0502");
    EXPECT_TRUE(shownText(rt::uiText<u8"No hay Nómina para reversar">));
}

TEST_F(PostingFlow, EachPostingReadsTheConceptsAsTheyAreThen) {
    call("NOM0501");
    EXPECT_EQ(amount("E01", "A01"), 1500);
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCONCEP.DBF"), text("C"), Value::logical(false)});
    call("DBGOTOP");   // A01
    call("FIELDPUT", {call("FIELDPOS", {text("FORMULA")}), text("SUELDO/3")});
    call("FIELDPUT", {call("FIELDPOS", {text("COND")}), text("CON_P01>0")});
    call("DBCLOSEAREA");
    call("NOM0501");
    EXPECT_EQ(amount("E01", "A01"), 1000);   // the second period's row, from the new texts
    EXPECT_EQ(amount("E01", "D01"), -40);
}

TEST_F(PostingFlow, AnErrorStopMarksThePeriodIncomplete) {
    addConcepts({{"A09", "", "IIF(TRIM(CODTRA)=='E03', (ERROR := 1) * 0 + 7, 0)"}});
    State before = state();
    call("NOM0501");
    EXPECT_TRUE(shownText(rt::uiText<u8"Actualización incompleta. Ud. debe cancelar actualización.">));
    EXPECT_EQ(rowsOf("NMFECNOM.DBF"), std::vector<std::string>{"01-01-2024|15-01-2024|I|"});
    EXPECT_TRUE(amount("E01", "H01"));
    EXPECT_TRUE(amount("E02", "A01"));
    EXPECT_EQ(amount("E03", "A09"), 7);           // the third employee's concepts up to the stop
    EXPECT_FALSE(amount("E03", "D01"));
    EXPECT_EQ(textVar("G_FECHA"), "15-01-2024");
    EXPECT_FALSE(app::logicalVar("G_ACTSAL"));

    call("NOM0501");                               // refused until reversed
    EXPECT_TRUE(shownText(rt::uiText<u8"está incompleta">));
    EXPECT_EQ(rowsOf("NMFECNOM.DBF").size(), 1u);

    call("NOM0502");
    EXPECT_EQ(state(), before);
}

TEST_F(PostingFlow, RefusedWhileAnotherTerminalWorks) {
    addRows("NMUSERS.DBF", {{{"TERMINAL", text("OTRA")}, {"ACTIVO", text("S")}}}, {});
    State before = state();
    call("NOM0501");
    EXPECT_TRUE(shownText("En el momento hay Usuarios usando el Sistema."));
    EXPECT_EQ(state(), before);
    call("NOM0502");
    EXPECT_EQ(state(), before);
}

TEST_F(PostingFlow, AutomaticModeKeepsTheChecks) {
    app::setPublic("G_TIPONOM", text("O"));
    call("NOM0501");
    EXPECT_TRUE(rowsOf("NMFECNOM.DBF").empty());
    EXPECT_TRUE(shownText("tipo Otra"));
}

TEST_F(PostingFlow, TheDialogAndTheQuestionCanCancel) {
    automatic(false);
    port().answer(2);                               // RGONOM: cancel
    call("NOM0501");
    EXPECT_TRUE(rowsOf("NMFECNOM.DBF").empty());
    port().answer(1).answer(2);                     // accept the range, then "No"
    call("NOM0501");
    EXPECT_TRUE(rowsOf("NMFECNOM.DBF").empty());
    port().answer(1).answer(1);
    call("NOM0501");
    EXPECT_EQ(rowsOf("NMFECNOM.DBF").size(), 1u);
    bool offered = false;
    for (const auto& s : port().shown())
        if (s.title == rt::uiText<u8"Rango fechas para Actualización de Nómina"> && s.message.find("01-01-2024") != std::string::npos)
            offered = true;
    EXPECT_TRUE(offered);
}

TEST_F(PostingFlow, NoEmployeesLeavesThePeriodsUnchanged) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("E"), Value::logical(false)});
    call("__DBZAP");
    call("DBCLOSEAREA");
    call("NOM0501");
    EXPECT_TRUE(rowsOf("NMFECNOM.DBF").empty());
    EXPECT_TRUE(shownText("No hay trabajadores ingresados"));
}

// Worked out by hand, rounding on. Salary 4,847,000 and 240 hours a month: the hourly rate
// P03 = DIV(SUELDO, HORAS_MES, 2) = 20,195.83, kept to cents as PCONCEP keeps it although the
// loop posts whole units. A12 reaches H10 through PCONCEP before the loop does, so it gets
// H10 as PCONCEP rounds it (7,069); the loop then posts H10 to cents (7,068.54), and H11,
// after it, reads the posted value.
TEST_F(PostingTest, OvertimeIsPaidAtTheHourlyRateKeptToCents) {
    app::setPublic("HORAS_MES", Value::number(240, 0));
    addEmployee("E01", 4847000, 0);
    addConcepts({{"A01", "", "SUELDO/2"},
                 {"A10", "", "VAR1*CON_P03*1.25", "V"},   // 10 h: 252,447.875
                 {"A11", "", "VAR1*CON_P03*1.75", "V"},   // 3 h: 106,028.1075
                 {"A12", "", "VAR1*PCONCEP('H10')", "V"}, // 8 h at 7,069
                 {"D01", "", "(CON_A01+CON_A10+CON_A11+CON_A12)*0.04"},   // 2,838,528 * 4 %
                 {"H01", "", "CON_A01+CON_A10+CON_A11+CON_A12+CON_D01"},
                 {"H10", "", "CON_P03*0.35"},             // 7,068.5405
                 {"H11", "", "CON_H10*2"},
                 {"P03", "", "DIV(SUELDO, HORAS_MES, 2)"}});
    for (const auto& [code, hours] : std::vector<std::pair<const char*, double>>{{"A10", 10}, {"A11", 3}, {"A12", 8}})
        addVariation("E01", code, dateOf(2024, 1, 15), hours);
    call("PERIODO");
    call("NOM0501");
    const std::vector<std::pair<const char*, double>> posted{
        {"A01", 2423500}, {"A10", 252448}, {"A11", 106028},   {"A12", 56552},
        {"D01", -113541}, {"H01", 2724987}, {"H10", 7068.54}, {"H11", 14137}};
    EXPECT_EQ(rowsOf("NMHISTRA.DBF").size(), posted.size());
    for (const auto& [code, value] : posted) EXPECT_EQ(amount("E01", code), value) << code;
}

// A text that reads the concepts table finds it on its own concept's record for every
// employee, reached by the loop or through another concept's reference, whatever the concepts
// evaluated between them left it on.
TEST_F(PostingTest, ATextThatReadsTheConceptsTableFindsItsOwnRecordForEveryEmployee) {
    addEmployee("E01", 1000, 0);
    addEmployee("E02", 2000, 0);
    addConcepts({{"A01", "", "SUELDO/2+CON_A03*0"},                       // computes A03 first
                 {"A02", "", "IIF(NMCONCEP->CODCON=='A02', 7, 1)"},
                 {"A03", "", "IIF(nmconcep->codcon=='A03', 9, 1)"},
                 {"A04", "", "12"}});
    call("PERIODO");
    call("NOM0501");
    for (const char* employee : {"E01", "E02"})
        for (const auto& [code, value] : std::vector<std::pair<const char*, double>>{{"A02", 7}, {"A03", 9}, {"A04", 12}})
            EXPECT_EQ(amount(employee, code), value) << employee << " " << code;
}

// Each employee gets the variations of its own codes cut on the period's end, whoever comes
// before or after it; a code without a variation leaves the variations past their end, as
// the seek that finds nothing does (H01 looks after A12's lookup).
TEST_F(PostingTest, EachEmployeeGetsOnlyTheVariationsOfItsCodesCutOnThePeriodEnd) {
    for (const char* employee : {"E01", "E02", "E03", "E04"}) addEmployee(employee, 3000, 0);
    addConcepts({{"A10", "", "VAR1*10", "V"},
                 {"A11", "", "VAR1*100", "V"},
                 {"A12", "", "VAR1*1000", "V"},
                 {"H01", "", "IIF(NMTRATRA->(EOF()), 1, 2)"}});
    addVariation("E01", "A10", dateOf(2024, 1, 15), 3);
    addVariation("E01", "A11", dateOf(2024, 1, 31), 5);   // another cut: not this period's
    addVariation("E03", "A12", dateOf(2024, 1, 15), 4);
    addVariation("E03", "A11", dateOf(2024, 1, 15), 2);
    addVariation("E04", "A10", dateOf(2024, 1, 15), 7);
    call("PERIODO");
    call("NOM0501");
    const std::vector<std::tuple<const char*, const char*, std::optional<double>>> cases{
        {"E01", "A10", 30},   {"E01", "A11", {}},  {"E01", "A12", {}},   {"E01", "H01", 1},
        {"E02", "A10", {}},   {"E02", "A11", {}},  {"E02", "A12", {}},   {"E02", "H01", 1},
        {"E03", "A10", {}},   {"E03", "A11", 200}, {"E03", "A12", 4000}, {"E03", "H01", 2},
        {"E04", "A10", 70},   {"E04", "A11", {}},  {"E04", "A12", {}},   {"E04", "H01", 1}};
    for (const auto& [employee, code, value] : cases) EXPECT_EQ(amount(employee, code), value) << employee << " " << code;
}

}  // namespace

#ifndef _WIN32
#include "tests/payroll/killed_run.h"

namespace {

using namespace paytest;

TEST_F(PostingTest, APostingKilledAnywhereIsUndoneByTheReversal) {
    defineCutFunction();
    addEmployee("E01", 3000, 120);
    addEmployee("E02", 900, 60);
    addEmployee("E03", 1500, 75);
    addConcepts({{"A01", "CORTE()", "SUELDO/2"},
                 {"A04", "CORTE()", "IIF(CON_D02<0, 1, 0)"},
                 {"D01", "CORTE()", "CON_A01*0.04"},
                 {"D02", "CORTE() .AND. PRESTAMO>0", "ACTUAL('50','PRESTAMO') + IIF(CORTE(), 0, 0)"},
                 {"H01", "CORTE()", "CON_A01+CON_D01+CON_D02"}});
    call("PERIODO");
    call("NOM0501");   // a first period, so the reversal must stop at it
    State before = state();
    int kills = 0;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 17, 19, 22, 40}) {
        kills += runCutAt(n, [] { call("NOM0501"); });
        call("PERIODO");
        port().answer(1);   // the killed posting left the semaphore red: free it
        call("NOM0502");
        EXPECT_EQ(state(), before) << "killed at call " << n << ": " << (port().shown().empty() ? std::string() : port().last().message);
    }
    EXPECT_GE(kills, 10);
}

// Nobody answers an automatic run: the semaphore a killed posting left set is freed without a
// question, with a line in its log, and the reversal brings the company back to its last
// complete period.
TEST_F(PostingTest, AnAutomaticReversalAfterAKilledPostingAsksNothing) {
    defineCutFunction();
    addEmployee("E01", 3000, 120);
    addEmployee("E02", 900, 60);
    addConcepts({{"A01", "CORTE()", "SUELDO/2"}, {"D02", "PRESTAMO>0", "ACTUAL('50','PRESTAMO')"}});
    call("PERIODO");
    call("NOM0501");
    State before = state();
    ASSERT_TRUE(runCutAt(2, [] { call("NOM0501"); }));   // in the second employee
    ASSERT_EQ(readFile(folder() / "EMP1" / "QVSemaph").substr(0, 7), "%TERM01");
    EXPECT_NE(state(), before);
    call("PERIODO");
    size_t shownBefore = port().shown().size();
    EXPECT_TRUE(call("NOM0502").asLogical());
    EXPECT_EQ(state(), before);
    EXPECT_EQ(questionsSince(shownBefore), "");
    EXPECT_EQ(readFile(folder() / "EMP1" / "QVSemaph")[0], '\0');
    EXPECT_NE(readFile(folder() / "EMP1" / app::kSemaphoreLogFile).find(rt::uiText<u8"la terminal TERM01 que ya terminó">),
              std::string::npos);
}

TEST_F(PostingTest, AReversalKilledAnywhereIsCompletedByRepeatingIt) {
    defineCutFunction();
    addEmployee("E01", 3000, 120);
    addEmployee("E02", 900, 60);
    addConcepts({{"A01", "", "SUELDO/2"}, {"D02", "PRESTAMO>0", "ACTUAL('50','PRESTAMO')"}});
    // Each of the reversal's writes takes a record lock first; ending the child at its n-th
    // lock cuts it between any two of them.
    call("PERIODO");
    State before = state();
    int kills = 0;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) {
        call("NOM0501");
        kills += runCutAt(n, [this] {
            rt::runtime().symbols.defineApplication("RLOCK", [](rt::Frame&) {
                cutPoint();
                return call("DBRLOCK");
            });
            automatic(false);   // operator mode: its locks go through RLOCK
            port().answer(1).answer(1);
            call("NOM0502");
        });
        call("PERIODO");
        port().answer(1);
        call("NOM0502");
        EXPECT_EQ(state(), before) << "killed at lock " << n;
    }
    EXPECT_GE(kills, 6);
}

}  // namespace
#endif

namespace {

using namespace paytest;

// A semaphore that a live holder keeps is not taken from it: the automatic reversal ends
// with a message, changes nothing and answers false; once freed, the reversal goes on.
TEST_F(PostingTest, AnAutomaticReversalFailsWhileALiveHolderKeepsTheSemaphore) {
    addEmployee("E01", 3000, 0);
    addConcepts({{"A01", "", "SUELDO/2"}});
    call("PERIODO");
    State empty = state();
    call("NOM0501");
    State posted = state();
    app::setPublic("USER", text("TERM02"));   // another terminal's process holds it
    int64_t held = app::semLock(1);
    ASSERT_GE(held, 0);
    app::setPublic("USER", text("TERM01"));
    size_t shownBefore = port().shown().size();
    EXPECT_FALSE(call("NOM0502").asLogical());
    EXPECT_EQ(state(), posted);
    EXPECT_EQ(questionsSince(shownBefore), "");
    EXPECT_EQ(port().last().kind, "stop");
    EXPECT_EQ(port().last().message,
              rt::uiText<u8"El Semá" "foro de la empresa está en rojo: la terminal TERM02 trabaja en ella.\n"
              "Por favor reintente más tarde.">);
    app::semUnlock(held);
    EXPECT_TRUE(call("NOM0502").asLogical());
    EXPECT_EQ(state(), empty);
    EXPECT_FALSE(call("NOM0502").asLogical());   // nothing left to reverse
}

TEST_F(PostingTest, ActualKeepsTheBalanceAtZeroAndWritesOnlyWhilePosting) {
    addEmployee("E01", 1000, 100);
    addConcepts({{"D02", "", "ACTUAL('150','PRESTAMO')"}});
    ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    call("DBSEEK", {text("E01")});
    EXPECT_DOUBLE_EQ(call("ACTUAL", {text("150"), text("PRESTAMO")}).asDouble(), 100);
    EXPECT_DOUBLE_EQ(call("FIELDGET", {call("FIELDPOS", {text("PRESTAMO")})}).asDouble(), 100);   // nothing written
    call("DBCLOSEALL");
    call("PERIODO");
    call("NOM0501");
    EXPECT_EQ(amount("E01", "D02"), -100);
    EXPECT_NE(rowsOf("NMCTATRA.DBF")[0].find("|0.00| | |"), std::string::npos);
}

TEST_F(PostingTest, LoansAndOutputRowsComeBackWithTheReversal) {
    const app::tables::TableDef* loans = app::tables::findTable("NMPRESTM.DBF");
    ASSERT_NE(loans, nullptr);
    call("DBCREATE", {text("EMP1\\NMPRESTM.DBF"), app::tables::structureOf(*loans)});
    indexTable(*loans);
    call("DBCREATE", {text("EMP1\\NMTOUT.TAB"),
                      Value::array({Value::array({text("CODTRA"), text("C"), num(12), num(0)}),
                                    Value::array({text("VALOR"), text("N"), num(12), num(2)})})});
    addEmployee("E01", 3000, 0);
    addEmployee("E02", 1000, 0);
    auto loan = [&](const char* freq, double instalment, double balance) {
        addRows("NMPRESTM.DBF",
                {{{"CODTRA", text("E01")}, {"FECHCORTE", dateOf(2024, 1, 1)}, {"FECH_PRM", dateOf(2023, 12, 1)},
                  {"MONTO", Value::number(balance, 2)}, {"VLR_CUOTA", Value::number(instalment, 2)},
                  {"FREQ_CUOTA", text(freq)}, {"SALDO_PRM", Value::number(balance, 2)},
                  {"FE_ULT_CTA", dateOf(2024, 12, 31)}}},
                {"NMPRESTX.CDX"});
    };
    loan("Q", 30, 100);
    loan("M", 40, 40);
    addConcepts({{"A01", "", "SUELDO/2"},
                 {"D03", "", "ACTUALPRM()"},
                 {"H02", "", "AGREGAR_TA('OUT', 'CODTRA', CODTRA, 'VALOR', CON_A01, 7, 'x')"}});
    call("PERIODO");
    State before = state();
    auto loanRows = [&] { return rowsOf("NMPRESTM.DBF"); };
    std::vector<std::string> loansBefore = loanRows();
    call("NOM0501");
    EXPECT_EQ(amount("E01", "D03"), -30);                 // the monthly loan waits for the second half
    call("NOM0501");
    EXPECT_EQ(amount("E01", "D03"), -70);
    EXPECT_EQ(rowsOf("NMTOUT.TAB"), (std::vector<std::string>{"E01         |1500.00|", "E02         |500.00|",
                                                             "E01         |1500.00|", "E02         |500.00|"}));
    EXPECT_NE(loanRows(), loansBefore);
    call("NOM0502");
    call("NOM0502");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(loanRows(), loansBefore);
    EXPECT_TRUE(rowsOf("NMTOUT.TAB").empty());
}

// The reversal puts the loan rows back; whatever it leaves for the rest of the session must
// still find an employee's loans through their index.
TEST_F(PostingTest, TheSessionGoesOnWithTheLoansAfterAReversal) {
    const app::tables::TableDef* loans = app::tables::findTable("NMPRESTM.DBF");
    ASSERT_NE(loans, nullptr);
    call("DBCREATE", {text("EMP1\\NMPRESTM.DBF"), app::tables::structureOf(*loans)});
    indexTable(*loans);
    addEmployee("E02", 1000, 0);
    addEmployee("E01", 3000, 0);
    // Stored out of employee order: only the index finds E01's loan from its code.
    addRows("NMPRESTM.DBF",
            {{{"CODTRA", text("E02")}, {"FECHCORTE", dateOf(2024, 1, 1)}, {"MONTO", Value::number(500, 2)},
              {"VLR_CUOTA", Value::number(20, 2)}, {"FREQ_CUOTA", text("Q")}, {"SALDO_PRM", Value::number(500, 2)},
              {"FE_ULT_CTA", dateOf(2024, 12, 31)}},
             {{"CODTRA", text("E01")}, {"FECHCORTE", dateOf(2024, 1, 1)}, {"MONTO", Value::number(100, 2)},
              {"VLR_CUOTA", Value::number(30, 2)}, {"FREQ_CUOTA", text("Q")}, {"SALDO_PRM", Value::number(100, 2)},
              {"FE_ULT_CTA", dateOf(2024, 12, 31)}}},
            {"NMPRESTX.CDX"});
    call("DBCREATE", {text("EMP1\\NMTOUT.TAB"), Value::array({Value::array({text("CODTRA"), text("C"), num(12), num(0)})})});
    addConcepts({{"A01", "", "SUELDO/2"}, {"D03", "", "ACTUALPRM()"}, {"H02", "", "AGREGAR_TA('OUT', 'CODTRA', CODTRA)"}});
    call("PERIODO");
    auto loanRows = [&] { return rowsOf("NMPRESTM.DBF"); };
    std::vector<std::string> loansBefore = loanRows();
    // Open, the loans table must carry its index as the posting opens it.
    auto expectIndexedIfOpen = [&](const char* when) {
        app::Table t = app::Table::byAlias("PRESTAMO");
        if (!t.isOpen()) return;
        app::withArea(t, [&] {
            EXPECT_EQ(call("ORDCOUNT").asInt64(), 1) << when;
            return 0;
        });
    };
    // Screens in the session borrow tables in the higher areas and give them back: the access
    // layer keeps those areas marked as borrowed.
    auto markBorrowed = [&] {
        rt::ArrayData* borrowed = app::var("ABIERTA").arr();
        ASSERT_NE(borrowed, nullptr);
        for (size_t i = 6; i < borrowed->size(); ++i) borrowed->items[i] = Value::logical(true);
    };
    call("NOM0501");
    EXPECT_EQ(amount("E01", "D03"), -30);
    EXPECT_EQ(amount("E02", "D03"), -20);
    markBorrowed();
    call("NOM0502");
    EXPECT_EQ(loanRows(), loansBefore);
    EXPECT_FALSE(app::Table::byAlias("PRESTAMO").isOpen());   // the reversal closed what it opened

    // A formula checked outside the posting, then the period posted again.
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("NMCTATRA"), Value::logical(true)});
    call("DBGOTOP");
    call("DBSKIP");   // E01
    ASSERT_EQ(rt::upperName(call("FIELDGET", {num(1)}).str()), "E01");
    app::setPublic("G_FECHA", text("15-01-2024"));
    EXPECT_DOUBLE_EQ(call("ACTUALPRM").asDouble(), 30);
    expectIndexedIfOpen("after ACTUALPRM");
    call("DBCLOSEAREA");
    call("PERIODO");
    markBorrowed();
    call("NOM0501");
    EXPECT_EQ(amount("E01", "D03"), -30);
    EXPECT_EQ(amount("E02", "D03"), -20);
    EXPECT_EQ(rowsOf("NMTOUT.TAB"), (std::vector<std::string>{"E01         |", "E02         |"}));   // one row each
    EXPECT_EQ(app::payroll::dateVar("ULTHASTA"), rt::julianFromYMD(2024, 1, 15));
    std::vector<std::string> rows = loanRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("|480.00|"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("|70.00|"), std::string::npos) << rows[1];

    // ACTUALPRM left the loans open: the next reversal borrows them and leaves them as they were.
    app::Table open = app::Table::byAlias("PRESTAMO");
    ASSERT_TRUE(open.isOpen());
    open.goTo(2);
    call("NOM0502");
    EXPECT_EQ(loanRows(), loansBefore);
    ASSERT_TRUE(open.isOpen());
    EXPECT_EQ(open.recNo(), 2);
    expectIndexedIfOpen("after the second reversal");
}

}  // namespace

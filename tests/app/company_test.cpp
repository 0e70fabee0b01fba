// Company selection and activation over a demo program folder.
#include "app/shell/company.h"

#include "app/payroll/sources.h"
#include "app/shell/semaphore.h"
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;

class DemoCompanyTest : public DemoFolderTest {};

TEST_F(DemoCompanyTest, ActivationTakesThePayrollDateFromTheLastPeriod) {
    // DEMO1 is fortnightly from the 1st of January.
    addRow("DEMO1\\NMFECNOM.DBF", {{"FECHA_DES", day("0101")}, {"FECHA_HAS", day("0115")}});
    // day takes month and day, dayText day and month. The last row ends on 31 January, so the next
    // fortnight runs from 1 to 15 February, which the checks on DFECINIPER and DFECFINPER expect.
    addRow("DEMO1\\NMFECNOM.DBF", {{"FECHA_DES", day("0116")}, {"FECHA_HAS", day("0131")}});
    addRow("DEMO1\\NMCONSTA.DBF", {{"CONST", text("S_MINIMO")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1300000")}});
    // Constants are stored as text with a type letter. Activation must turn them into typed
    // variables of the same name: "N" gives the number 1300000, "F" the date 1 March.
    addRow("DEMO1\\NMCONSTA.DBF", {{"CONST", text("F_CORTE")}, {"TIPO", text("F")}, {"VAL_CHAR", text(dayText("01-03"))}});
    // Answers are queued before the call that asks for them. 0 is the first company listed, DEMO1.
    port().answer(0);
    ASSERT_TRUE(call("SELEEMPR").asLogical());

    EXPECT_EQ(app::textVar("G_CAMINO"), "DEMO1\\");
    EXPECT_EQ(app::textVar("G_EMPRESA"), rt::uiText<u8"Empresa de Demostración 1">);
    EXPECT_EQ(app::textVar("G_FECHA"), dayText("15-02"));   // the 1st of February's fortnight
    EXPECT_EQ(app::var("ULTDESDE").julian(), day("0116").julian());
    EXPECT_EQ(app::var("ULTHASTA").julian(), day("0131").julian());
    EXPECT_EQ(app::var("DFECINIPER").julian(), day("0201").julian());
    EXPECT_EQ(app::var("DFECFINPER").julian(), day("0215").julian());
    EXPECT_EQ(app::textVar("CELTIPNOM"), "Quincenal");
    EXPECT_EQ(app::var("S_MINIMO").asInt64(), 1300000);
    EXPECT_EQ(app::var("F_CORTE").julian(), day("0301").julian());
    EXPECT_TRUE(app::var("ESCOGIO_EMPRESA").asLogical());
    EXPECT_TRUE(app::var("LSELEEMPRE").asLogical());
    EXPECT_TRUE(app::var("G_REDONDEO").asLogical());
    // Activation marks this terminal as working in the company, which other operations look at
    // before they touch its files.
    EXPECT_EQ(lookup("DEMO1\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "S");
    EXPECT_TRUE(std::filesystem::exists(folder() / "DEMO1" / "ABCDEFGH.123" / "ContTrm.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "DEMO1" / "TarvelParm.mem"));
}

TEST_F(DemoCompanyTest, WithoutPeriodsTheDateIsTheStartsCutDate) {
    // DEMO2 is monthly: its start's month end.
    port().answer(1);
    ASSERT_TRUE(app::selectCompany());
    EXPECT_EQ(app::textVar("G_FECHA"), dayText("31-01"));
    // Day number 0 is the empty date: no period has been posted, so there is no last one.
    EXPECT_EQ(app::var("ULTHASTA").julian(), 0);
    EXPECT_EQ(app::textVar("CELTIPNOM"), "Mensual");
}

TEST_F(DemoCompanyTest, ListOpensAtTheLastChoiceAndTheOldCompanyIsLeft) {
    port().answer(1);
    ASSERT_TRUE(app::selectCompany());
    EXPECT_EQ(lookup("DEMO2\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "S");
    port().answer(0);
    ASSERT_TRUE(app::selectCompany());
    // Choosing another company keeps the terminal's row in the old one and only switches it to
    // "N".
    EXPECT_EQ(lookup("DEMO2\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "N");
    EXPECT_EQ(lookup("DEMO1\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "S");
    // The second pick opened on DEMO2, the company chosen before.
    int picks = 0;
    // Each selection shows one pick list, so the two calls must leave exactly two among everything
    // the port has shown.
    for (const app::ui::Shown& s : port().shown())
        if (s.kind == "company") ++picks;
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(app::textVar("CMEMCAM"), "DEMO1");
}

TEST_F(DemoCompanyTest, OperatorMustBeAuthorisedForTheCompany) {
    addRow("SACLAVES.ORG", {{"CLAVE", text("SECRETO")}, {"NOMBRE", text("ANA")}, {"CAMINO", text("DEMO2\\")}});
    addRow("SACLAVES.ORG", {{"CLAVE", text("SECRETO")}, {"NOMBRE", text("ANA")}, {"CAMINO", text("DEMO1")}});
    // The key has blanks around it and small letters, yet must match the stored SECRETO, so the
    // comparison ignores both.
    app::setPublic("OPSWUS", app::newBag({{"xg_Clave", text(" secreto ")}}));
    port().answer(0).answer(1);   // DEMO1 (refused: its row lacks the backslash), then DEMO2
    ASSERT_TRUE(app::selectCompany());
    EXPECT_TRUE(shownMessage("Usuario NO autorizado para esta Empresa"));
    EXPECT_EQ(app::textVar("G_CAMINO"), "DEMO2\\");
    // The rights are an array of arrays, and the first inner one starts with the field name CLAVE.
    rt::ArrayData* rights = app::var("G_PRIOR").arr();
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(rights->items[0].arr()->items[0].str(), "CLAVE");
}

TEST_F(DemoCompanyTest, CompanyInMaintenanceIsRefusedAndThePickRepeated) {
    app::setPublic("G_CAMINO", text("DEMO1\\"));
    // Taken while G_CAMINO points to DEMO1, so that picking DEMO1 below meets a held semaphore. A
    // result above 0 is the handle semUnlock needs.
    int64_t lock = app::semLock(1);
    ASSERT_GT(lock, 0);
    port().answer(0);   // then no further answer: the operator leaves the pick
    EXPECT_FALSE(app::selectCompany());
    EXPECT_TRUE(shownMessage(
        rt::uiText<u8"Por favor reintente más tarde.\nEl Sistema se encuentra en Mantenimiento.\nSeleccione otra empresa">));
    EXPECT_FALSE(app::var("ESCOGIO_EMPRESA").asLogical());
    app::semUnlock(lock);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(DemoCompanyTest, NextPeriodIsOfferedAfterThePostedOnes) {
    addRow("DEMO1\\NMFECNOM.DBF", {{"FECHA_DES", day("0101")}, {"FECHA_HAS", day("0115")}});
    auto source = app::payroll::makeTablePeriodSource();
    std::optional<app::payroll::Period> last = source->lastPosted();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->end, day("0115").julian());
    // The offered period is added to the table in the current work area, which stays open: 1
    // posted row and 1 offered make 2.
    ASSERT_TRUE(source->offerNext({day("0116").julian(), day("0131").julian()}));
    EXPECT_EQ(call("ALIAS").str(), "NMFECNOM");
    EXPECT_EQ(call("RECCOUNT").asInt64(), 2);
    call("DBGOBOTTOM");
    EXPECT_EQ(call("FIELDGET", {num(1)}).julian(), day("0116").julian());
    call("DBCLOSEAREA");
    // Once the area is closed the file still has its 1 posted row, so offering a period does not
    // post it.
    EXPECT_EQ(rowsOf("DEMO1\\NMFECNOM.DBF"), 1);
}

}  // namespace
}  // namespace apptest

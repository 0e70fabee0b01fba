// The novelty screen over a fortnightly company whose current period is 1-15 January 2024:
// novelties stored one row per period, changed and deleted whole, vacations with their
// vacation row, terminations with their settlement (and its undoing), the current period as
// the only one that changes, and codes compared as values.
#include "tests/novelties/novelty_fixture.h"

#include "app/novelties/noveltycodes.h"
#include "runtime/lib/uitext.h"
#include "tests/app/holder_child.h"

namespace novtest {
namespace {

const std::initializer_list<const char*> kRowFields = {"CODTRA", "NOV_TIP", "NOV_CLA", "FEC_INI", "FEC_FIN", "DESDE",
                                                       "HASTA", "DIAS_TOT", "DIAS_ACU", "DIAS_PAT", "MES", "ANIO",
                                                       "FECHCORTE"};

// A general sick leave of `days` from `start`, three days paid by the employer.
std::function<void(nov::ClassForm&)> sickLeave(int64_t start, int days) {
    return [start, days](nov::ClassForm& f) {
        f.novelty.start = start;
        f.novelty.days = days;
        f.novelty.diagnosis = "J11";
    };
}

std::function<void(nov::ClassForm&)> onDate(int64_t date) {
    return [date](nov::ClassForm& f) { f.novelty.start = date; };
}

class NoveltyEntryTest : public NoveltyTest {};

TEST_F(NoveltyEntryTest, ASickLeaveAcrossTheFortnightIsStoredOneRowPerPeriod) {
    openEntryOn("E01");
    EXPECT_TRUE(entry_.showsCurrentPeriod());
    EXPECT_EQ(entry_.cutDate(), jd(2024, 1, 15));
    enters("1", "11", sickLeave(jd(2024, 1, 10), 20));
    ASSERT_TRUE(entry_.add(*fake_));
    const nov::ClassForm& shown = fake_->classes.shown().front();
    EXPECT_EQ(shown.dialog, nov::ClassDialog::SickLeave);
    EXPECT_STREQ(nov::templateOf(shown.dialog), "Dlg_Noved2");
    EXPECT_EQ(shown.title, "Incapacidad:    IGE:Incap.Enferm.General");
    EXPECT_EQ(shown.novelty.employerDays, 3);   // the default of a general sick leave
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields),
              (std::vector<std::string>{"E01|1|11|10-01-2024|10-01-2024|10-01-2024|15-01-2024|20|6|3|01|2024|15-01-2024",
                                        "E01|1|11|  -  -|10-01-2024|16-01-2024|29-01-2024|20|14|0|01|2024|31-01-2024"}));
    ASSERT_EQ(entry_.lines().size(), 1u);   // the first row only
    EXPECT_EQ(entry_.lines()[0].start, jd(2024, 1, 10));
    EXPECT_EQ(entry_.lines()[0].employerDays, 3);
    EXPECT_EQ(call("SUMDIASPAT", {text("E01"), dateOf(2024, 1, 10)}).asInt64(), 3);
    // The later periods were worked out without moving the payroll date or the period.
    EXPECT_EQ(app::textVar("G_FECHA"), "15-01-2024");
    EXPECT_EQ(app::payroll::dateVar("XDESDE"), jd(2024, 1, 1));
    EXPECT_EQ(app::payroll::dateVar("XHASTA"), jd(2024, 1, 15));
}

TEST_F(NoveltyEntryTest, AScriptSplitsAndStoresANoveltyByName) {
    openEntryOn("E01");
    // ACTUA_NOV1: the rows of a 20-day general sick leave from the 10th, three days paid by the employer.
    Value rowsOf = call("ACTUA_NOV1", {text("1"), text("11"), dateOf(2024, 1, 10), num(20), num(0), num(3)});
    ASSERT_TRUE(rowsOf.isArray());
    ASSERT_EQ(rowsOf.arr()->items.size(), 2u);
    const std::vector<Value>& first = rowsOf.arr()->items[0].arr()->items;
    const std::vector<Value>& second = rowsOf.arr()->items[1].arr()->items;
    EXPECT_EQ(first[0].julian(), jd(2024, 1, 10));
    EXPECT_EQ(first[1].julian(), jd(2024, 1, 15));
    EXPECT_EQ(first[2].asInt64(), 6);
    EXPECT_EQ(first[3].asInt64(), 3);
    EXPECT_EQ(second[1].julian(), jd(2024, 1, 29));
    EXPECT_EQ(second[2].asInt64(), 14);
    EXPECT_EQ(second[4].julian(), jd(2024, 1, 31));
    EXPECT_TRUE(rows("NMVNOVED.TBL", kRowFields).empty());   // nothing stored by the split
    // ACTUA_NOV2: the same stored, as the class dialog's "&Actualizar" stores it.
    ASSERT_TRUE(call("ACTUA_NOV2", {text("I"), text("1"), text("11"), dateOf(2024, 1, 10), num(20), num(0), num(3), num(0),
                                    text("J11")})
                    .asLogical());
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields),
              (std::vector<std::string>{"E01|1|11|10-01-2024|10-01-2024|10-01-2024|15-01-2024|20|6|3|01|2024|15-01-2024",
                                        "E01|1|11|  -  -|10-01-2024|16-01-2024|29-01-2024|20|14|0|01|2024|31-01-2024"}));
    // A start outside the current period is refused and stores nothing.
    EXPECT_FALSE(call("ACTUA_NOV2", {text("I"), text("3"), text("32"), dateOf(2024, 2, 1), num(2)}).asLogical());
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields).size(), 2u);
}

TEST_F(NoveltyEntryTest, AChangeReplacesEveryRowOfTheNovelty) {
    openEntryOn("E01");
    enters("1", "11", sickLeave(jd(2024, 1, 10), 20));
    ASSERT_TRUE(entry_.add(*fake_));
    // The change starts from the stored type and class; 40 days from the 12th now.
    fake_->kinds.accept();
    fake_->classes.then([](nov::ClassForm& f) {
        EXPECT_EQ(f.novelty.start, jd(2024, 1, 10));
        EXPECT_EQ(f.novelty.days, 20);
        EXPECT_EQ(f.novelty.employerDays, 3);
        f.novelty.start = jd(2024, 1, 12);
        f.novelty.days = 40;
        return true;
    });
    ASSERT_TRUE(entry_.change(0, *fake_));
    EXPECT_EQ(fake_->kinds.shown().back().cls, "11");
    EXPECT_EQ(rows("NMVNOVED.TBL", {"FEC_INI", "DESDE", "HASTA", "DIAS_ACU", "DIAS_PAT"}),
              (std::vector<std::string>{"12-01-2024|12-01-2024|15-01-2024|4|3", "  -  -|16-01-2024|31-01-2024|15|0",
                                        "  -  -|01-02-2024|15-02-2024|15|0", "  -  -|16-02-2024|21-02-2024|6|0"}));
}

TEST_F(NoveltyEntryTest, DeletingAsksAndNoChangesNothing) {
    openEntryOn("E01");
    enters("3", "32", [](nov::ClassForm& f) {
        f.novelty.start = jd(2024, 1, 14);
        f.novelty.days = 5;
    });
    ASSERT_TRUE(entry_.add(*fake_));
    auto before = rows("NMVNOVED.TBL", kRowFields);
    ASSERT_EQ(before.size(), 2u);
    port().answer(1);   // "  &No  "
    EXPECT_FALSE(entry_.remove(0));
    EXPECT_EQ(port().last().message, "Seguro desea eliminar novedad ?");
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"  &No  ", "  &Si  "}));
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields), before);
    port().answer(2);
    EXPECT_TRUE(entry_.remove(0));
    EXPECT_TRUE(rows("NMVNOVED.TBL", kRowFields).empty());
    EXPECT_TRUE(entry_.lines().empty());
}

TEST_F(NoveltyEntryTest, OnlyTheCurrentPeriodChanges) {
    addRows("NMFECNOM.DBF", {{{"FECHA_DES", dateOf(2023, 12, 16)}, {"FECHA_HAS", dateOf(2023, 12, 31)}}}, {"NMFENOX1.CDX"});
    app::setPublic("G_FECHA", text("15-01-2024"));
    openEntryOn("E01");
    enters("1", "11", sickLeave(jd(2024, 1, 10), 2));
    ASSERT_TRUE(entry_.add(*fake_));
    // Another cut date on show: nothing may be added, changed or deleted.
    port().answer(0);
    entry_.pickCutDate();
    EXPECT_EQ(entry_.cutDate(), jd(2023, 12, 31));
    EXPECT_FALSE(entry_.showsCurrentPeriod());
    auto before = rows("NMVNOVED.TBL", kRowFields);
    const std::string refusal = rt::uiText<u8"No puede Incluír, Modificar o Borrar datos de períodos diferentes al actual">;
    size_t shownBefore = port().shown().size();
    EXPECT_FALSE(entry_.add(*fake_));
    EXPECT_EQ(port().last().message, refusal);
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención">);
    EXPECT_TRUE(fake_->kinds.shown().size() == 1u);   // no dialog opened for the refused add
    EXPECT_GT(port().shown().size(), shownBefore);
    // A start outside the current period is refused by the store itself.
    nov::Novelty n;
    n.employee = "E01";
    n.type = "1";
    n.cls = "12";
    n.start = jd(2024, 1, 20);
    n.days = 3;
    app::setPublic("DFECHNOV", text("15-01-2024"));
    EXPECT_FALSE(nov::storeNovelty(n));
    EXPECT_EQ(port().last().message, refusal);
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields), before);
}

TEST_F(NoveltyEntryTest, ATerminationThenDeletingItRestoresTheStatusAndRemovesOnlyItsHistory) {
    settledIn2023("E01");   // the first termination, before the rehire
    openEntryOn("E01");
    enters("2", "22", onDate(jd(2024, 1, 12)));
    ASSERT_TRUE(entry_.add(*fake_));
    EXPECT_EQ(fake_->classes.shown().front().dialog, nov::ClassDialog::Termination);
    EXPECT_EQ(settlementLog().calls, 1);
    EXPECT_EQ(settlementLog().actions, "I");
    EXPECT_TRUE(settlementLog().lockedWhileRunning);
    EXPECT_EQ(employeeStatus("E01"), "L");
    EXPECT_EQ(rows("NMVNOVED.TBL", {"NOV_TIP", "NOV_CLA", "FEC_INI", "DESDE", "HASTA", "DIAS_TOT", "DIAS_ACU"}),
              (std::vector<std::string>{"2|22|12-01-2024|12-01-2024|12-01-2024|0|0"}));
    EXPECT_EQ(rows("NMHISLIQ.DBF", {"CODTRA", "FECH_LIQ"}), (std::vector<std::string>{"E01|31-05-2023", "E01|12-01-2024"}));

    // Answering no leaves the novelty, the settlement and the status as they were.
    auto novelties = rows("NMVNOVED.TBL", kRowFields);
    auto settlements = rows("NMLIQUID.DBF", {"CODTRA", "FEC_LIQ", "COND_ANT"});
    port().answer(1);
    EXPECT_FALSE(entry_.remove(0));
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields), novelties);
    EXPECT_EQ(rows("NMLIQUID.DBF", {"CODTRA", "FEC_LIQ", "COND_ANT"}), settlements);
    EXPECT_EQ(employeeStatus("E01"), "L");

    port().answer(2);
    EXPECT_TRUE(entry_.remove(0));
    EXPECT_EQ(employeeStatus("E01"), "A");
    EXPECT_TRUE(rows("NMVNOVED.TBL", kRowFields).empty());
    EXPECT_EQ(rows("NMLIQUID.DBF", {"CODTRA", "FEC_LIQ"}), (std::vector<std::string>{"E01|31-05-2023"}));
    EXPECT_EQ(rows("NMHISLIQ.DBF", {"CODTRA", "FECH_LIQ", "SUELDO"}), (std::vector<std::string>{"E01|31-05-2023|2500"}));
}

TEST_F(NoveltyEntryTest, ASecondTerminationAfterARehireKeepsTheFirstsHistory) {
    settledIn2023("E01");
    openEntryOn("E01");
    enters("2", "21", [](nov::ClassForm& f) {
        f.novelty.start = jd(2024, 1, 12);
        f.novelty.days = 15;
    });
    ASSERT_TRUE(entry_.add(*fake_));
    // Moved to the 14th: the settlement finds the history row of the 12th, not the first one.
    fake_->kinds.accept();
    fake_->classes.then([](nov::ClassForm& f) {
        f.novelty.start = jd(2024, 1, 14);
        return true;
    });
    ASSERT_TRUE(entry_.change(0, *fake_));
    EXPECT_EQ(settlementLog().actions, "IM");
    EXPECT_EQ(app::payroll::dateVar("DFECANTLIQ"), jd(2024, 1, 12));
    EXPECT_EQ(rows("NMHISLIQ.DBF", {"FECH_LIQ", "SUELDO"}), (std::vector<std::string>{"31-05-2023|2500", "14-01-2024|3000"}));
    EXPECT_EQ(rows("NMVNOVED.TBL", {"NOV_CLA", "FEC_INI", "DIAS_TOT"}), (std::vector<std::string>{"21|14-01-2024|15"}));
    port().answer(2);
    ASSERT_TRUE(entry_.remove(0));
    EXPECT_EQ(rows("NMHISLIQ.DBF", {"FECH_LIQ", "SUELDO"}), (std::vector<std::string>{"31-05-2023|2500"}));
    EXPECT_EQ(rows("NMLIQUID.DBF", {"FEC_LIQ"}), (std::vector<std::string>{"31-05-2023"}));
    EXPECT_EQ(employeeStatus("E01"), "A");
}

TEST_F(NoveltyEntryTest, ASettlementRefusedStoresNoNovelty) {
    openEntryOn("E01");
    settlementLog().refuse = true;
    enters("2", "23", onDate(jd(2024, 1, 12)));
    EXPECT_FALSE(entry_.add(*fake_));
    EXPECT_EQ(settlementLog().calls, 1);
    EXPECT_TRUE(rows("NMVNOVED.TBL", kRowFields).empty());
    EXPECT_EQ(employeeStatus("E01"), "A");
}

TEST_F(NoveltyEntryTest, ACodeWithAQuoteIsComparedAsAValue) {
    openEntryOn("O'NEIL");
    EXPECT_EQ(app::textVar("XCODTRA"), "O'NEIL");
    enters("4", "41", onDate(jd(2024, 1, 5)));
    ASSERT_TRUE(entry_.add(*fake_));
    EXPECT_EQ(fake_->classes.shown().front().dialog, nov::ClassDialog::Transfer);
    ASSERT_EQ(entry_.lines().size(), 1u);
    EXPECT_EQ(entry_.lines()[0].key.employee, "O'NEIL");
    // Another employee's list does not show it.
    entry_.typeEmployee("E02");
    EXPECT_TRUE(entry_.lines().empty());
    entry_.typeEmployee("O'NEIL");
    port().answer(2);
    EXPECT_TRUE(entry_.remove(0));
    EXPECT_TRUE(rows("NMVNOVED.TBL", kRowFields).empty());
}

TEST_F(NoveltyEntryTest, AnEnjoyedVacationKeepsItsVacationRow) {
    // Hired 1 June 2023, 7.5 days accrued: 10 working days from Monday 1 January 2024.
    setEmployee("E01", {{"DIASACVC", Value::number(7.5, 2)}});
    app::setPublic("G_FECHA_INI", dateOf(2023, 1, 1));   // the company started before this period
    openEntryOn("E01");
    enters("5", "51", [](nov::ClassForm& f) {
        f.novelty.start = jd(2024, 1, 1);
        ASSERT_TRUE(nov::startTyped(f));
    });
    ASSERT_TRUE(entry_.add(*fake_));
    const nov::ClassForm& form = fake_->classes.shown().front();
    EXPECT_EQ(form.dialog, nov::ClassDialog::Vacation);
    // Service 1 June 2023 .. 1 January 2024: 211 days, 9 earned (8.79); the period adds
    // (1 Jan - 1 Jan + 1) x 15 / 360: 7.54 rounds to 8 working days, 10 calendar days.
    EXPECT_EQ(app::payroll::dateVar("DFECULTVC"), jd(2023, 6, 1));
    EXPECT_EQ(app::payroll::dateVar("DFECPRXVC"), jd(2024, 1, 1));
    EXPECT_EQ(app::numberVar("NDIASVACAC"), 9);
    EXPECT_EQ(rows("NMVNOVED.TBL", {"NOV_CLA", "FEC_INI", "DESDE", "HASTA", "DIAS_TOT", "DIAS_ACU", "DIAS_PAT", "FECULTVAC",
                                    "LINCPARFVC"}),
              (std::vector<std::string>{"51|01-01-2024|01-01-2024|10-01-2024|10|10|8|01-06-2023|F"}));
    // Not the whole period: A01, D00 and D01 are kept only for a vacation that covers it.
    EXPECT_EQ(rows("NMVVACAC.TBL", {"CODTRA", "FECHNOV", "DESDE", "HASTA", "PERDESDE", "PERHASTA", "DAYACUM", "DAYUSAD",
                                    "DAYSLDO", "SUB_TRANS", "EPS"}),
              (std::vector<std::string>{"E01|01-01-2024|01-01-2024|11-01-2024|01-06-2023|01-01-2024|9|8|1|0|0"}));
    // The whole-period choice: 21 calendar days from the period's first day reach its end.
    fake_->kinds.accept();
    fake_->classes.then([](nov::ClassForm& f) {
        f.novelty.workingDays = 15;
        nov::workingDaysTyped(f);
        EXPECT_EQ(f.novelty.days, 21);
        EXPECT_TRUE(f.wholePeriodEnabled);
        EXPECT_TRUE(f.novelty.wholePeriod);
        return true;
    });
    ASSERT_TRUE(entry_.change(0, *fake_));
    EXPECT_EQ(rows("NMVVACAC.TBL", {"HASTA", "DAYUSAD", "DAYSLDO", "SUB_TRANS", "EPS", "PENSION"}),
              (std::vector<std::string>{"22-01-2024|15|-6|35|-60|-60"}));
    EXPECT_EQ(rows("NMVNOVED.TBL", {"DESDE", "HASTA", "DIAS_ACU", "DIAS_PAT", "LINCPARFVC"}),
              (std::vector<std::string>{"01-01-2024|15-01-2024|15|15|T", "16-01-2024|21-01-2024|6|0|F"}));
    // Deleting the vacation deletes its vacation row.
    port().answer(2);
    ASSERT_TRUE(entry_.remove(0));
    EXPECT_TRUE(rows("NMVVACAC.TBL", {"CODTRA"}).empty());
}

TEST_F(NoveltyEntryTest, CodesAndTextsByName) {
    EXPECT_EQ(call("CODTIP2TXT", {num(2)}).str(), "Retiro");
    EXPECT_EQ(call("CODCLA2TXT", {text("99")}).str(), std::string(22, ' '));
    EXPECT_EQ(call("TXTNOV2COD", {text("Penal")}).str(), "24");
    Value pair = call("CODNOV2TXT", {num(5), text("51")});
    ASSERT_TRUE(pair.isArray());
    EXPECT_EQ(pair.arr()->items[0].str(), "Vacaciones / Licencias");
    EXPECT_EQ(pair.arr()->items[1].str(), "Vacaciones disfrutadas");
    app::setPublic("XDESDE", dateOf(2024, 1, 1));
    app::setPublic("XHASTA", dateOf(2024, 1, 15));
    EXPECT_TRUE(call("CALCFULLPERINVAC", {dateOf(2024, 1, 1), num(14)}).asLogical());
    EXPECT_FALSE(call("CALCFULLPERINVAC", {dateOf(2024, 1, 2), num(14)}).asLogical());
}

TEST_F(NoveltyEntryTest, TheScreenRunsOverItsTablesAndClosesThem) {
    fake_->screen.then([&](nov::NoveltyEntryForm& f) {
        f.entry->typeEmployee("E02");
        EXPECT_EQ(f.entry->employeeName(), "");
        enters("3", "31", [](nov::ClassForm& c) {
            c.novelty.start = jd(2024, 1, 7);
            c.novelty.days = 1;
        });
        return f.entry->add(*fake_);
    });
    call("MOV_NOVED");
    EXPECT_EQ(fake_->screen.shown().size(), 1u);
    EXPECT_EQ(rows("NMVNOVED.TBL", {"CODTRA", "NOV_CLA", "DIAS_ACU"}), (std::vector<std::string>{"E02|31|1"}));
    EXPECT_EQ(call("SELECT", {text("NOVEDAD")}).asInt64(), 0);
}

// A sick leave entered through the screen reaches the posting: concepts that read its days
// (CALCULADIASINCAPAC) post them for its employee only.
TEST_F(NoveltyEntryTest, ASickLeaveEnteredOnTheScreenIsPostedIntoTheHistory) {
    addConcepts({{"A16", "CALCULADIASINCAPAC('11B')>0", "CALCULADIASINCAPAC('11B')*10"},
                 {"A17", "", "CALCULADIASINCAPAC('11A')"}});
    fake_->screen.then([&](nov::NoveltyEntryForm& f) {
        f.entry->typeEmployee("E01");
        enters("1", "11", sickLeave(jd(2024, 1, 10), 5));
        return f.entry->add(*fake_);
    });
    call("MOV_NOVED");
    ASSERT_EQ(rows("NMVNOVED.TBL", {"CODTRA", "NOV_CLA", "DIAS_ACU", "DIAS_PAT"}), (std::vector<std::string>{"E01|11|5|3"}));
    call("NOM0501");
    EXPECT_EQ(amount("E01", "A16"), 20);   // the two days past the employer's three, at 10
    EXPECT_EQ(amount("E01", "A17"), 3);
    EXPECT_FALSE(amount("E02", "A16"));
    EXPECT_FALSE(amount("E02", "A17"));     // no sick leave: nothing posted
}

// The three writes a termination needs, each refused in turn by another terminal's lock.
TEST_F(NoveltyEntryTest, ABusySettlementHistoryRefusesTheTerminationAndWritesNothing) {
    settledIn2023("E01");
    openEntryOn("E01");
    {
        apptest::LockHolder other(folder(), "EMP1\\NMHISLIQ.DBF", 1);
        ASSERT_TRUE(other.holding());
        enters("2", "22", onDate(jd(2024, 1, 12)));
        EXPECT_FALSE(entry_.add(*fake_));
        EXPECT_NE(port().last().message.find(rt::uiText<u8"Histórico de Liquidaciones (NMHISLIQ.DBF) está en uso en otra terminal">),
                  std::string::npos)
            << port().last().message;
        EXPECT_EQ(settlementLog().calls, 0);
        EXPECT_TRUE(rows("NMVNOVED.TBL", kRowFields).empty());
        EXPECT_EQ(rows("NMLIQUID.DBF", {"FEC_LIQ"}), (std::vector<std::string>{"31-05-2023"}));
        EXPECT_EQ(employeeStatus("E01"), "A");
    }
    // Once the other terminal lets go, the same entry is stored.
    enters("2", "22", onDate(jd(2024, 1, 12)));
    EXPECT_TRUE(entry_.add(*fake_));
    EXPECT_EQ(employeeStatus("E01"), "L");
}

TEST_F(NoveltyEntryTest, ABusyNoveltyRowRefusesAChangeAndKeepsEveryRow) {
    openEntryOn("E01");
    enters("1", "11", sickLeave(jd(2024, 1, 10), 20));
    ASSERT_TRUE(entry_.add(*fake_));
    auto before = rows("NMVNOVED.TBL", kRowFields);
    apptest::LockHolder other(folder(), "EMP1\\NMVNOVED.TBL", 2);   // the continuation row
    ASSERT_TRUE(other.holding());
    fake_->kinds.accept();
    fake_->classes.then([](nov::ClassForm& f) {
        f.novelty.days = 40;
        return true;
    });
    EXPECT_FALSE(entry_.change(0, *fake_));
    EXPECT_NE(port().last().message.find("Novedades (nmvNoved.tbl)"), std::string::npos) << port().last().message;
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields), before);
}

TEST_F(NoveltyEntryTest, ABusyEmployeeRowRefusesDeletingATermination) {
    openEntryOn("E01");
    enters("2", "24", onDate(jd(2024, 1, 3)));
    ASSERT_TRUE(entry_.add(*fake_));
    auto novelties = rows("NMVNOVED.TBL", kRowFields);
    auto history = rows("NMHISLIQ.DBF", {"CODTRA", "FECH_LIQ"});
    apptest::LockHolder other(folder(), "EMP1\\NMCTATRA.DBF", 1);   // E01's row
    ASSERT_TRUE(other.holding());
    port().answer(2);
    EXPECT_FALSE(entry_.remove(0));
    EXPECT_NE(port().last().message.find("Trabajadores (NMCTATRA.DBF)"), std::string::npos) << port().last().message;
    EXPECT_EQ(rows("NMVNOVED.TBL", kRowFields), novelties);
    EXPECT_EQ(rows("NMHISLIQ.DBF", {"CODTRA", "FECH_LIQ"}), history);
    EXPECT_EQ(rows("NMLIQUID.DBF", {"FEC_LIQ"}), (std::vector<std::string>{"03-01-2024"}));
    EXPECT_EQ(employeeStatus("E01"), "L");
}

}  // namespace
}  // namespace novtest

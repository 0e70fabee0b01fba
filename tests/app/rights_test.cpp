// The rights editor: the item lists at NUM_MEN, the toggles, the operator rows and the save
// that replaces SACLAVES.ORG in one step (cut short in a child process, refused while held).
#include "app/shell/rights.h"

#include <filesystem>

#include "app/shell/login.h"
#include "app/shell/operatorsave.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/scopedtable.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"
#include "tests/app/child_process.h"

namespace apptest {
namespace {

using rt::Value;
namespace fs = std::filesystem;

// Creates an operators table under any file name with the structure of SACLAVES.ORG, so it can
// stand for the table itself or for its replacement. CLAVE takes the first three letters of the
// name, so LUIS gets "LUI", and V01 and V05 get the same rights. The note in TEXTO shows whether a
// replacement keeps the texts with their rows.
void makeOperators(const std::string& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    app::Table::create(file, app::tables::structureOf(*app::tables::findTable(app::kOperatorsTable)));
    app::ScopedTable t(file, "W", false);
    for (const auto& [name, v01] : rows) {
        t->append();
        t->put("CLAVE", text(name.substr(0, 3)));
        t->put("NOMBRE", text(name));
        t->put("CAMINO", text("DEMO1\\"));
        t->put("V01", text(v01));
        t->put("V05", text(v01));
        t->put("TEXTO", text("nota de " + name));
    }
    t->unlock();
}

// NOMBRE:V01 of every row, in table order.
std::string operatorsIn(const std::string& file) {
    app::ScopedTable t(file, "R", true);
    // A table that cannot be opened gives a text no expected value equals, so the comparison fails
    // with a readable reason.
    if (!t.open()) return "(no abre)";
    std::string out;
    for (t->goTop(); !t->eof(); t->skip()) out += t->text("NOMBRE") + ":" + t->text("V01") + ":" + t->text("TEXTO") + ";";
    return out;
}

Value entry(const char* caption, const char* code, const char* field) {
    return Value::array({text(caption), text(code), text(field)});
}

// Child job "cutsave|<folder>|<step>": replaces SACLAVES.ORG with NUEVO.DBF and stops for
// good after that step, to be ended there. "holdtable|<folder>": holds SACLAVES.ORG open
// until "release" appears.
struct RightsChild {
    // The work is done in the constructor of a static object, so a child process does its job
    // before any test starts. With a job of neither kind the constructor does nothing.
    RightsChild() {
        std::string job = childJob();
        if (job.rfind("cutsave|", 0) == 0) {
            size_t bar = job.rfind('|');
            // The folder lies between the first bar and the last. In "cutsave|/tmp/a|3" the last
            // bar is at 14, so 6 characters from position 8 give "/tmp/a" and the rest gives step
            // 3.
            fs::current_path(job.substr(8, bar - 8));
            int cut = std::stoi(job.substr(bar + 1));
            // The save calls this after each step. At the chosen one the child announces itself
            // and then waits for a file the test does not create, which holds the save at that
            // point until the parent ends the process.
            app::replaceOperators("NUEVO.DBF", [&](int step) {
                if (step != cut) return;
                announceFile("cut", "1");
                waitForFile("never", 120);
            });
            childReport("ended");
        }
        if (job.rfind("holdtable|", 0) == 0) {
            fs::current_path(job.substr(10));
            // Opened shared, and that is enough to make the parent's save refuse. The result goes
            // into "ready", so the parent can tell a held table from a failed open.
            bool opened = rt::runtime()
                              .call("DBUSEAREA", {Value::logical(true), Value(), text(app::kOperatorsTable), text("H"),
                                                  Value::logical(true)})
                              .asLogical();
            announceFile("ready", opened ? "1" : "0");
            waitForFile("release");
            childReport("done");
        }
    }
} rightsChild;

class RightsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        call("ERRORSYS");
        app::setPublic("G_CAMINO", text(""));
        // The folder for the working copy; the tests look for BuffPsw.dbf there.
        app::setPublic("USER", text("ABCDEFGH.123\\"));
        // The entries cover the edge cases too: "Sin campo" has no field to hold a right, and the
        // position of "Lejos", 26, lies outside V01.
        app::setPublic("AELMENU", Value::array({entry("Trabajadores", "0101T01", "V01"), entry("Empresas", "0101T03", "V01"),
                                               entry("Conceptos", "0201T03", "V05"), entry("Informe", "0201I04", "V05"),
                                               entry("Proceso", "0201P05", "V05"), entry("Sin campo", "0201T06", ""),
                                               entry("Lejos", "0202T26", "V01")}));
        makeOperators(app::kOperatorsTable, {{"ANA", "11011"}, {"LUIS", "00000"}});
    }
    void TearDown() override {
        // The tables are closed before the base class tidies up, and the screens and USER are
        // reset so that nothing passes to the next test.
        call("DBCLOSEALL");
        app::ui::installScreen<app::RightsScreen>(nullptr);
        app::ui::installScreen<app::OperatorScreen>(nullptr);
        app::setPublic("USER", text(""));
        AppTest::TearDown();
    }
    std::string table() { return operatorsIn(app::kOperatorsTable); }
};

// Plays the operator: the steps run on the open session, and their return is the operator leaving
// the editor, which brings up the question whether to save.
struct ScriptedRights : app::RightsScreen {
    std::function<void(app::RightsSession&)> steps;
    void run(app::RightsSession& s) override { steps(s); }
};
// The answer to the closing question must be queued on the port before this call, since editRights
// asks it before returning.
void editWith(std::function<void(app::RightsSession&)> steps) {
    auto s = std::make_unique<ScriptedRights>();
    s->steps = std::move(steps);
    app::ui::installScreen<app::RightsScreen>(std::move(s));
    app::editRights();
}

TEST_F(RightsTest, ListsTakeEachRightAtItsNumMen) {
    app::ScopedTable t(app::kOperatorsTable, "R", true);
    // The lists read the rights from the current record, so the table has to stand on ANA.
    t->goTop();   // ANA: 11011
    struct Case {
        int option, combo;
        std::vector<std::string> shown;   // caption=right
    } cases[] = {
        {1, 1, {"Trabajadores=Si", "Empresas=No"}},
        {5, 1, {"Conceptos=No", "Sin campo="}},
        {5, 2, {"Lejos="}},
        {2, 1, {"="}},   // nothing of that menu: one empty row
    };
    // ANA has "11011" in V01 and V05: position 1 gives "Si" and position 3 gives "No". An entry
    // without a field or with a position outside it is still listed, with an empty right.
    for (const Case& c : cases) {
        app::RightsLists l = app::rightsLists(app::menuEntries(), c.option, c.combo, *t);
        std::vector<std::string> got;
        for (const app::RightsItem& i : l.shown) got.push_back(i.caption + "=" + i.right);
        EXPECT_EQ(got, c.shown) << c.option << "/" << c.combo;
    }
    // The same menu also fills the other two lists: "Informe" reads position 4 of V05 and
    // "Proceso" position 5, both "1".
    app::RightsLists l = app::rightsLists(app::menuEntries(), 5, 1, *t);
    ASSERT_EQ(l.informs.size(), 1u);
    EXPECT_EQ(l.informs[0].caption + "=" + l.informs[0].right, "Informe=Si");
    EXPECT_EQ(l.processes[0].caption + "=" + l.processes[0].right, "Proceso=Si");
}

TEST_F(RightsTest, ToggleWritesAtTheItemsNumMenAndRefusesWhatDoesNotFit) {
    app::ScopedTable t(app::kOperatorsTable, "R", true);
    t->goTop();
    app::RightsLists l = app::rightsLists(app::menuEntries(), 1, 1, *t);
    // "Empresas" is the list's second row but its right lies at position 3.
    EXPECT_EQ(app::toggleRight(*t, l.shown[1]), "");
    // The item in the list changes together with the record, so the screen need not build the
    // lists again.
    EXPECT_EQ(l.shown[1].right, "Si");
    EXPECT_EQ(t->text("V01").substr(0, 5), "11111");
    EXPECT_EQ(app::toggleRight(*t, l.shown[0]), "");
    EXPECT_EQ(t->text("V01").substr(0, 5), "01111");
    // Three rights that cannot be written: a position outside the field, no field name, and a
    // field the table does not have. Each must answer a message, and V01 must still read "01111"
    // at the end.
    app::RightsItem far{"Lejos", "", "V01", 26}, none{"Sin campo", "", "", 6}, wrong{"Otro", "", "V99", 1};
    for (app::RightsItem* i : {&far, &none, &wrong}) EXPECT_NE(app::toggleRight(*t, *i), "") << i->caption;
    EXPECT_EQ(rt::lib::rightTrimmed(t->text("V01")), "01111");
}

TEST_F(RightsTest, ASavedChangeReplacesTheTableAndTheWorkingFilesGo) {
    std::string before = table();
    // Button answers count from 1. Cancel comes first because it must leave "11011" in place; the
    // second round then turns the first right from 1 to 0 and saves "01011".
    for (int answer : {2, 1}) {   // " &Cancelar " keeps the table, "  &Grabar  " replaces it
        port().answer(answer);
        editWith([](app::RightsSession& s) {
            s.setView(1, 1);
            EXPECT_TRUE(s.toggle(0));   // ANA's "Trabajadores"
        });
        EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"  &Grabar  ", " &Cancelar "}));
        // The working copy goes after a cancel as well as after a save.
        EXPECT_FALSE(fs::exists(folder() / "ABCDEFGH.123" / "BuffPsw.dbf"));
        if (answer == 2) {
            EXPECT_EQ(table(), before);
        }
    }
    EXPECT_EQ(table(), "ANA:01011:nota de ANA;LUIS:00000:nota de LUIS;");
    EXPECT_FALSE(fs::exists(folder() / "SACLAVES.SWP"));
}

struct ScriptedOperator : app::OperatorScreen {
    std::vector<app::OperatorForm> typed;
    // Gives out the queued forms one per call, and answers as a cancel once they are used up.
    bool edit(app::OperatorForm& f) override {
        if (typed.empty()) return false;
        f = typed.front();
        typed.erase(typed.begin());
        return true;
    }
};

TEST_F(RightsTest, NewOperatorsNeedAnUnusedCodeAndDeletionAsksFirst) {
    auto form = std::make_unique<ScriptedOperator>();
    // One editOperator call uses up all three forms, because a refused code brings the form back.
    // "ana" clashes with ANA despite the small letters, the empty code is refused with the same
    // message, and "pepe" is accepted.
    form->typed = {{true, "ana", "x", "DEMO1\\"}, {true, "", "y", ""}, {true, "pepe", "pepe ruiz", "demo2\\"}};
    app::ui::installScreen<app::OperatorScreen>(std::move(form));
    port().answer(1).answer(2).answer(1);   // deleting LUIS: "No", then "Si"; leaving: "Grabar"
    editWith([](app::RightsSession& s) {
        EXPECT_TRUE(s.editOperator(true));
        s.buffer().goTop();
        s.buffer().skip();   // name order: ANA, LUIS, PEPE RUIZ
        // The first answer is "No", so LUIS stays and is still the current row for the second try.
        EXPECT_FALSE(s.deleteOperator());
        EXPECT_TRUE(s.deleteOperator());
    });
    int refused = 0;
    for (const app::ui::Shown& sh : port().shown()) refused += sh.message == rt::uiText<u8"Código ya existe">;
    EXPECT_EQ(refused, 2);
    app::ScopedTable t(app::kOperatorsTable, "R", true);
    std::string rows;
    for (t->goTop(); !t->eof(); t->skip()) rows += t->text("CLAVE") + "/" + t->text("NOMBRE") + "/" + t->text("CAMINO") + ";";
    // Code, name and folder were typed in small letters and are stored in capitals.
    EXPECT_EQ(rows, "ANA/ANA/DEMO1\\;PEPE/PEPE RUIZ/DEMO2\\;");
    t->goBottom();
    // PEPE RUIZ sorts last, so this is the new operator, who starts with all 40 rights of V05
    // granted.
    EXPECT_EQ(t->text("V05"), std::string(40, '1'));
}

TEST_F(RightsTest, ASaveCutShortLeavesTheOldOrTheNewTableWhole) {
    std::string before = table();
    for (int step = 1; step <= 6; ++step) {
        // Both tables are made afresh each round, because an earlier round may have put the new
        // table in place of the old one.
        makeOperators(app::kOperatorsTable, {{"ANA", "11011"}, {"LUIS", "00000"}});
        makeOperators("NUEVO.DBF", {{"ANA", "00000"}, {"EVA", "11111"}, {"LUIS", "10101"}});
        std::string after = operatorsIn("NUEVO.DBF");
        // A "cut" file from the round before would make the parent believe that this child had
        // already reached its step.
        fs::remove(folder() / "cut");
        {
            RunningChild child("cutsave|" + folder().string() + "|" + std::to_string(step));
            ASSERT_TRUE(child.madeFile((folder() / "cut").string())) << step;
        }   // ended here, as a crash would
        // Recovery must settle the save either way: cut after step 1 or 2 the old rows come back,
        // and from step 3 on the new ones stand. No side files may remain.
        app::recoverOperators();
        EXPECT_EQ(table(), step < 3 ? before : after) << "cut after step " << step;
        EXPECT_FALSE(fs::exists(folder() / "SACLAVES.SWP")) << step;
        EXPECT_FALSE(fs::exists(folder() / "SACLAVEN.ORG")) << step;
    }
}

TEST_F(RightsTest, WhileAnotherTerminalHoldsTheTableTheSaveIsRefusedAndTheCopyKept) {
    std::string before = table();
    RunningChild holder("holdtable|" + folder().string());
    // Waits until the child really has the table open; otherwise the save could get in first and
    // succeed.
    ASSERT_EQ(holder.announced((folder() / "ready").string()), "1");
    port().answer(1).answer(2);   // "Grabar", then "Cancelar" on the refusal
    editWith([](app::RightsSession& s) {
        s.setView(1, 1);
        EXPECT_TRUE(s.toggle(0));
    });
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"&Reintentar", "&Cancelar"}));
    EXPECT_NE(port().last().message.find("otra terminal"), std::string::npos);
    EXPECT_EQ(table(), before);
    // After a refusal the working copy is the only place that holds the change, so unlike after an
    // ordinary cancel it must stay.
    fs::path copy = folder() / "ABCDEFGH.123" / "BuffPsw.dbf";
    EXPECT_TRUE(fs::exists(copy));
    std::ofstream(folder() / "release") << "1";
    // The child must have ended, and with it its hold on the table, before the save is tried again
    // from the kept copy.
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_EQ(app::replaceOperators("ABCDEFGH.123\\BuffPsw.dbf"), app::OperatorsSave::Saved);
    EXPECT_EQ(table(), "ANA:01011:nota de ANA;LUIS:00000:nota de LUIS;");
}

TEST_F(RightsTest, TheCompanyPickerAnswersTheFolderWithItsBackslash) {
    app::Table::create("NMCOM.NOM", app::tables::structureOf(*app::tables::findTable("NMCOM.NOM")));
    {
        app::ScopedTable t("NMCOM.NOM", "W", false);
        for (const char* f : {"DEMO1", "DEMO2"}) {
            t->append();
            t->put("EMPRESA", text(std::string("Empresa ") + f));
            // Stored without a backslash, so the one in the answer is added by BROWSEMPR.
            t->put("CAMINO", text(f));
        }
        t->unlock();
    }
    // The first call takes row 0, DEMO1; the second is cancelled by -1 and answers the folder it
    // was given.
    port().answer(0).answer(-1);
    EXPECT_EQ(call("BROWSEMPR", {text("DEMO2\\"), Value(), Value(), text("Empresa")}).str(), "DEMO1\\");
    EXPECT_EQ(port().last().title, "Seleccione Empresa");
    EXPECT_EQ(call("BROWSEMPR", {text("DEMO2\\")}).str(), "DEMO2\\");
}

}  // namespace
}  // namespace apptest

// The company register over a demo program folder: the save's checks and field mapping, a new
// company's number and files, locked writes against another process, the deletion's refusals,
// the copy of another company's definitions, the accounting company in stand-in products, and
// the terminals' control.
#include "app/shell/companyregister.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "app/shell/appstate.h"
#include "app/shell/company.h"
#include "app/shell/companyfilesform.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/semaphore.h"
#include "app/shell/structurechange.h"
#include "runtime/lib/uitext.h"
#include "tests/app/child_process.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;
namespace fs = std::filesystem;

// Child job "lockrow|<folder>|<table>|<record>": holds that record's lock until "release" appears.
struct RowLockChild {
    // Built before main in every start of this program, the parent's included. There childJob is
    // "" and the constructor returns at once. In the child, childReport ends the process, so no
    // test runs.
    RowLockChild() {
        std::string job = childJob();
        if (job.rfind("lockrow|", 0) != 0) return;
        std::vector<std::string> parts;
        // Splits at each bar and takes the end of the text as a last bar. For "a|b", from is 0,
        // then 2, then 4, which is past the size 3 and ends the loop with the parts "a" and "b".
        for (size_t from = 0, bar; from <= job.size(); from = bar + 1) {
            bar = job.find('|', from);
            if (bar == std::string::npos) bar = job.size();
            parts.push_back(job.substr(from, bar - from));
        }
        // The table path, "ready" and "release" are all relative, so the folder must be changed
        // before any of them is used.
        fs::current_path(parts[1]);
        rt::Runtime& r = rt::runtime();
        // The last argument opens the table shared, so the parent can open it as well and meets
        // only the record's lock.
        r.call("DBUSEAREA", {Value::logical(true), Value(), text(parts[2]), text("H"), Value::logical(true)});
        r.call("DBGOTO", {num(std::stoll(parts[3]))});
        // Announced after the lock attempt, so a parent that has read "1" knows the record is
        // held.
        announceFile("ready", r.call("RLOCK").asLogical() ? "1" : "0");
        // Bounded by the default 60 seconds. The child ends after that even if no release came,
        // and its lock goes with it.
        waitForFile("release");
        childReport("done");
    }
} rowLockChild;

// Child job "<folder>|copy|<stage>": DUPLIALL of the first other company's definitions into
// DEMO1, the process ended at once when it reaches `stage`.
struct CopyChild {
    CopyChild() {
        std::string job = childJob();
        size_t bar = job.find("|copy|");
        // The folder comes first in this job, so it is known by the marker in the middle and not
        // by its start.
        if (bar == std::string::npos) return;
        // 6 is the length of "|copy|". In "C:\T|copy|listed" the bar is at 4, so the stage starts
        // at 10 and the folder is the first 4 characters.
        std::string stage = job.substr(bar + 6);
        fs::current_path(job.substr(0, bar));
        // No fixture has run before main, so the child prepares for itself what the copy needs:
        // the functions, a scripted port, the error handler, the public variables and the table
        // paths.
        app::registerShellFunctions();
        auto port = std::make_unique<app::ui::ScriptedPort>();
        port->answer(2).answer(0);   // "Si", then the first company listed
        app::ui::installPort(std::move(port));
        rt::runtime().call("ERRORSYS", {});
        app::declareAccessBookkeeping();
        app::setPublic("USER", text("ABCDEFGH.123\\"));
        app::setPublic("G_CAMINO", text("DEMO1\\"));
        app::setTablePaths();
        bool ok = app::copyDefinitions([&](const std::string& s) {
            // Ends without destructors or flushing, as a killed process would. Code 3 tells the
            // parent that the stage was reached; a stage that never comes ends in childReport with
            // code 0.
            if (s == stage) std::_Exit(3);
        });
        childReport(ok ? "done" : "refused");
    }
} copyChild;

// Keeps the process-wide settings these tests change from reaching the next test: the root where
// sibling products are looked for, and the installed screens.
class CompanyRegisterTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        previousRoot_ = app::appState().siblingRoot;
    }
    void TearDown() override {
        app::appState().siblingRoot = previousRoot_;
        // Screens outlive the test body, and a scripted one may hold references to the test's
        // locals, so they are taken out here.
        app::ui::installScreen<app::CompanyListScreen>(nullptr);
        app::ui::installScreen<app::TerminalsScreen>(nullptr);
        DemoFolderTest::TearDown();
    }
    // Sets only the name and the folder. The date, which the save also demands, and the pay type
    // come from newCompanyRecord.
    app::CompanyRecord newCompany(const std::string& folderName) {
        app::CompanyRecord r = app::newCompanyRecord();
        r[app::kEmpresa] = text("Nueva Empresa");
        r[app::kCamino] = text(folderName);
        return r;
    }
    // DEMO1 chosen, so this terminal is active there.
    void chooseDemo1() {
        port().answer(0);
        ASSERT_TRUE(app::selectCompany());
    }
    // The register's row `n` as the modification form loads it.
    app::CompanyRecord rowOf(int n) {
        // companyRecordOfRow reads the row the register stands on, so the table must be open and
        // moved first. It closes again when the function returns.
        app::ScopedTable reg(app::kRegisterFile, app::kRegisterAlias, true);
        reg->goTo(n);
        return app::companyRecordOfRow();
    }
    size_t shownCount(const std::string& message) {
        size_t n = 0;
        // The comparison adds 1 or 0, so only messages equal to the whole text are counted.
        for (const app::ui::Shown& s : port().shown()) n += s.message == message;
        return n;
    }
    void release(RunningChild& child) {
        // The child waits for the file to exist, not for its contents. Waiting for its end
        // afterwards makes sure the lock is gone before the test goes on.
        std::ofstream(folder() / "release") << "1";
        EXPECT_EQ(child.wait(), 0);
    }
    std::string previousRoot_;
};

TEST_F(CompanyRegisterTest, SaveNeedsNameDateAndFolder) {
    const std::string need = rt::uiText<u8"Debe indicar, por lo menos, Nombre, Fecha y Ubicación de los Datos">;
    struct Case {
        app::CompanySlot emptied;
        Value blank;
    } cases[] = {{app::kEmpresa, text(std::string(30, ' '))}, {app::kFechaIni, Value::date(0)}, {app::kCamino, text("")}};
    // One field is blanked at a time in a record that is otherwise complete, so each refusal is
    // due to that field. A name of 30 spaces must count as empty.
    for (const Case& c : cases) {
        app::CompanyRecord r = newCompany("NUEVA");
        r[c.emptied] = c.blank;
        EXPECT_FALSE(app::saveCompany(r, 'I'));
        EXPECT_EQ(port().last().message, need);
        EXPECT_EQ(port().last().title, rt::uiText<u8"Atención">);
    }
    // The folder is one plain name: no path reaches outside the program folder.
    for (const char* unsafe : {"..\\OTRA", "C:\\X", "A/B", "DEMASIADOLARGA"}) {
        // The four names stand for a step up, a drive, a separator inside the name, and a length
        // of 14 letters where 8 are allowed.
        app::CompanyRecord r = newCompany(unsafe);
        EXPECT_FALSE(app::saveCompany(r, 'I')) << unsafe;
        EXPECT_EQ(port().last().message,
                  rt::uiText<u8"La Ubicación de los Datos es el nombre de una carpeta:\nhasta 8 letras, sin rutas ni signos.">);
    }
    // The 2 rows of the demo register are still the only ones and no folder was made, so the
    // checks come before any writing.
    EXPECT_EQ(rowsOf("NMCOM.NOM"), 2);
    EXPECT_FALSE(fs::exists(folder() / "NUEVA"));
}

TEST_F(CompanyRegisterTest, NewCompanyOverAnExistingFolderIsRefusedAndNothingWritten) {
    fs::create_directories(folder() / "NUEVA");   // even an empty one
    app::CompanyRecord r = newCompany("NUEVA");
    EXPECT_FALSE(app::saveCompany(r, 'I'));
    EXPECT_EQ(port().last().message, rt::uiText<u8"Error en la creación del subdirectorio">);
    EXPECT_EQ(rowsOf("NMCOM.NOM"), 2);
    EXPECT_TRUE(fs::is_empty(folder() / "NUEVA"));
}

TEST_F(CompanyRegisterTest, StoredFormsOfTheChoices) {
    const std::pair<const char*, const char*> taxKinds[] = {
        {"NIT", "NIT"}, {rt::uiText<u8"Cédula">, "CC"}, {"Pasaporte", "PSP"}, {"", "PSP"}};
    // The last pair is the fallback: an empty choice is stored as "PSP", like a passport. Among
    // the pay types below, an unknown one is stored as "C", like "Catorcenal".
    for (const auto& [choice, stored] : taxKinds) EXPECT_EQ(app::storedTaxKind(choice), stored) << choice;
    const std::pair<const char*, const char*> payTypes[] = {{"Semanal", "S"}, {"Quincenal", "Q"}, {"Mensual", "M"},
                                                            {"Decanal", "D"}, {"Catorcenal", "C"}, {"Otra", "C"}};
    for (const auto& [choice, stored] : payTypes) EXPECT_EQ(app::storedPayType(choice), stored) << choice;
    // The fields copied as they stand: every register field but the converted and conditional ones.
    std::set<std::string> copied;
    for (const app::RegisterField& f : app::copiedRegisterFields()) copied.insert(f.field);
    // The names went through a set, so this means 16 different fields. A new register field
    // changes the number, and must be either copied as it stands or converted on its own.
    EXPECT_EQ(copied.size(), 16u);
    for (const char* converted : {"ID_EMP", "T_NIT", "TIPO_NOM", "PTH_CONTAB", "PRG_CONTAB"})
        EXPECT_EQ(copied.count(converted), 0u) << converted;
}

TEST_F(CompanyRegisterTest, ModificationWritesTheMappedFieldsAndKeepsThisTerminalActive) {
    chooseDemo1();
    app::CompanyRecord r = rowOf(1);
    EXPECT_EQ(r[app::kTipoNom].str(), "Quincenal");
    r[app::kTNit] = text(rt::uiText<u8"Cédula">);
    r[app::kTipoNom] = text("Catorcenal");
    r[app::kCiudad] = text("Cali");
    // This choice must win over the folder and program set below it: both stored fields are
    // expected to read "NO INTEGRAR".
    r[app::kEmpContab] = text("NO INTEGRAR");
    r[app::kPthContab] = text("CONTA1");
    r[app::kPrgContab] = text("\\VUVAD\\");
    {
        // A modification goes to the row the open register stands on, hence the move before the
        // save. The block closes the table before lookup reads it.
        app::ScopedTable reg(app::kRegisterFile, app::kRegisterAlias, true);
        reg->goTo(1);
        ASSERT_TRUE(app::saveCompany(r, 'M'));
    }
    // lookup keeps the field's padding, so "CC" comes back with a blank. The longer fields are cut
    // to the length of the expected text, 11 for "NO INTEGRAR".
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "T_NIT").str(), "CC ");
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "TIPO_NOM").str(), "C");
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "ID_EMP").str(), "01");
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "PTH_CONTAB").str().substr(0, 11), "NO INTEGRAR");
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "PRG_CONTAB").str().substr(0, 11), "NO INTEGRAR");
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "DEMO1", "CIUDAD").str().substr(0, 4), "Cali");
    // The company did not change: this terminal stays active in it.
    EXPECT_EQ(lookup("DEMO1\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "S");
    // Loaded again, a stored "C" shows as "Catorcenal".
    EXPECT_EQ(rowOf(1)[app::kTipoNom].str(), "Catorcenal");
    EXPECT_EQ(rowOf(1)[app::kTNit].str(), rt::uiText<u8"Cédula">);
}

TEST_F(CompanyRegisterTest, NewCompanyTakesTheHighestNumberPlusOneAndBecomesCurrent) {
    chooseDemo1();
    {   // DEMO1's row ("01") goes: a count would give "02" again.
        // Opened for this process alone (false), which pack needs. Packing takes the removed row
        // out of the file, leaving only "02".
        app::ScopedTable reg(app::kRegisterFile, app::kRegisterAlias, false);
        reg->goTo(1);
        reg->remove();
        reg->pack();
    }
    app::CompanyRecord r = newCompany("NUEVA");
    ASSERT_TRUE(app::saveCompany(r, 'I'));
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "NUEVA", "ID_EMP").str(), "03");
    // The record was never given a pay type here, so this is the default of newCompanyRecord in
    // its stored form.
    EXPECT_EQ(lookup("NMCOM.NOM", "CAMINO", "NUEVA", "TIPO_NOM").str(), "Q");
    EXPECT_TRUE(fs::exists(folder() / "NUEVA" / "NMCTATRA.DBF"));
    EXPECT_EQ(app::textVar("G_CAMINO"), "NUEVA\\");
    // The company changed: this terminal left DEMO1 and works in the new one.
    EXPECT_EQ(lookup("DEMO1\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "N");
    EXPECT_EQ(lookup("NUEVA\\NMUSERS.DBF", "TERMINAL", "ABCDEFGH.123", "ACTIVO").str(), "S");
}

TEST_F(CompanyRegisterTest, FileBuildingStopsWhenTheTablesCouldNotBeMade) {
    int indexed = 0;
    app::CompanyFileSteps steps;
    // A step that answers false must stop the building. The bags step counts its calls, and 0
    // shows that indexing never began on tables that were not made.
    steps.tables = [](const Value&, const Value&) { return false; };
    steps.bags = [&](const Value&, const Value&) {
        ++indexed;
        return true;
    };
    EXPECT_FALSE(app::buildCompanyFiles(steps));
    EXPECT_EQ(indexed, 0);
    EXPECT_EQ(port().last().message, rt::uiText<u8"La creación de los ficheros de la empresa se detuvo sin terminar.\n"
                                                 u8"Revise la carpeta de la empresa y ejecute Automantenimiento General.">);
}

// The building dialog's pairs: each shown as its step begins, its meter and label handed to it.
TEST_F(CompanyRegisterTest, FileBuildingShowsEachPairAsItsStepBeginsAndHandsItsMeter) {
    // Runs the work at once and gives each pair recognisable values: pair 1 gets 10 and 11, pair 2
    // gets 20 and 21. The step that receives them shows which pair it was handed. closed turns
    // true only after the work has returned.
    struct FakeDialog : app::CompanyFilesScreen {
        std::vector<int> shown;
        bool closed = false;
        void run(const std::function<void(const ShowPair&)>& work) override {
            work([this](int pair) {
                shown.push_back(pair);
                return app::MeterPair{Value::integer(pair * 10), Value::integer(pair * 10 + 1)};
            });
            closed = true;
        }
    };
    auto owned = std::make_unique<FakeDialog>();
    // Kept because ownership moves to the installed screen. The pointer is good only until that
    // screen is replaced, so the results are copied out before nullptr is installed.
    FakeDialog* dialog = owned.get();
    app::ui::installScreen<app::CompanyFilesScreen>(std::move(owned));
    std::vector<std::string> calls;
    auto step = [&](const char* name) {
        // The returned function outlives this call, so name is captured by value. calls belongs to
        // the test and can be held by reference.
        return [&calls, name](const Value& meter, const Value& label) {
            calls.push_back(std::string(name) + " " + std::to_string(meter.asInt64()) + " " + std::to_string(label.asInt64()));
            return true;
        };
    };
    app::buildCompanyFiles({.tables = step("ININOM"), .bags = step("INDEXNOM")});
    const std::vector<int> shown = dialog->shown;
    const bool closed = dialog->closed;
    app::ui::installScreen<app::CompanyFilesScreen>(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"ININOM 10 11", "INDEXNOM 20 21"}));
    // Three pairs are shown for the two steps given, so the third appears here and has no entry in
    // calls.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(closed);
}

TEST_F(CompanyRegisterTest, ModificationWaitsForTheRowLockAndKeepsTheEntry) {
    RunningChild holder("lockrow|" + folder().string() + "|NMCOM.NOM|1");
    // The save must not be tried before the child holds record 1, or it could succeed and prove
    // nothing.
    ASSERT_EQ(holder.announced((folder() / "ready").string()), "1");
    app::CompanyRecord r = rowOf(1);
    r[app::kCiudad] = text("Cali");
    app::ScopedTable reg(app::kRegisterFile, app::kRegisterAlias, true);
    reg->goTo(1);
    // A refused save must leave both sides as they were: the row keeps its old city and the record
    // keeps the typed one, so the same record can be saved again after the release.
    EXPECT_FALSE(app::saveCompany(r, 'M'));
    EXPECT_EQ(port().last().message, rt::uiText<u8"Otro terminal está modificando esta empresa.\nIntente de nuevo más tarde.">);
    EXPECT_EQ(r[app::kCiudad].str(), "Cali");   // the entry is kept
    EXPECT_EQ(reg->text("CIUDAD"), rt::uiText<u8"Bogotá">);
    release(holder);
    EXPECT_TRUE(app::saveCompany(r, 'M'));
    reg->goTo(1);
    EXPECT_EQ(reg->text("CIUDAD"), "Cali");
}

// The control of terminals: each showing switches the rows the script names.
struct ScriptedTerminals : app::TerminalsScreen {
    // Must be set before control is called, since calling an empty std::function throws. A test
    // that only lists the terminals can leave it unset.
    std::function<void(app::TerminalsForm&)> onControl;
    std::vector<std::string> listed;
    void list(app::TerminalsForm& f) override {
        for (const app::TerminalRow& r : f.rows) listed.push_back(r.terminal + "=" + r.activo);
    }
    void control(app::TerminalsForm& f) override { onControl(f); }
};

TEST_F(CompanyRegisterTest, TerminalSwitchWaitsForTheRowLock) {
    // The table has no rows before this, so the new one is record 1 for the child's lock and
    // rows[0] for the form.
    addRow("DEMO1\\NMUSERS.DBF", {{"TERMINAL", text("OTRATERM.001")}, {"ACTIVO", text("S")}});
    RunningChild holder("lockrow|" + folder().string() + "|DEMO1\\NMUSERS.DBF|1");
    ASSERT_TRUE(holder.madeFile((folder() / "ready").string()));
    auto screen = std::make_unique<ScriptedTerminals>();
    std::vector<bool> results;
    // Runs inside the ADMONUSERS call, with the form open. The first switch meets the child's lock
    // and fails. After the release the same switch succeeds, and the form's own row must read "N"
    // as well as the table's.
    screen->onControl = [&](app::TerminalsForm& f) {
        results.push_back(f.toggle(0));
        release(holder);
        results.push_back(f.toggle(0));
        results.push_back(f.rows[0].activo == "N");
    };
    app::ui::installScreen<app::TerminalsScreen>(std::move(screen));
    call("ADMONUSERS");
    EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
    // Two switches were tried and one was refused, so the message must appear once.
    EXPECT_EQ(shownCount(rt::uiText<u8"Otro terminal está cambiando este terminal.\nIntente de nuevo más tarde.">), 1u);
    EXPECT_EQ(lookup("DEMO1\\NMUSERS.DBF", "TERMINAL", "OTRATERM.001", "ACTIVO").str(), "N");
}

TEST_F(CompanyRegisterTest, TerminalListShowsEveryRow) {
    addRow("DEMO1\\NMUSERS.DBF", {{"TERMINAL", text("OTRATERM.001")}, {"ACTIVO", text("S")}});
    addRow("DEMO1\\NMUSERS.DBF", {{"TERMINAL", text("OTRATERM.002")}, {"ACTIVO", text("N")}});
    auto screen = std::make_unique<ScriptedTerminals>();
    // Taken before the move. The object stays alive in the installed screen until TearDown removes
    // it, so it can be read after the call.
    ScriptedTerminals& shown = *screen;
    app::ui::installScreen<app::TerminalsScreen>(std::move(screen));
    call("LASTERMINLS");
    EXPECT_EQ(shown.listed, (std::vector<std::string>{"OTRATERM.001=S", "OTRATERM.002=N"}));
    // An empty alias means that work area 1 is free: the listing has closed its table.
    EXPECT_EQ(call("ALIAS", {num(1)}).str(), "");
}

TEST_F(CompanyRegisterTest, DeletionRefusals) {
    chooseDemo1();
    addRow("DEMO2\\NMUSERS.DBF", {{"TERMINAL", text("OTRATERM.001")}, {"ACTIVO", text("S")}});
    addRow("DEMO2\\NMUSERS.DBF", {{"TERMINAL", text("ABCDEFGH.123")}, {"ACTIVO", text("S")}});
    fs::create_directories(folder() / "PRUEBA");
    // The folder is compared without case or end blanks, so "prueba " is still the sample company.
    // The last three would erase far more than one company: ".." is the parent of the program
    // folder, "DEMO1\.." is the program folder itself and "C:\" is a whole drive.
    struct Case {
        const char* camino;
        std::string message;
    } cases[] = {
        {"PRUEBA", "Empresa de Pruebas no puede ser borrada."},
        {"prueba ", "Empresa de Pruebas no puede ser borrada."},
        {"DEMO2", rt::uiText<u8"Por favor reintente más tarde.\r\nEn el momento hay Usuarios usando el Sistema.">},
        {"   ", rt::uiText<u8"Esta fila del registro de empresas está en blanco (una grabación interrumpida):\n"
                         u8"no tiene carpeta de datos que borrar.">},
        {"..", rt::uiText<u8"La carpeta \"..\" no es una subcarpeta de la del programa:\nno se borra la empresa.">},
        {"DEMO1\\..", rt::uiText<u8"La carpeta \"DEMO1\\..\" no es una subcarpeta de la del programa:\nno se borra la empresa.">},
        {"C:\\", rt::uiText<u8"La carpeta \"C:\\\" no es una subcarpeta de la del programa:\nno se borra la empresa.">},
    };
    app::ScopedTable reg(app::kRegisterFile, app::kRegisterAlias, false);
    ASSERT_TRUE(reg.open());
    for (const Case& c : cases) {
        reg->goTo(2);
        EXPECT_FALSE(app::deleteCompany({"X", c.camino, ""})) << c.camino;
        EXPECT_EQ(port().last().message, c.message) << c.camino;
    }
    // Counted once after all the cases: none of the refusals may have removed a row, and the files
    // of DEMO2 must still be there.
    EXPECT_EQ(reg->recCount(), 2);
    EXPECT_TRUE(fs::exists(folder() / "DEMO2" / "NMCTATRA.DBF"));
}

TEST_F(CompanyRegisterTest, DeletingTheCurrentCompanyErasesItsFolderAndAsksForAnother) {
    chooseDemo1();
    // Makes sure there is a subfolder inside DEMO1, so the check further down proves that the
    // deletion goes into subfolders too.
    ASSERT_TRUE(fs::exists(folder() / "DEMO1" / "ABCDEFGH.123"));   // the terminal's folder
    // The list (the port's pick-list here): DEMO1; "Si"; the notice; then the new pick: DEMO2.
    port().answer(0).answer(1).answer(1).answer(0);
    // The last queued answer is 0 and yet gives DEMO2: with DEMO1 gone, it is the first and only
    // company listed.
    call("ELIMEMPR");
    EXPECT_TRUE(shownMessage(rt::uiText<u8"Seguro desea eliminar la empresa  \"Empresa de Demostración 1\" ?">));
    EXPECT_TRUE(shownMessage("Debe seleccionar una empresa"));
    EXPECT_FALSE(fs::exists(folder() / "DEMO1"));
    EXPECT_EQ(rowsOf("NMCOM.NOM"), 1);
    EXPECT_EQ(app::textVar("G_CAMINO"), "DEMO2\\");
    EXPECT_TRUE(fs::exists(folder() / "DEMO2" / "NMCTATRA.DBF"));
}

TEST_F(CompanyRegisterTest, DefinitionsAreCopiedIntoTheCurrentCompanyUnderTheSemaphore) {
    chooseDemo1();
    addRow("DEMO2\\NMCONSTA.DBF", {{"CONST", text("COPIADA")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1")}});
    // T1 gets its file below and T2 gets none, so one run covers both a table file that is copied
    // and one that is reported as not found.
    addRow("DEMO2\\NMHTABLA.DBF", {{"CODTABLA", text("T1")}, {"FILENAME", text("NMVT1")}});
    addRow("DEMO2\\NMHTABLA.DBF", {{"CODTABLA", text("T2")}, {"FILENAME", text("NMVT2")}});
    writeFile(folder() / "DEMO2" / "NMVT1.TBL", "tabla");
    port().answer(2).answer(0);   // "Si", then the first row: DEMO2, the current company hidden
    EXPECT_TRUE(app::copyDefinitions());
    EXPECT_EQ(lookup("DEMO1\\NMCONSTA.DBF", "CONST", "COPIADA", "VAL_CHAR").str().substr(0, 1), "1");
    EXPECT_EQ(readFile(folder() / "DEMO1" / "NMVT1.TBL"), "tabla");
    EXPECT_TRUE(shownMessage(std::string(rt::uiText<u8"Tablas no encontradas para importación:\r\n\r\n">) + "DEMO2\\NMVT2.TBL\r\n"));
    // Nothing left beside, the semaphore free again, and the bags describe the new rows.
    for (const auto& e : fs::directory_iterator(folder() / "DEMO1")) EXPECT_NE(e.path().extension(), ".$CP");
    EXPECT_TRUE(app::semStatus());
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCONSTA.DBF"), text("C"), Value::logical(true)});
    // The seek goes through the index bag, not the rows. A bag left from before the copy would not
    // find COPIADA, even with the row in the table.
    call("ORDLISTADD", {text("DEMO1\\NMCOSTX1.CDX")});
    EXPECT_TRUE(call("DBSEEK", {text("COPIADA")}).asLogical());
    call("DBCLOSEAREA");
}

TEST_F(CompanyRegisterTest, ACopyKilledAtAnyStepLeavesTheDefinitionsAllOldOrAllNew) {
    addRow("DEMO2\\NMCONSTA.DBF", {{"CONST", text("COPIADA")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1")}});
    addRow("DEMO2\\NMCONCEP.DBF", {{"CODCON", text("Z99")}, {"NOMCON", text("COPIADO")}});
    const std::vector<std::string> copied = {"NMCAMTRA.DBF", "NMCONCEP.DBF", "NMCONSTA.DBF", "NMDESCRI.DBF", "NMESTTRA.DBF"};
    // A file of the folder by its name whatever the case of its letters.
    auto named = [](const fs::path& dir, const std::string& name) {
        // The program may write these names in mixed case, as in "nmCamTra.dbf", and on a file
        // system that tells case apart a direct path would miss them. With no match the plain path
        // is returned.
        for (const auto& e : fs::directory_iterator(dir))
            if (rt::upperName(e.path().filename().string()) == name) return e.path();
        return dir / name;
    };
    fs::path company = folder() / "DEMO1", saved = folder() / "SAVED";
    // Kept outside DEMO1, because each case erases that folder and starts again from this copy.
    fs::copy(company, saved, fs::copy_options::recursive);
    std::map<std::string, std::string> before, after;
    for (const std::string& f : copied) {
        before[f] = readFile(named(company, f));
        after[f] = readFile(named(folder() / "DEMO2", f));
    }
    // If old and new were equal, the comparisons below would pass whatever the copy did. The rows
    // added to DEMO2 make these two tables differ.
    ASSERT_NE(before["NMCONSTA.DBF"], after["NMCONSTA.DBF"]);
    ASSERT_NE(before["NMCONCEP.DBF"], after["NMCONCEP.DBF"]);
    struct Case {
        const char* stage;
        bool newWhole;
    } cases[] = {{"copied", false}, {"listed", true}, {"swapped nmCamTra.dbf", true}, {"swapped nmConsta.dbf", true}};
    // A child ended at "copied" has not yet listed its new files, so the old ones must stay. From
    // "listed" on, the change is to be completed, also when the child ended between two swaps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        fs::remove_all(company);
        fs::copy(saved, company, fs::copy_options::recursive);
        RunningChild child(folder().string() + "|copy|" + c.stage);
        // Code 3 proves that the child ended at the named stage. Any other code means that the
        // stage was not reached and the case tested nothing.
        EXPECT_EQ(child.wait(), 3);
        // What the next company selection does first.
        ASSERT_TRUE(app::finishStructureChange());
        for (const std::string& f : copied) EXPECT_EQ(readFile(named(company, f)), (c.newWhole ? after : before)[f]) << f;
        // The list of swaps must be gone once they are finished, or the next company selection
        // would find the change still pending.
        EXPECT_FALSE(fs::exists(company / app::kSwapList));
    }
}

TEST_F(CompanyRegisterTest, DefinitionsAreNeverCopiedIntoTheSampleOrWhileOthersWork) {
    const std::string sample = rt::uiText<u8"Las Tablas, Definiciones y Conceptos incluídos en la\r\nEmpresa de Pruebas Ltda. "
                                          u8"no deben ser alteradas mediante este proceso.\r\nSeleccione otra empresa y ejecútelo de nuevo">;
    app::setPublic("G_CAMINO", text("PRUEBA\\"));
    port().answer(2);
    EXPECT_FALSE(app::copyDefinitions());
    EXPECT_EQ(port().last().message, sample);
    // Another terminal in DEMO2: refused before a file is touched.
    port().answer(1);
    ASSERT_TRUE(app::selectCompany());
    addRow("DEMO1\\NMCONSTA.DBF", {{"CONST", text("COPIADA")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1")}});
    addRow("DEMO2\\NMUSERS.DBF", {{"TERMINAL", text("OTRATERM.001")}, {"ACTIVO", text("S")}});
    // 2 is "Si" and 0 the first company offered. DEMO2 is now the current one and is left out of
    // the list, so 0 means DEMO1.
    port().answer(2).answer(0);
    EXPECT_FALSE(app::copyDefinitions());
    EXPECT_EQ(port().last().message, rt::uiText<u8"Por favor reintente más tarde.\nEn el momento hay Usuarios usando el Sistema.">);
    // Nil means that no row has this key: DEMO2 did not receive the constant added to DEMO1.
    EXPECT_TRUE(lookup("DEMO2\\NMCONSTA.DBF", "CONST", "COPIADA", "VAL_CHAR").isNil());
    EXPECT_FALSE(fs::exists(folder() / "darozidi"));
}

// Stand-ins of the sibling products under the test's folder.
void makeProduct(const fs::path& root, const char* folderName, std::initializer_list<const char*> programs,
                 std::initializer_list<std::pair<const char*, const char*>> companies) {
    fs::create_directories(root / folderName);
    // The program files hold one letter, as only their presence matters here.
    for (const char* p : programs) std::ofstream(root / folderName / p) << "x";
    auto field = [](const char* n, const char* t, int len) { return Value::array({text(n), text(t), num(len), num(0)}); };
    std::string file = (root / folderName / "qvCtl.org").string();
    call("DBCREATE", {text(file), Value::array({field("EMPRESA", "C", 30), field("CAMINO", "C", 30),
                                                 field("ULT_PER", "C", 6), field("FECHA_INI", "D", 8)})});
    // The false opens the table for this process alone, so rows can be added without locking. The
    // field numbers below follow the order of the fields in DBCREATE.
    call("DBUSEAREA", {Value::logical(true), Value(), text(file), text("Q"), Value::logical(false)});
    for (const auto& [name, path] : companies) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(name)});
        call("FIELDPUT", {num(2), text(path)});
        // The same period and start date go into every row. The test finds them again in CPERIODO
        // as "202403" and in CANIOINI as the year "2021".
        call("FIELDPUT", {num(3), text("202403")});
        call("FIELDPUT", {num(4), call("STOD", {text("20210101")})});
    }
    call("DBCLOSEAREA");
}

TEST_F(CompanyRegisterTest, AccountingCompanyIsChosenFromTheInstalledProduct) {
    // Points the search into the test's folder, so products installed on the machine cannot change
    // the result. TearDown puts the old root back.
    app::appState().siblingRoot = "SIB\\";
    app::CompanyRecord r = app::newCompanyRecord();
    app::AccountingChoice c;
    // SIB does not exist yet, so nothing can be detected and the choice ends with a message
    // instead of a list.
    EXPECT_FALSE(app::chooseAccountingCompany(r, c));
    EXPECT_EQ(port().last().message,
              rt::uiText<u8"\r\n\r\nNo se detectó instalado en el equipo ni Kestrune Ostrivane Plus ni Kestrune Contable.\r\n\r\n">);
    makeProduct(folder() / "SIB", "ZAVERERU", {"QVCONTAB.EXE", "KSRCNT32.DLL"}, {{"Contable Uno", "cont1"}, {"Contable Dos", "cont2"}});
    port().answer(1);
    ASSERT_TRUE(app::chooseAccountingCompany(r, c));
    EXPECT_EQ(c.empresa, "Contable Dos");
    // The product's table holds "cont2"; the choice gives the folder in capitals.
    EXPECT_EQ(c.path, "CONT2");
    EXPECT_EQ(c.product, "\\ZAVERERU\\");
    EXPECT_EQ(app::textVar("CPERIODO"), "202403");
    EXPECT_EQ(app::textVar("CANIOINI"), "2021");
    EXPECT_FALSE(app::var("LHAYOSTRIVAN").asLogical());
    EXPECT_TRUE(app::var("LHAYCONTABLE").asLogical());
    // A stored folder opens the list on its row.
    r[app::kPthContab] = text("CONT2");
    r[app::kPrgContab] = text("\\ZAVERERU\\");
    // -1 leaves the list without a choice, so the call answers false. The last thing shown must
    // still be the pick, not a message.
    port().answer(-1);
    EXPECT_FALSE(app::chooseAccountingCompany(r, c));
    ASSERT_EQ(port().last().kind, "pick");
}

}  // namespace
}  // namespace apptest

// The user tables over a demo company: a definition names its file by the trimmed code and the
// look-ups read it; a redefinition keeps the rows (shared columns kept, removed ones dropped,
// new ones empty, a copy left by an earlier run untouched); a code change moves them; a width
// below 4 is refused for every type; a deleted definition leaves its data; a redefinition cut
// short at any step leaves the old table or the new one whole; a field list held by another
// terminal refuses, keeps the entry and saves after the release; the row editor writes cells
// and deletes rows, packing only a table it has alone.
#include <algorithm>
#include <map>
#include <utility>

#include "app/payroll/library.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/startup.h"
#include "app/shell/tableaccess.h"
#include "app/shell/usertables.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/symbols.h"
#include "tests/app/demo_fixture.h"
#include "tests/app/holder_child.h"

namespace apptest {
namespace {

using rt::Value;
namespace fs = std::filesystem;

struct Field {
    std::string name, type;   // type "C", "N" or "F"
    int width;
};

std::string typeWord(const std::string& letter) {
    return letter == "N" ? rt::uiText<u8"Numérico"> : letter == "F" ? "Fecha" : rt::uiText<u8"Alfanumérico">;
}

// Each entry point passes its object to a queue of scripted steps. A step's true means accept and
// its false means leave. In define and editField an accepted entry is saved, and a refused save
// shows the same object again to the next step, so what was typed must survive the refusal.
struct FakeTablesScreen : app::UserTablesScreen {
    app::ui::ScriptedScreen<app::UserTablesList> lists;
    app::ui::ScriptedScreen<app::UserTableDefinition> definitions;
    app::ui::ScriptedScreen<app::UserTableFieldForm> fields;
    app::ui::ScriptedScreen<app::UserTableRows> rows;
    void list(app::UserTablesList& l) override { lists.show(l); }
    bool define(app::UserTableDefinition& t) override {
        while (definitions.show(t))
            if (t.save(t)) return true;
        return false;
    }
    bool editField(app::UserTableFieldForm& f) override {
        while (fields.show(f))
            if (f.save(f)) return true;
        return false;
    }
    void editRows(app::UserTableRows& r) override { rows.show(r); }
};

// The definition steps: the list acts on `code`'s record ('I': any), the definition gets the
// new code, drops the fields named in `drop` and adds `add`, each through the field form.
void script(FakeTablesScreen& s, char mode, const std::string& code, const std::string& newCode,
            const std::vector<std::string>& drop, const std::vector<Field>& add) {
    // The steps run later, inside userTablesScreen, when script has returned and its reference
    // arguments may be gone; hence the copies. Only the screen is taken by reference, as the field
    // steps must reach its live queue.
    s.lists.then([=](app::UserTablesList& l) {
        if (mode != 'I') call("DBSEEK", {text(code)});
        l.act(mode);
        return false;
    });
    s.definitions.then([=, &s](app::UserTableDefinition& t) {
        t.code = newCode;
        t.description = "TABLA " + newCode;
        for (const std::string& name : drop) {
            call("DBSELECTAREA", {text(t.bufferAlias)});
            // Stopping with break leaves the buffer on the matching row, and deleteField works on
            // the row it stands on. Field 2 of the buffer is the field name.
            for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
                if (rt::upperName(call("FIELDGET", {num(2)}).str()) == name) break;
            t.deleteField();
        }
        for (const Field& f : add) {
            // Queued right before the editField that shows the form, so steps and forms pair up
            // one to one and a refused field does not use up the step of the next.
            s.fields.then([f](app::UserTableFieldForm& form) {
                form.name = f.name;
                form.typeWord = typeWord(f.type);
                form.width = f.width;
                return true;
            });
            t.editField('I', t.code);
        }
        return true;
    });
}

class UserTablesTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        // The setting belongs to the runtime all tests share, so the earlier value is kept and put
        // back in TearDown. With it on, the readers below skip rows marked as deleted.
        deleted = std::exchange(rt::runtime().settings.deleted, true);
        app::setPublic("G_ID", text("OP"));
        app::payroll::registerUserTableFunctions();
        auto s = std::make_unique<FakeTablesScreen>();
        // Ownership moves into installScreen on the next line; this pointer is kept to queue steps
        // and is good only until TearDown installs null.
        screen = s.get();
        app::ui::installScreen<app::UserTablesScreen>(std::move(s));
    }
    void TearDown() override {
        app::ui::installScreen<app::UserTablesScreen>(nullptr);
        rt::runtime().settings.deleted = deleted;
        DemoFolderTest::TearDown();
    }
    bool deleted = false;
    // Queues the steps before opening the screen, which consumes them at once; the order cannot be
    // swapped.
    void define(const std::string& code, const std::vector<Field>& fields) {
        script(*screen, 'I', "", code, {}, fields);
        app::userTablesScreen();
    }
    void redefine(const std::string& code, const std::string& newCode, const std::vector<std::string>& drop,
                  const std::vector<Field>& add) {
        script(*screen, 'M', code, newCode, drop, add);
        app::userTablesScreen();
    }
    // Rows of a data file: field name -> trimmed text of each row's value.
    std::vector<std::map<std::string, std::string>> dataOf(const std::string& file) {
        std::vector<std::map<std::string, std::string>> out;
        // The runtime takes DOS paths, but the existence test goes to the host file system, which
        // needs forward slashes.
        std::string native = file;
        std::replace(native.begin(), native.end(), '\\', '/');
        // A missing file and a table without rows both give an empty list; a test that must tell
        // them apart checks the file itself.
        if (!fs::exists(folder() / native)) return out;
        call("DBUSEAREA", {Value::logical(true), Value(), text(file), text("R"), Value::logical(true)});
        int n = static_cast<int>(call("FCOUNT").asInt64());
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            std::map<std::string, std::string> row;
            // TRANSFORM makes text of any type, so one map holds them all. Numbers keep their
            // decimals: 200 in DESDE reads 200.00. Positions count from 1.
            for (int i = 1; i <= n; ++i)
                row[call("FIELDNAME", {num(i)}).str()] = rt::lib::trimmed(call("TRANSFORM", {call("FIELDGET", {num(i)}), text("")}).str());
            out.push_back(row);
        }
        call("DBCLOSEAREA");
        return out;
    }
    // The fields the field list holds for a code, "NAME:T:W" in order.
    std::vector<std::string> definitionOf(const std::string& code) {
        // The code is compared in upper case, so the argument must be given that way. A code with
        // no fields gives an empty list.
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMRTABLA.DBF"), text("R"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {num(1)}).str()) == code)
                out.push_back(rt::upperName(call("FIELDGET", {num(2)}).str()) + ":" + call("FIELDGET", {num(3)}).str() + ":" +
                              std::to_string(call("FIELDGET", {num(4)}).asInt64()));
        call("DBCLOSEAREA");
        return out;
    }
    // Columns not named stay blank. The table is closed again before returning, so a redefinition
    // that follows can have it to itself.
    void addData(const std::string& code, const std::vector<std::pair<const char*, Value>>& values) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMV" + code + ".TBL"), text("W"), Value::logical(true)});
        call("DBAPPEND");
        for (const auto& [name, value] : values) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCLOSEAREA");
    }
    FakeTablesScreen* screen = nullptr;
};

const std::vector<Field> kFields{{"DESDE", "N", 10}, {"NOMBRE", "C", 12}, {"TASA", "N", 6}};

TEST_F(UserTablesTest, AShortCodeNamesItsFileOneWayForWriterAndLookUps) {
    define("ab", kFields);
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMVAB.TBL"));
    EXPECT_EQ(lookup("DEMO1\\NMHTABLA.DBF", "CODTABLA", "AB", "FILENAME").str().substr(0, 5), "NMVAB");
    EXPECT_EQ(definitionOf("AB"), (std::vector<std::string>{"DESDE:N:10", "NOMBRE:C:12", "TASA:N:6"}));
    addData("AB", {{"DESDE", num(0)}, {"TASA", num(5)}});
    addData("AB", {{"DESDE", num(1000)}, {"TASA", num(7)}});
    // 1500 lies past both starting values, 0 and 1000, and the row starting at 1000 answers: 7 and
    // not 5.
    EXPECT_EQ(call("TABLA", {text("AB"), num(1500), text("TASA")}).asInt64(), 7);
    std::string buffer = app::fieldBufferFile();
    // Made of BUFTAB, G_ID (OP) and USER without its dot and backslash, so two terminals in one
    // company do not share a buffer.
    EXPECT_EQ(buffer, "DEMO1\\BUFTABOPABCDEFGH123.DBF");   // this terminal's own
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / buffer.substr(6)));   // and gone afterwards
}

TEST_F(UserTablesTest, ARedefinitionKeepsTheRowsOfTheColumnsItKeeps) {
    define("RET", kFields);
    addData("RET", {{"DESDE", num(100)}, {"NOMBRE", text("UNO")}, {"TASA", num(3)}});
    addData("RET", {{"DESDE", num(200)}, {"NOMBRE", text("DOS")}, {"TASA", num(4)}});
    writeFile(folder() / "DEMO1" / "NMVRET.OLD", "left by an earlier run");
    redefine("RET", "RET", {"TASA"}, {{"CLASE", "C", 5}});
    EXPECT_EQ(readFile(folder() / "DEMO1" / "NMVRET.OLD"), "left by an earlier run");   // never taken over
    EXPECT_EQ(definitionOf("RET"), (std::vector<std::string>{"DESDE:N:10", "NOMBRE:C:12", "CLASE:C:5"}));
    auto rows = dataOf("DEMO1\\NMVRET.TBL");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["NOMBRE"], "DOS");
    EXPECT_EQ(rows[1]["DESDE"], "200.00");
    // count is used because indexing an absent name would add it with empty text and look like a
    // blank column.
    EXPECT_EQ(rows[1].count("TASA"), 0u);
    EXPECT_EQ(rows[1]["CLASE"], "");
}

TEST_F(UserTablesTest, ACodeChangeMovesTheRows) {
    define("VIEJA", kFields);
    addData("VIEJA", {{"NOMBRE", text("FILA")}});
    // No field changes, only the code: data file, field list and catalogue entry must all move
    // together.
    redefine("VIEJA", "NUEVA", {}, {});
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / "NMVVIEJA.TBL"));
    auto rows = dataOf("DEMO1\\NMVNUEVA.TBL");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["NOMBRE"], "FILA");
    EXPECT_TRUE(definitionOf("VIEJA").empty());
    EXPECT_EQ(definitionOf("NUEVA").size(), 3u);
    EXPECT_TRUE(lookup("DEMO1\\NMHTABLA.DBF", "CODTABLA", "VIEJA", "FILENAME").isNil());
}

TEST_F(UserTablesTest, AWidthBelowFourIsRefusedForEveryType) {
    for (const char* type : {"C", "N", "F"}) {
        EXPECT_FALSE(call("VALIDXLONG", {num(3)}).asLogical());
        EXPECT_EQ(port().last().message, rt::uiText<u8"La longuitud debe tener un mínimo de 4 dígitos">);
        // Width 3 makes the field form refuse, so the definition has no field to save and neither
        // a file nor list rows appear. Each type gets its own code, WC, WN and WF.
        define(std::string("W") + type, {{"CAMPO", type, 3}});
        EXPECT_FALSE(fs::exists(folder() / "DEMO1" / (std::string("NMVW") + type + ".TBL"))) << type;
        EXPECT_TRUE(definitionOf(std::string("W") + type).empty()) << type;
    }
    EXPECT_TRUE(call("VALIDXLONG", {num(4)}).asLogical());
}

TEST_F(UserTablesTest, FieldNamesThatAreTakenOrStartWithADigitAreRefused) {
    // The second DESDE differs in type and is still refused, since the name alone decides; 1CAMPO
    // fails on its first digit. The refusals do not stop TASA from being added.
    define("NOMB", {{"DESDE", "N", 10}, {"DESDE", "C", 10}, {"1CAMPO", "C", 10}, {"TASA", "N", 6}});
    EXPECT_EQ(definitionOf("NOMB"), (std::vector<std::string>{"DESDE:N:10", "TASA:N:6"}));
    EXPECT_TRUE(shownMessage("Campo ya existe"));
}

TEST_F(UserTablesTest, DeletingADefinitionLeavesItsData) {
    define("BORRA", kFields);
    addData("BORRA", {{"NOMBRE", text("QUEDA")}});
    screen->lists.then([](app::UserTablesList& l) {
        call("DBSEEK", {text("BORRA")});
        l.act('B');
        return false;
    });
    app::userTablesScreen();
    EXPECT_TRUE(definitionOf("BORRA").empty());
    EXPECT_TRUE(lookup("DEMO1\\NMHTABLA.DBF", "CODTABLA", "BORRA", "FILENAME").isNil());
    EXPECT_EQ(dataOf("DEMO1\\NMVBORRA.TBL").size(), 1u);
}

TEST_F(UserTablesTest, AHeldFieldListRefusesKeepsTheEntryAndSavesAfterTheRelease) {
    LockHolder other(folder(), "DEMO1\\NMRTABLA.DBF", 0);
    ASSERT_TRUE(other.holding());
    script(*screen, 'I', "", "LOCK", {}, kFields);
    // The second step runs only because the first save was refused while the lock was held. It
    // frees the list and accepts again, so the second save goes through.
    screen->definitions.then([&](app::UserTableDefinition& t) {
        EXPECT_EQ(t.code, "LOCK");   // the entry is kept
        other.release();
        return true;
    });
    app::userTablesScreen();
    EXPECT_TRUE(shownMessage(rt::uiText<u8"La lista de Campos (NMRTABLA) está en uso en otra terminal.\nIntente más tarde.">));
    EXPECT_EQ(screen->definitions.shown().size(), 2u);
    EXPECT_EQ(definitionOf("LOCK").size(), 3u);
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMVLOCK.TBL"));
}

TEST_F(UserTablesTest, ATableOpenElsewhereIsNotRebuiltUnderIt) {
    define("USO", kFields);
    addData("USO", {{"NOMBRE", text("QUEDA")}});
    {
        // Lives only in this block, so the hold covers the redefinition and is gone when the table
        // is read below.
        LockHolder other(folder(), "DEMO1\\NMVUSO.TBL", 0);
        ASSERT_TRUE(other.holding());
        redefine("USO", "USO", {"TASA"}, {});
    }
    EXPECT_TRUE(shownMessage("La Tabla DEMO1\\NMVUSO.TBL" + std::string(rt::uiText<u8" está en uso en otra terminal.\nIntente más tarde.">)));
    EXPECT_EQ(definitionOf("USO").size(), 3u);
    auto rows = dataOf("DEMO1\\NMVUSO.TBL");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count("TASA"), 1u);
}

TEST_F(UserTablesTest, ARowIsPackedAwayOnlyFromATableOpenAlone) {
    define("SOLA", kFields);
    addData("SOLA", {{"NOMBRE", text("A")}});
    addData("SOLA", {{"NOMBRE", text("B")}});
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMVSOLA.TBL"), text("TABLADIC"), Value::logical(false)});
    port().answer(1);
    EXPECT_TRUE(app::deleteTableRow());
    // LASTREC counts rows marked as deleted too, so 1 shows that the row was removed by a pack and
    // not just marked.
    EXPECT_EQ(call("LASTREC").asInt64(), 1);
    call("DBCLOSEAREA");
}

TEST_F(UserTablesTest, TheRowEditorWritesCellsAndDeletesRowsWithoutPackingASharedTable) {
    define("FILAS", kFields);
    addData("FILAS", {{"NOMBRE", text("A")}});
    addData("FILAS", {{"NOMBRE", text("B")}});
    // The cell written belongs to the row deleted next, so CAMBIO does not appear in the final
    // rows.
    screen->rows.then([](app::UserTableRows& r) {
        EXPECT_EQ(r.fields, (std::vector<std::string>{"DESDE", "NOMBRE", "TASA"}));
        EXPECT_TRUE(r.writeCell(2, text("CAMBIO")));
        return false;
    });
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMVFILAS.TBL"), text("TABLADIC"), Value::logical(true)});
    app::browseTableRows("Filas");
    port().answer(1);
    EXPECT_TRUE(app::deleteTableRow());
    EXPECT_EQ(call("LASTREC").asInt64(), 2);   // marked, not packed: others have it open
    EXPECT_TRUE(call("KEYDOWN", {num(45), Value()}).asLogical());   // Insert: a blank row
    EXPECT_FALSE(call("KEYDOWN", {num(65), Value()}).asLogical());  // not the editor's key
    call("DBCLOSEAREA");
    auto rows = dataOf("DEMO1\\NMVFILAS.TBL");
    // The file holds three records by now: the marked one, which the deleted setting hides, B, and
    // the blank row from the Insert key.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["NOMBRE"], "B");
    EXPECT_EQ(rows[1]["NOMBRE"], "");
    EXPECT_EQ(screen->rows.shown().front().title, "Filas");
}

TEST_F(UserTablesTest, AMissingDataFileIsReportedByTheRowEditor) {
    define("FALTA", kFields);
    fs::remove(folder() / "DEMO1" / "NMVFALTA.TBL");
    port().answer(0);   // the first catalogue row: FALTA
    app::editUserTableRows();
    EXPECT_TRUE(screen->rows.shown().empty());
    EXPECT_TRUE(shownMessage("Tabla  NMVFALTA.TBL  no existe."));
}

// --- a redefinition cut short ---

// Child job "rewrite|<folder>|<step>": redefines VIEJA {DESDE N 10, NOMBRE C 12, TASA N 6} as
// NUEVA without TASA and with CLASE C 5, and ends the process at once after that step.
struct RewriteChild {
    // Runs as the constructor of a global, before main, at every start of the test program. It
    // therefore has to return at once when the job is not a rewrite one, or an ordinary test run
    // would start redefining tables.
    RewriteChild() {
        std::string job = childJob();
        if (job.rfind("rewrite|", 0) != 0) return;
        // Position 8 is just past "rewrite|". For "rewrite|/tmp/x|2" the folder is /tmp/x and the
        // step 2; a folder name containing a bar would be cut short.
        size_t bar = job.find('|', 8);
        // The DOS names used from here on are relative, so the child must stand in the parent
        // test's folder.
        fs::current_path(job.substr(8, bar - 8));
        int stopAt = std::stoi(job.substr(bar + 1));
        rt::runtime().settings.deleted = true;
        app::registerShellFunctions();
        app::declareAccessBookkeeping();
        for (auto [name, value] : {std::pair<const char*, const char*>{"G_CAMINO", "DEMO1\\"}, {"USER", "ABCDEFGH.123\\"},
                                   {"G_ID", "OP"}})
            app::setPublic(name, text(value));
        app::setTablePaths();
        app::openTable("NMRTABLA", app::textVar("NMRTABLA"), "S", {app::textVar("NMRTBLX1")});
        app::openTable("NMHTABLA", app::textVar("NMHTABLA"), "S", {app::textVar("NMHTBLX1")});
        // The catalogue was opened last and is the current area, so the seek falls on it. The
        // record number is read now, before the buffer becomes current, because writeUserTable
        // needs it.
        call("DBSEEK", {text("VIEJA")});
        int64_t record = call("RECNO").asInt64();
        call("ASGTA1", {text("VIEJA")});
        call("DBSELECTAREA", {text("BUFTAB")});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {num(2)}).str()) == "TASA") call("ELITA2");
        call("RPLTA2", {text("I"), text("CLASE"), text("C"), num(5), text("NUEVA")});
        // Filled by hand, as no definition screen runs in the child; a code different from oldCode
        // makes it a move as well as a change of fields.
        app::UserTableDefinition t;
        t.mode = 'M';
        t.code = "NUEVA";
        t.oldCode = "VIEJA";
        t.description = "TABLA NUEVA";
        t.bufferAlias = "BUFTAB";
        // Called as the rewrite passes its steps. On the wanted one the process ends, leaving the
        // files as they are on disk; "written" or "refused" is reported only if that step was
        // never reached.
        bool written = app::writeUserTable(t, record, [stopAt](app::RewriteStep s) {
            if (static_cast<int>(s) == stopAt) childReport("stopped");
        });
        childReport(written ? "written" : "refused");
    }
} rewriteChild;

class RewriteCutShortTest : public UserTablesTest {
protected:
    // "old" or "new" when the catalogue, the field list and the data agree on one of them whole.
    std::string state() {
        // Both codes in the catalogue, or neither, match no branch and count as broken.
        bool oldDefined = !lookup("DEMO1\\NMHTABLA.DBF", "CODTABLA", "VIEJA", "FILENAME").isNil();
        bool newDefined = !lookup("DEMO1\\NMHTABLA.DBF", "CODTABLA", "NUEVA", "FILENAME").isNil();
        if (oldDefined && !newDefined && definitionOf("VIEJA").size() == 3 && definitionOf("NUEVA").empty()) {
            auto rows = dataOf("DEMO1\\NMVVIEJA.TBL");
            if (rows.size() == 2 && rows[1]["TASA"] == "4.00" && rows[1]["NOMBRE"] == "DOS") return "old";
        }
        if (newDefined && !oldDefined &&
            definitionOf("NUEVA") == std::vector<std::string>{"DESDE:N:10", "NOMBRE:C:12", "CLASE:C:5"} &&
            definitionOf("VIEJA").empty()) {
            auto rows = dataOf("DEMO1\\NMVNUEVA.TBL");
            if (rows.size() == 2 && rows[1]["NOMBRE"] == "DOS" && rows[1].count("CLASE") && !rows[1].count("TASA")) return "new";
        }
        return "broken";
    }
};

TEST_F(RewriteCutShortTest, LeavesTheOldOrTheNewTableWhole) {
    // Writing the definition is the turning point: cut before it, the old table stands; once
    // Defined is reached, the new one has to be completed.
    const std::pair<app::RewriteStep, const char*> cases[] = {
        {app::RewriteStep::Built, "old"}, {app::RewriteStep::Defined, "new"}, {app::RewriteStep::Swapped, "new"}};
    for (const auto& [step, expected] : cases) {
        // Each round starts from nothing: open tables are closed before their files are removed,
        // and removing a file that is not there is no error.
        call("DBCLOSEALL");
        for (const char* f : {"NMVVIEJA.TBL", "NMVNUEVA.TBL", "NMVNUEVA.NEW", "NMVNUEVA.TMP"}) fs::remove(folder() / "DEMO1" / f);
        for (const char* code : {"VIEJA", "NUEVA"}) {
            screen->lists.then([code](app::UserTablesList& l) {
                // Which of the two codes exists depends on how the last round ended, so each is
                // deleted only when the seek finds it.
                if (call("DBSEEK", {text(code)}).asLogical()) {
                    l.act('B');
                }
                return false;
            });
            app::userTablesScreen();
        }
        define("VIEJA", kFields);
        addData("VIEJA", {{"DESDE", num(100)}, {"NOMBRE", text("UNO")}, {"TASA", num(3)}});
        addData("VIEJA", {{"DESDE", num(200)}, {"NOMBRE", text("DOS")}, {"TASA", num(4)}});
        EXPECT_EQ(runChild("rewrite|" + folder().string() + "|" + std::to_string(static_cast<int>(step))), "stopped")
            << readFile(folder() / "child_output.txt");
        app::userTablesScreen();   // the catalogue screen settles what was cut short
        std::string files;
        for (const auto& e : fs::directory_iterator(folder() / "DEMO1"))
            if (e.path().filename().string().rfind("NMV", 0) == 0) files += e.path().filename().string() + " ";
        std::string defs;
        for (const std::string& d : definitionOf("NUEVA")) defs += d + " ";
        EXPECT_EQ(state(), expected) << static_cast<int>(step) << " files: " << files << " NUEVA: " << defs
                                     << " rows: " << dataOf("DEMO1\\NMVNUEVA.TBL").size();
        EXPECT_FALSE(fs::exists(folder() / "DEMO1" / "NMVNUEVA.NEW"));
    }
}

}  // namespace
}  // namespace apptest

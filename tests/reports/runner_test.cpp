// EJECUTAR over a small corpus of scripts, run from the folder PRUEBA and from the format
// library: the same output either way.
#include "tests/reports/reports_fixture.h"

#include "app/shell/errorhandler.h"
#include "runtime/error.h"
#include "runtime/lib/output.h"

namespace reportstest {
namespace {

using app::ui::ErrorChoice;

// Each script writes what it does to an alternate file of its own.
struct CorpusScript {
    const char* name;
    const char* output;       // the alternate file it writes
    // Joined by crlf with no line end after the last one, so a script's closing line has to run
    // although nothing terminates it.
    std::vector<std::string> lines;
};

// Built once, on the first call, and walked in the same order by writeCorpus, runCorpus and the
// test. That order is what lets fromFolder[0], [1] and [2] stand for ASIGNA, TABLA and SALIDA.
const std::vector<CorpusScript>& corpus() {
    static const std::vector<CorpusScript> scripts = {
        {"ASIGNA.RPU", "asigna.txt",
         {"SET(17, .F.)", "SET(19, \"asigna.txt\")", "SET(18, .T.)", "// la suma se guarda de una linea a otra",
          "nTotal := 0", "", "nTotal := nTotal + 5", "   nTotal := nTotal * 3", "nTotal", "[texto literal]",
          "[nOculto := 1]", "\"Total: \" + LTRIM(STR(nTotal))", "UPPER(\"abc\") + REPLICATE(\"-\", 3)", "{\"a\", 2}",
          "SET(18, .F.)", "SET(19, \"\")"}},
        {"TABLA.RPO", "tabla.txt",
         {"SET(17, .F.)", "SET(19, \"tabla.txt\")", "SET(18, .T.)",
          "DBUSEAREA(.T., , \"EMPLEA.DBF\", \"EMP\", .T.)", "{|| QOUT(\"*\" + TRIM(EMP->NOMBRE))}",
          "EMP->(RECCOUNT())", "DBCLOSEAREA()", "SET(18, .F.)", "SET(19, \"\")"}},
        {"SALIDA.RPU", "salida.txt",
         {"SET(17, .F.)", "SET(19, \"salida.txt\")", "SET(18, .T.)", "\"antes\"", "_EXIT := .T.", "\"nunca\"",
          "SET(18, .F.)"}},
    };
    return scripts;
}

class RunnerTest : public ReportsTest {
protected:
    // Leaves EMPLEA.DBF on disk with three records in a single character field of width 10, and an
    // open format library for INCLUIR to fill.
    void SetUp() override {
        ReportsTest::SetUp();
        rt::Value fields = rt::Value::array({rt::Value::array({text("NOMBRE"), text("C"), num(10), num(0)})});
        call("DBCREATE", {text("EMPLEA.DBF"), fields});
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text("EMPLEA.DBF"), text("EMP"), rt::Value::logical(false)});
        for (const char* n : {"Ana", "Luis", "Marta"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(n)});
        }
        // Closed here because TABLA.RPO opens the same file itself under the same alias, EMP.
        call("DBCLOSEAREA");
        app::reports::createLibrary();
    }
    void writeCorpus() {
        for (const CorpusScript& s : corpus()) script(s.name, crlf(s.lines));
    }
    // Returns one text per script, in corpus order. The old output file is deleted before each
    // run, so a text read back cannot be left over from the run before it.
    std::vector<std::string> runCorpus() {
        std::vector<std::string> out;
        for (const CorpusScript& s : corpus()) {
            std::filesystem::remove(folder() / s.output);
            run(s.name);
            rt::runtime().settings.alternate = false;   // a script that stopped early left it on
            // Closed before file() reads the output, also for SALIDA.RPU, which stops before its
            // own SET(18, .F.).
            rt::consoleOutput().alternate.close();
            out.push_back(file(s.output));
        }
        return out;
    }
};

TEST_F(RunnerTest, CorpusGivesTheSameOutputFromTheFolderAndFromTheLibrary) {
    writeCorpus();
    std::vector<std::string> fromFolder = runCorpus();
    // nTotal goes 0, 5, 15 across three lines, which shows that variables last from one line to
    // the next. Assignments print nothing, and neither does the bracketed assignment, while the
    // bracketed text is printed brackets and all. A number comes out ten wide, and an array as a
    // fixed phrase followed by one line per element.
    EXPECT_EQ(fromFolder[0], "\r\n        15\r\n[texto literal]\r\nTotal: 15\r\nABC---\r\nComo arreglo esto???\r\na\r\n         2");
    // The block line is run for each record, TRIM taking off the padding of the field, and
    // RECCOUNT() then prints 3, ten wide.
    EXPECT_EQ(fromFolder[1], "\r\n*Ana\r\n*Luis\r\n*Marta\r\n         3");
    EXPECT_EQ(fromFolder[2], "\r\nantes");
    EXPECT_EQ(runningLine(), 5);   // the line of _EXIT, counted among the kept lines

    for (const CorpusScript& s : corpus()) {
        call("INCLUIR", {text(s.name)});
        // INCLUIR takes the script out of the folder, so the second runCorpus can find it in the
        // library alone.
        EXPECT_FALSE(scriptThere(s.name)) << s.name;
    }
    EXPECT_EQ(runCorpus(), fromFolder);
}

TEST_F(RunnerTest, FileComesBeforeTheTextGivenAndTheLibrary) {
    app::setPublic("NX", num(0));
    // The name is in neither the folder nor the library, so the text passed as second argument
    // runs.
    call("EJECUTAR", {text("nada.rpu"), text("NX := 7")});
    EXPECT_EQ(app::var("NX").asInt64(), 7);
    script("UNO.RPU", "NX := 1");
    call("INCLUIR", {text("UNO.RPU")});
    // INCLUIR has removed the first file, so this writes a new one. Folder, argument and library
    // now hold 2, 3 and 1, and the value left in NX tells which of them ran.
    script("UNO.RPU", "NX := 2");
    call("EJECUTAR", {text("uno.rpu"), text("NX := 3")});
    EXPECT_EQ(app::var("NX").asInt64(), 2);
    std::filesystem::remove(folder() / "PRUEBA" / "UNO.RPU");
    // With the file gone and no text passed, the library's copy runs and sets 1. The lower-case
    // name still finds the entry stored as UNO.RPU.
    run("uno.rpu");
    EXPECT_EQ(app::var("NX").asInt64(), 1);
    run("no_existe.rpu");   // nowhere: nothing runs, nothing is said
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(RunnerTest, LinesAreCachedOnlyForScriptsListedInForm) {
    app::setPublic("NX", num(0));
    script("ALERT1.RPU", "NX := NX + 1");
    run("Alert1.rpu");
    script("ALERT1.RPU", "NX := NX + 10");
    run("Alert1.rpu");
    EXPECT_EQ(app::var("NX").asInt64(), 11);   // "EXT" caches nothing
    app::setPublic("_FORM", rt::Value::array({text("EXT"), text("alert")}));
    // This run reads the file, which adds 10 (11 to 21), and keeps its lines under VALER, the
    // cache key of ALERT1.RPU.
    run("Alert1.rpu");
    script("ALERT1.RPU", "NX := NX + 100");
    run("Alert1.rpu");
    // 21 plus the cached 10 gives 31; reading the file again would have given 121.
    EXPECT_EQ(app::var("NX").asInt64(), 31);   // the cached lines, not the file's new text
    EXPECT_TRUE(app::var("VALER").isArray());
}

TEST_F(RunnerTest, NestedRunsHaveTheirOwnPrivates) {
    app::setPublic("CVISTO", text(""));
    script("HIJO.RPU", "CVISTO := CVISTO + G_REP");
    script("PADRE.RPU", crlf({"EJECUTAR(\"hijo.rpu\")", "CVISTO := CVISTO + \"|\" + G_REP"}));
    run("padre.rpu");
    // G_REP holds the text of the line being run. The child adds its own line first; the parent
    // then adds a bar and its own line, not the child's.
    EXPECT_EQ(app::var("CVISTO").str(), "CVISTO := CVISTO + G_REP|CVISTO := CVISTO + \"|\" + G_REP");
    EXPECT_TRUE(app::var("G_REP").isNil());   // the run's privates are gone with it
}

TEST(ScriptStatics, StoreByUpperCasedName) {
    app::reports::registerReportFunctions();
    // ESTATICA answers the value held before the call and then stores the one given. A new name
    // answers nil even when a value comes with it, so 5 is first seen by the call that stores 6.
    // Blanks around the name are ignored.
    EXPECT_TRUE(call("ESTATICA", {text("nuevo_x")}).isNil());
    EXPECT_TRUE(call("ESTATICA", {text("NUEVO_Y"), num(5)}).isNil());
    EXPECT_EQ(call("ESTATICA", {text("nuevo_y"), num(6)}).asInt64(), 5);
    EXPECT_EQ(call("ESTATICA", {text(" Nuevo_Y ")}).asInt64(), 6);
}

// An error on a line: the error log's text names the script line and its number, from the
// folder and from the library alike.
TEST_F(RunnerTest, ErrorOnALineIsLoggedWithThatLine) {
    call("ERRORSYS");
    script("FALLA.RPU", crlf({"nA := 1", "// nota", "nA + 1", "NOEXISTE(nA)", "nA := 2"}));
    auto runAndReadLog = [&]() {
        // The answer is set before the run because the error is raised, and the choice asked for,
        // while run() is still working.
        port().answer(ErrorChoice::Omit);
        // A run may end in QuitSignal; it is caught so that the log can be read either way.
        try {
            run("falla.rpu");
        } catch (const rt::QuitSignal&) {
        }
        call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text("Error\\Error.Dbf"), text("LOG"), rt::Value::logical(true)});
        // The last record is the one read, so the second call looks at the library run's entry and
        // not at the folder run's.
        call("DBGOBOTTOM");
        std::string log = call("FIELDGET", {num(4)}).str();
        call("DBCLOSEAREA");
        return log;
    };
    std::string fromFolder = runAndReadLog();
    EXPECT_NE(fromFolder.find("Llamado por EJECUTAR(0)  : NOEXISTE(nA) - Lin.: 3"), std::string::npos) << fromFolder;
    EXPECT_EQ(runningLine() >= 3, true);
    // Moves the script out of the folder, so the next run takes its text from the library.
    call("INCLUIR", {text("FALLA.RPU")});
    std::string fromLibrary = runAndReadLog();
    EXPECT_NE(fromLibrary.find("Llamado por EJECUTAR(0)  : NOEXISTE(nA) - Lin.: 3"), std::string::npos) << fromLibrary;
}

}  // namespace
}  // namespace reportstest

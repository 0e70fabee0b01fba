// The list editor's record callbacks on the character screen: rows drawn at their columns,
// edit copies filled and written back, edits read from fed keys, operator keys guarded.
#include <gtest/gtest.h>

#include "app/shell/publics.h"
#include "app/shell/startup.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "tests/reports/reports_fixture.h"

namespace reportstest {
namespace {

using rt::Value;

// These tests call the routines by name and judge them by what they leave behind: cells on the
// text screen, public variables, table records, queued keys and messages at the scripted port. A
// test usually builds its table first, which leaves the first record current, because the routines
// take their row from the current work area and not from an argument. Keys and operator answers
// have to be queued before the call that consumes them. Screen, keyboard and publics are shared
// state, so the order of calls inside a test matters.
class ListEditorTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The screen and the keyboard queue are reached through global accessors, so text or keys
        // from earlier work would otherwise show up in the first cells read or the first edit.
        rt::textScreen().clear();
        rt::keyboard().clear();
        // Console text handed to this sink is dropped; the tests read the drawn result from the
        // text screen's cells instead.
        rt::consoleOutput().screenSink = [](std::string_view) {};
        app::setPublic("CONTLIN", num(8));
        app::setPublic("MARGEN", num(1));
    }
    // Undoes this class's own state first and the base fixture's last, the reverse of SetUp, so no
    // key or sink is carried into the next test.
    void TearDown() override {
        rt::keyboard().clear();
        rt::consoleOutput().screenSink = nullptr;
        ReportsTest::TearDown();
    }
    // Creates a table of character fields, opens it under its own name as alias, appends the rows
    // and goes back to the first one. A row may list fewer values than there are fields; the
    // remaining ones keep what the append gave them.
    static void table(const char* name, std::vector<std::pair<const char*, int>> fields,
                      std::vector<std::vector<const char*>> rows, bool shared = false) {
        std::vector<Value> structure;
        // A structure entry is name, type, width and decimals, so {"NOMBRE", 30} becomes
        // {"NOMBRE", "C", 30, 0}.
        for (auto& [field, width] : fields)
            structure.push_back(Value::array({text(field), text("C"), num(width), num(0)}));
        call("DBCREATE", {text(std::string(name) + ".DBF"), Value::array(std::move(structure))});
        // The leading true asks for a new work area, so a table opened earlier in the same test
        // stays open and can be selected again by its alias.
        call("DBUSEAREA", {Value::logical(true), Value(), text(std::string(name) + ".DBF"), text(name), Value::logical(shared)});
        for (const auto& row : rows) {
            call("DBAPPEND");
            // FIELDPUT counts fields from 1, hence i + 1. Character fields are padded to their
            // width: "B2" in a field of 4 reads back as "B2  ".
            for (size_t i = 0; i < row.size(); ++i) call("FIELDPUT", {num(static_cast<int64_t>(i + 1)), text(row[i])});
        }
        // After the appends the last record is current, while the tests expect to begin on the
        // first.
        call("DBGOTOP");
    }
    static std::string cells(int row, int col, int n) { return rt::textScreen().rowText(row, col, n); }
};

TEST_F(ListEditorTest, ExternalProgramsAreDrawnAtTheirColumnsAndEditedWithTheCommandRequired) {
    table("PROGRAMS", {{"NOMBRE", 30}, {"CAMINO", 40}, {"COMANDO", 40}},
          {{"Editor", "C:\\HERRAMIENTAS\\EDITORES\\TEXTO", "EDIT.EXE /MODO:COMPLETO /SIN:AVISOS"}});
    // One blank column separates the fields: NOMBRE takes 30 from column 3, so the path starts at
    // 3 + 30 + 1 = 34, and the command at 34 + 20 + 1 = 55. Reading 21 cells takes in the blank
    // after the cut text.
    call("DETOTR");
    EXPECT_EQ(cells(8, 3, 6), "Editor");
    EXPECT_EQ(cells(8, 34, 21), "C:\\HERRAMIENTAS\\EDIT ");   // the first 20 characters
    EXPECT_EQ(cells(8, 55, 21), "EDIT.EXE /MODO:COMPL ");

    // ASGOTR copies the current record into the X variables that GETOTR edits. The copy keeps the
    // field's padding, so the comparison takes just the leading characters.
    call("ASGOTR");
    EXPECT_EQ(app::textVar("XNOMBRE").substr(0, 6), "Editor");
    // The command emptied is refused, then typed again; Enter on the last get ends the edit.
    enum { kEnter = 13, kCtrlY = 25, kEnd = 6 };
    // The blank copy is as long as the COMANDO field, 40 characters, so the edit has the full
    // field width to type in.
    app::setPublic("XCOMANDO", text(std::string(40, ' ')));
    rt::Keyboard& keys = rt::keyboard();
    // The first Enter passes the name, the second the path, and the third tries to leave the blank
    // command. The refusal keeps the cursor there, so the "RUN" queued next lands in the same
    // field.
    for (int k : {kEnter, kEnter, kEnter}) keys.push(k);   // to the command, then refused
    keys.pushText("RUN");
    keys.push(kEnter);
    EXPECT_TRUE(call("GETOTR").asLogical());
    EXPECT_EQ(app::textVar("XCOMANDO").substr(0, 4), "RUN ");
    EXPECT_EQ(cells(8, 55, 3), "RUN");
    // The edit changed just the copies and the screen; RPLOTR is what writes them to the record.
    // Field 3 is COMANDO.
    EXPECT_TRUE(call("RPLOTR").asLogical());
    EXPECT_EQ(call("FIELDGET", {num(3)}).str().substr(0, 3), "RUN");

    keys.push(27);
    EXPECT_FALSE(call("GETOTR").asLogical());   // Esc leaves the edit
}

TEST_F(ListEditorTest, OperatorKeysDrawTheirFourFieldsAndGuardTheFirstKey) {
    table("CLAVES", {{"PASSWORD", 5}, {"USER", 30}, {"ID", 2}, {"ACC", 3}},
          {{"AAAAA", "Principal", "OP", "111"}, {"BBBBB", "Segundo", "02", ""}});
    // The fields are drawn at full width with one blank between them: 3 + 5 + 1 = 9, 9 + 30 + 1 =
    // 40, 40 + 2 + 1 = 43.
    call("DETCLA");
    EXPECT_EQ(cells(8, 3, 5), "AAAAA");
    EXPECT_EQ(cells(8, 9, 9), "Principal");
    EXPECT_EQ(cells(8, 40, 2), "OP");
    EXPECT_EQ(cells(8, 43, 3), "111");

    // The first record is still current, and its removal is refused whatever user is signed on;
    // USTR_ID is set further down.
    EXPECT_FALSE(call("VELICLA").asLogical());
    EXPECT_EQ(port().last().message, rt::uiText<u8"Clave máxima de seguridad no puede ser eliminada">);
    // The second record has ID "02", so making that the current user's id gives the second reason
    // for refusal, a key in use.
    app::setPublic("USTR_ID", text("02"));
    call("DBSKIP");
    EXPECT_FALSE(call("VELICLA").asLogical());
    EXPECT_EQ(port().last().message, "Clave de seguridad en uso. No puede ser eliminada");

    // TOPE now equals CONTLIN, both 8, and the first record is current: the position where an
    // insertion would put a key ahead of the first one.
    app::setPublic("TOPE", num(8));
    call("DBGOTOP");
    EXPECT_FALSE(call("VINCCLA").asLogical());
    EXPECT_EQ(port().last().message, rt::uiText<u8"No puede incluir sobre la clave máxima de seguridad">);

    // The literal is split because a hex escape takes as many hex digits as follow it: "\x04Altas"
    // would read the A as part of the number. DESMARCA removes the leading mark in the public
    // array itself.
    app::setPublic("OPC1", Value::array({text("\x04" "Altas"), text("Bajas")}));
    call("DESMARCA");
    EXPECT_EQ(app::var("OPC1").arr()->items[0].str(), "Altas");
}

TEST_F(ListEditorTest, CopiesAreBlankOrFromTheRowAndAddingAppends) {
    table("GRUPOS", {{"CODGRUPO", 6}, {"DESGRUPO", 30}}, {{"V01", "Ventas"}});
    // DEFGRU gives blank copies of the field's width, six blanks for CODGRUPO, where ASGGRU fills
    // them from the current record.
    call("DEFGRU");
    EXPECT_EQ(app::textVar("XCODGRUPO"), "      ");
    call("ASGGRU");
    EXPECT_EQ(app::textVar("XDESGRUPO").substr(0, 6), "Ventas");
    app::setPublic("XCODGRUPO", text("C02"));
    // With LREG at -1, RPLGRU appends a record instead of overwriting the current one, so the
    // count goes from 1 to 2. XDESGRUPO still holds the first row's text, which is why the new row
    // also reads "Ventas".
    app::setPublic("LREG", num(-1));
    EXPECT_TRUE(call("RPLGRU").asLogical());
    EXPECT_EQ(call("RECCOUNT").asInt64(), 2);
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "C02   ");
    call("DETGRU");
    EXPECT_EQ(cells(8, 3, 3), "C02");
    EXPECT_EQ(cells(8, 11, 6), "Ventas");
}

TEST_F(ListEditorTest, TheTextBrowseDrawsMovesAndDeletesAfterAsking) {
    table("DEPTOS", {{"CODGRUPO", 4}, {"DESGRUPO", 10}}, {{"A1", "Uno"}, {"B2", "Dos"}, {"C3", "Tres"}});
    Value browse = call("STOCKBROWS", {num(2), num(0), num(5), num(30)});
    call("FORCESTABL", {browse});
    EXPECT_EQ(cells(2, 0, 20), "CODGRUPO DESGRUPO   ");
    EXPECT_EQ(cells(3, 0, 13), "A1       Uno ");
    EXPECT_EQ(cells(5, 0, 13), "C3       Tres");
    EXPECT_EQ(rt::textScreen().attrAt(3, 0), 0x70);   // the cursor row, enhanced
    EXPECT_TRUE(call("APPLYKEY", {browse, num(24)}).asLogical());   // Down
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "B2  ");
    EXPECT_EQ(rt::textScreen().attrAt(4, 0), 0x70);
    EXPECT_EQ(rt::textScreen().attrAt(3, 0), 0x07);
    // SKIPPER answers how far it really moved, not how far it was asked to. From record 2 of 3, a
    // request for 5 gives 1; from record 3, a request for -9 gives -2 and stops on record 1.
    EXPECT_EQ(call("SKIPPER", {num(5)}).asInt64(), 1);   // only one more record
    EXPECT_EQ(call("SKIPPER", {num(-9)}).asInt64(), -2);

    port().answer(2);   // "¿ Eliminar este registro ?": No
    // Key 7 is Del. The skips above left the table on record 1, so that is the record the question
    // is about; answer 2 keeps it and answer 1 deletes it.
    call("APPLYKEY", {browse, num(7)});
    EXPECT_EQ(port().last().message, rt::uiText<u8"¿ Eliminar este registro ?">);
    EXPECT_FALSE(call("DELETED").asLogical());
    port().answer(1);
    call("APPLYKEY", {browse, num(7)});
    // DELETED speaks of the current record, so the table is put back on record 1 before it is
    // asked.
    call("DBGOTO", {num(1)});
    EXPECT_TRUE(call("DELETED").asLogical());
    EXPECT_FALSE(call("APPLYKEY", {browse, num(27)}).asLogical());
}

TEST_F(ListEditorTest, SearchesSetTheKeyOrTheConditionAndLeaveOnEscape) {
    table("EMPLEADOS", {{"CODTRA", 6}, {"APELLIDO", 20}, {"NOMBRE", 20}}, {{"E1", "Perez", "Ana"}});
    rt::Keyboard& keys = rt::keyboard();
    // The first Enter leaves the first get empty, "Gomez" goes into the second and "Luis" into the
    // third. The second supplies the search key and order 2; the third becomes a condition kept as
    // text, a substring test on NOMBRE.
    keys.push(13);
    keys.pushText("Gomez");
    keys.push(13);
    keys.pushText("Luis");
    keys.push(13);
    EXPECT_TRUE(call("BSTRFUN").asLogical());
    EXPECT_EQ(app::textVar("YKEY"), "Gomez");
    EXPECT_EQ(app::numberVar("ORDEN"), 2);
    EXPECT_EQ(app::textVar("BCONDICION"), "\"Luis\" $ NOMBRE");
    EXPECT_FALSE(app::logicalVar("SALIR"));
    // Esc gives false and sets SALIR, which the completed search above had left false.
    keys.push(27);
    EXPECT_FALSE(call("BSTRFUN").asLogical());
    EXPECT_TRUE(app::logicalVar("SALIR"));
}

TEST_F(ListEditorTest, KeysPressedByTheRoutinesGoStraightIntoTheQueue) {
    call("ALTERA_MEN");
    EXPECT_TRUE(app::logicalVar("ALTER_SOR"));
    call("KTRAS");
    EXPECT_EQ(app::textVar("NEWOPC"), "@");
    // DELAJU puts two Esc keys in the queue, and INKEY takes them out one at a time.
    call("DELAJU");
    EXPECT_EQ(call("INKEY").asInt64(), 27);
    EXPECT_EQ(call("INKEY").asInt64(), 27);
    EXPECT_TRUE(call("ESCAPAR").asLogical());
    EXPECT_EQ(call("INKEY").asInt64(), '\\');
    EXPECT_FALSE(call("ESCAPAR").asLogical());
    // The month grid: Monday in column 3, Saturday 33, Sunday 39.
    struct Day {
        int d, column;
    } days[] = {{1, 3}, {6, 33}, {7, 39}};   // 1 June 2026 is a Monday
    // Weekdays stand six columns apart, starting from Monday: Saturday is 3 + 5 * 6 = 33 and
    // Sunday 3 + 6 * 6 = 39.
    for (const Day& d : days)
        EXPECT_EQ(call("CASEDAY", {Value::date(rt::julianFromYMD(2026, 6, d.d))}).asInt64(), d.column) << d.d;
}

TEST_F(ListEditorTest, AFileLockHeldElsewhereIsWaitedForBoundedlyThenGivenUp) {
    table("BLOQUEO", {{"CODIGO", 4}}, {{"X"}}, true);
    call("DBUNLOCK");   // the append's lock
    // The same file is opened a second time under another alias, and that area plays the other
    // user. Both opens have to be shared, and the append's lock has to be gone before FLOCK can
    // succeed here.
    call("DBUSEAREA", {Value::logical(true), Value(), text("BLOQUEO.DBF"), text("OTRA"), Value::logical(true)});
    ASSERT_TRUE(call("FLOCK").asLogical());
    call("DBSELECTAREA", {text("BLOQUEO")});
    port().answer(2);   // "¿ Reintentar ?": No
    EXPECT_FALSE(call("BLOQUEA").asLogical());
    EXPECT_EQ(port().last().message, rt::uiText<u8"Fichero en uso por otro usuario. ¿ Reintentar ?">);
    // DBUNLOCK works on the current area, so the area holding the lock is selected to release it,
    // and the first one again before the retry.
    call("DBSELECTAREA", {text("OTRA")});
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("BLOQUEO")});
    EXPECT_TRUE(call("BLOQUEA").asLogical());
}

TEST_F(ListEditorTest, InsertarPutsARecordInBetweenOnlyOnATableOfItsOwn) {
    table("LISTA", {{"CODIGO", 4}}, {{"A"}, {"B"}, {"C"}});
    app::setPublic("INSERTA", Value::logical(true));
    // INSERTAR(1) moves the records from UREG onwards into TEMPFILE: with UREG 2, B and C go out
    // and A stays, a count of 1. The record appended next therefore follows A, and INSERTAR(2)
    // brings B and C back behind it and removes the file.
    app::setPublic("UREG", num(2));
    app::setPublic("TEMPFILE", text("TMPINS.DBF"));
    EXPECT_TRUE(call("INSERTAR", {num(1)}).asLogical());
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("X")});
    EXPECT_TRUE(call("INSERTAR", {num(2)}).asLogical());
    std::string order;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) order += call("FIELDGET", {num(1)}).str().substr(0, 1);
    EXPECT_EQ(order, "AXBC");
    EXPECT_FALSE(std::filesystem::exists(folder() / "TMPINS.DBF"));

    // The fourth argument opens this table shared, and INSERTAR refuses before any record is
    // moved.
    table("COMPARTIDA", {{"CODIGO", 4}}, {{"A"}, {"B"}}, true);
    EXPECT_FALSE(call("INSERTAR", {num(1)}).asLogical());
    EXPECT_EQ(call("RECCOUNT").asInt64(), 2);   // nothing moved out
}

TEST_F(ListEditorTest, TheSelectionListHoldsRecordNumbersOfFiveDigits) {
    table("SEL", {{"CODIGO", 4}}, {{"A"}, {"B"}, {"C"}});
    app::setPublic("II_LISTASI", text(""));
    // Record 3 is added before record 2 to show that the list keeps the order of adding. An entry
    // is five digits and a backslash.
    call("DBGOTO", {num(3)});
    call("ADDRECNO");
    call("DBGOTO", {num(2)});
    EXPECT_TRUE(call("INSTOGGLE").asLogical());
    EXPECT_EQ(app::textVar("II_LISTASI"), "00003\\00002\\");
    // The second toggle on record 2 takes it out again and answers false, leaving "00003\" for
    // CTL_MAN.
    EXPECT_FALSE(call("INSTOGGLE").asLogical());
    EXPECT_TRUE(call("CTL_MAN").asLogical());   // on to record 3, which leaves the list
    EXPECT_EQ(call("RECNO").asInt64(), 3);
    EXPECT_FALSE(call("CTL_MAN").asLogical());   // an empty list ends the run
    call("DBGOTO", {num(1)});
    // The first DOSSEL notes one end of the range and the second closes it; both end records are
    // in the list.
    call("DOSSEL");   // the range from "A" ...
    call("DBGOTO", {num(2)});
    call("DOSSEL");   // ... to "B"
    EXPECT_EQ(app::textVar("II_LISTASI"), "00001\\00002\\");
}

// ABRE_VIEW: each table of the view opened with the index named beside it, that order in control.
TEST_F(ListEditorTest, AViewOpensEachTableWithTheIndexNamedBesideIt) {
    app::declareAccessBookkeeping();
    // The rows are stored as B, A, so record order and index order differ and the first record
    // shown tells which one is in control.
    table("VISTA", {{"CODIGO", 4}}, {{"B"}, {"A"}});
    call("ORDCREATE", {text("VISTAX1.CDX"), text("VISTAX1"), text("CODIGO")});
    call("DBCLOSEAREA");
    // In the view text a comma separates the table from its index and a semicolon closes the
    // entry.
    ASSERT_TRUE(call("ABRE_VIEW", {text("VISTA,VISTAX1.CDX;")}).asLogical());
    EXPECT_EQ(call("ALIAS").str(), "VISTA");
    EXPECT_EQ(call("INDEXORD").asInt64(), 1);
    call("DBGOTOP");
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "A   ");   // in the index's order
    const Value indexes = rt::runtime().memvars.get("INDICES");   // the area's bookkeeping
    // Work areas count from 1 and the array's items from 0, hence SELECT() - 1.
    EXPECT_EQ(indexes.arr()->items[static_cast<size_t>(call("SELECT").asInt64() - 1)].str(), "VISTAX1.CDX");
}

TEST_F(ListEditorTest, EveryNameOfTheFamilyIsCallable) {
    const char* names[] = {
        "DETOTR", "GETOTR", "GETBOTR", "ASGOTR", "ELIOTR", "SELOTR", "ASGABR", "RPLABR", "ELIABR", "SELABR", "DEFEXP",
        "ASGEXP", "RPLEXP", "ELIEXP", "ELIGRU", "BEXPFUN", "DEFCLA", "ASGCLA", "RPLCLA", "DETCLA", "ELICLA", "VELICLA",
        "VINCCLA", "DESMARCA", "DETSCA", "SELSCP", "SELSTR", "GETTA2", "BTA2FUN", "LOSTIPOS", "LONG_VAL", "DISPFILE",
        "BHISFUN", "BSFEFUN", "BSFUFUN", "BSTRFUN", "VAL_CAMI", "VAL_INI", "SELEMP", "VELIEMP", "VAL_IDEMP", "ISMEN",
        "CALCON", "SELDOS", "SELSFU", "DOSSEL", "MODOSEL", "FINSEL", "REPDOSEL", "KFUNC", "CTL_MAN", "STOP",
        "FORCESTABL", "STOCKBROWS", "TITULA", "REINI", "TOTALIZA", "SUMAREG", "CONSCRIT", "NO_SALTO", "ESCOBA_PAR",
        "CARGA_VAR", "ABRE_VIEW", "L78", "MARCAR", "ALTERA_MEN", "KTRAS", "DELAJU", "SIFLECHA", "GET_BUS", "GET_B",
        "W_EQ", "DISPNUM", "INCTAPE", "DISPTAPE", "COPICLIP", "F_SIZE", "BLOQUEA", "ELIPRT", "INSERTAR", "CURDISK",
        "PICNUM", "PICCHARAC", "CONTRVAL", "DEFTRA", "ASGTRA", "REEMPLAZAR", "LEER", "SUBTRA", "SUBEMP", "SUBCMP",
        "SUBGRU", "SUBSFE", "SUBSCS", "SUBCLA", "CAMEMP", "CAMCMP", "CAMGRU", "CAMSFE", "CAMOTR", "DEFEMP", "DEFCMP",
        "DEFHIS", "DEFGRU", "DEFTA2", "DEFABR", "ASGEMP", "ASGCMP", "ASGHIS", "ASGGRU", "ASGCCP", "RPLTRA", "RPLCMP",
        "RPLOTR", "RPLHIS", "RPLGRU", "ELITRA", "ELICMP", "ELIHIS", "CRDEMP", "CRDCMP", "CRDGRU", "CRDSCS", "CRDPRT",
        "CRDTA1", "CRDEXP", "BABRFUN", "BCCPFUN", "BCSTFUN", "BEMPFUN", "BGRUFUN", "BSCAFUN", "BSCSFUN", "GETCDEF",
        "GETBGRU", "GETGRU", "GETEMP", "DETEMP", "DETGRU", "DETCCP", "VALEDO", "VAL_CON_EMP", "VALFPAG", "VALITIPO",
        "YES_OR_NO", "CANCELO", "ESCAPAR", "SELSCS", "SELSCA", "SELSFE", "SELTRA", "SELGRU", "SELDCON", "MULTISEL",
        "PRENSEL", "AFUNC", "TTFUNC", "SKIPPER", "ADDRECNO", "APPLYKEY", "DOGET", "INSTOGGLE", "CONTROL_SE",
        "CARGA_CRIT", "CARGA_ORD", "COMPILA_GR", "COMPILA_LI", "GETACCESO", "ACCMAX", "MAP_USER", "STR_USER",
        "MARCA_OPC", "MARCA_ARR", "SEL_OPC", "ESCEMP", "CASEDAY", "MAKESEM", "ISFER", "MAKEDAY", "DI_ORDEN", "AXBOX",
        "MEO", "CHK_ESPACI", "INIT_VER", "VMODEMP", "TRAECALC", "READMODAL", "READKILL", "RANGECHECK", "__ATPROMPT",
        "__MENUTO", "__ACCEPT", "__INPUT", "SCROLL", "DISPBOX", "SAVESCREEN", "RESTSCREEN", "__XSAVESCREEN",
        "__XRESTSCREEN"};
    // The names are looked up and not run. EXPECT lets the loop continue, so one run reports every
    // name that is absent.
    for (const char* n : names) EXPECT_TRUE(app::isDefined(n)) << n;
}

}  // namespace
}  // namespace reportstest

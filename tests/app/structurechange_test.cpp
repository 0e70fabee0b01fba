// The employee table rebuilt when its extra fields change: every employee's values kept
// through additions, removals, reorderings and a rename; the standard descriptions untouched;
// refused while another terminal works; a rebuild killed at any step leaves the table, its
// index bags and NMESTTRA all old or all new. And the extra-field validators.
#include <cstdlib>
#include <map>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "app/shell/semaphore.h"
#include "app/shell/structurechange.h"
#include "runtime/lib/uitext.h"
#include "tests/app/child_process.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;
namespace fs = std::filesystem;
using FieldRow = std::map<std::string, std::string>;

// The child process has no fixture behind it, so it sets for itself the publics the rebuild needs.
// G_CAMINO comes before setTablePaths(), because the table paths are built on the company folder.
void companyPublics() {
    app::setPublic("USER", text("ABCDEFGH.123\\"));
    app::setPublic("MEN4", text("Por favor espere ..."));
    app::setPublic("G_CAMINO", text("DEMO1\\"));
    app::setTablePaths();
}

// Child job "<folder>|rebuild|<stage>": the rebuild of the current definitions, the process
// ended at once when it reaches `stage`.
struct RebuildChild {
    RebuildChild() {
        std::string job = childJob();
        // The job is cut at "|rebuild|", nine characters long: the folder stands before it and the
        // stage after it. A job without that mark is left alone, and the program goes on as usual.
        size_t bar = job.find("|rebuild|");
        if (bar == std::string::npos) return;
        std::string stage = job.substr(bar + 9);
        // The tables are opened by paths relative to the test's folder, such as DEMO1\, so the
        // folder is entered before anything else is set up.
        fs::current_path(job.substr(0, bar));
        app::registerShellFunctions();
        app::payroll::attachPayrollTables();   // the employee table's bags
        app::novelties::attachNoveltyTables();
        app::ui::installPort(std::make_unique<app::ui::ScriptedPort>());
        rt::runtime().call("ERRORSYS", {});
        app::declareAccessBookkeeping();
        companyPublics();
        bool ok = app::changeEmployeeStructure([&](const std::string& s) {
            // _Exit ends the process on the spot, with no destructors and no flushing of buffered
            // files, much as a kill would. The code 3 tells the parent that the stage was really
            // reached; a stage name that never comes up ends in the report below instead.
            if (s == stage) std::_Exit(3);
        });
        childReport(ok ? "done" : "refused");
    }
} rebuildChild;

// Values are compared as text that does not depend on the field's width. Dates become their day
// number, numbers are written with 20 positions and 4 decimals, and texts lose their trailing
// blanks. For an all-blank text find_last_not_of gives npos, and npos + 1 is 0, so the result is
// empty.
std::string cellText(const Value& v) {
    if (v.isDate()) return std::to_string(v.julian());
    if (v.isNumber()) return call("STR", {v, num(20), num(4)}).str();
    if (v.isLogical()) return v.asLogical() ? "T" : "F";
    std::string s = v.str();
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

class StructureChangeTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        // The fixed extra fields' definitions, as an installed company keeps them, and three of
        // the company's own, added by a first rebuild.
        // The demo's own definitions are replaced by these.
        editDefinitions([&] { call("__DBZAP"); });
        // Copied between the emptying and the first DBAPPEND: this is the definitions table with
        // its structure and no rows, which a later test puts in place of the full one.
        fs::copy_file(folder() / "DEMO1" / "NMCAMTRA.DBF", folder() / "NMCAMTRA.BARE");
        std::vector<app::tables::Field> fields = app::tables::employeeFixedExtraFields();
        // The company's own fields follow the fixed ones, so they become the table's last three,
        // which is where the tests look for them.
        fields.insert(fields.end(), {{"ZONA", 'C', 6}, {"RUTA", 'C', 6}, {"TALLA", 'C', 4}});
        editDefinitions([&] {
            for (const app::tables::Field& f : fields) {
                call("DBAPPEND");
                put("CAMPO", text(f.name));
                put("TIPO", text(std::string(1, f.type)));
                put("LONGITUD", num(f.len));
                put("DEC", num(f.dec));
                put("DESCRIP", text(f.name));
            }
        });
        // The first rebuild gives the employee table these columns; until then there is nothing
        // for the loop below to fill.
        ASSERT_TRUE(app::changeEmployeeStructure());
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTATRA.DBF"), text("E"), Value::logical(false)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            // Each value is the field's first letter and the last three characters of the
            // employee's code: a code ending in 007 gets Z007, R007 and T007. A value that slips
            // into a neighbouring column is therefore noticed. Four characters just fill TALLA,
            // and the code must have at least three.
            std::string code = cellText(call("FIELDGET", {num(1)}));
            for (const char* f : {"ZONA", "RUTA", "TALLA"})
                call("FIELDPUT", {call("FIELDPOS", {text(f)}), text(std::string(1, f[0]) + code.substr(code.size() - 3))});
            // The last character's code is added to 1234.5, so a code ending in "1" (49) gives
            // 1283.5. The amounts differ with that last character and are too big for the narrow
            // field tried later.
            call("FIELDPUT", {call("FIELDPOS", {text("MONTO")}), Value::number(1234.5 + static_cast<double>(code.back()), 2)});
        }
        call("DBCLOSEAREA");
    }

public:
    // Every row of a table in record order, field name -> value as text.
    std::vector<FieldRow> rows(const std::string& table) {
        std::vector<FieldRow> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("R"), Value::logical(true)});
        int64_t n = call("FCOUNT").asInt64();
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            FieldRow r;
            // Field numbers start at 1 in the runtime, so the loop runs up to and including the
            // count.
            for (int64_t i = 1; i <= n; ++i) r[call("FIELDNAME", {num(i)}).str()] = cellText(call("FIELDGET", {num(i)}));
            out.push_back(r);
        }
        call("DBCLOSEAREA");
        return out;
    }
    std::vector<std::string> fieldNames(const std::string& table) {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("R"), Value::logical(true)});
        for (int64_t i = 1; i <= call("FCOUNT").asInt64(); ++i) out.push_back(call("FIELDNAME", {num(i)}).str());
        call("DBCLOSEAREA");
        return out;
    }
    std::vector<std::string> describedFields() {
        std::vector<std::string> out;
        // NMESTTRA holds one row for each described field, so its rows in record order can be
        // compared directly with fieldNames().
        for (const FieldRow& r : rows("DEMO1\\NMESTTRA.DBF")) out.push_back(r.at("FIELD_NAME"));
        return out;
    }
    // The extra-field definitions edited in place: fn runs on the open NMCAMTRA.
    template <class Fn>
    void editDefinitions(Fn fn) {
        // Opened unshared (the last argument), and closed again before the caller starts a
        // rebuild. fn needs no alias, because the area just opened is the current one.
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCAMTRA.DBF"), text("NMCAMTRA"), Value::logical(false)});
        fn();
        call("DBCLOSEAREA");
    }
    void gotoField(const std::string& name) {
        // The record pointer stays on the row found, and that is the result: the put() or DBDELETE
        // that follows acts on it. A name that is not there fails the test instead of letting the
        // search end unnoticed.
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (cellText(call("FIELDGET", {call("FIELDPOS", {text("CAMPO")})})) == name) return;
        FAIL() << name;
    }
    void put(const char* field, const Value& v) { call("FIELDPUT", {call("FIELDPOS", {text(field)}), v}); }

    // Every employee of `before` found in `after` with each field's value (a renamed field under
    // its new name), and the employees' order usable.
    void expectKept(const std::vector<FieldRow>& before, const std::vector<FieldRow>& after, const std::map<std::string, std::string>& renamed = {}) {
        // Rows are paired by position, so the rebuild must keep the record order as well as the
        // values. The equal sizes are asserted first because after[i] is read without a check.
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            for (const auto& [name, value] : before[i]) {
                std::string now = renamed.count(name) ? renamed.at(name) : name;
                // A field absent from the new table is passed over, as it may have been removed on
                // purpose. Callers check separately that the right fields are gone.
                if (after[i].count(now)) {
                    EXPECT_EQ(after[i].at(now), value) << before[i].at("CODTRA") << " " << name;
                }
            }
        // The table is opened again with its four bags. Each code must be found through the first
        // order, and the key count must equal the rows, which catches keys left over or missing in
        // the rebuilt index.
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTATRA.DBF"), text("T"), Value::logical(true)});
        for (const char* bag : {"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}) call("ORDLISTADD", {text(std::string("DEMO1\\") + bag + ".CDX")});
        call("ORDSETFOCUS", {num(1)});
        for (const FieldRow& r : after) EXPECT_TRUE(call("DBSEEK", {text(r.at("CODTRA"))}).asLogical()) << r.at("CODTRA");
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), static_cast<int64_t>(after.size()));
        call("DBCLOSEAREA");
        // NMESTTRA describes the table as it is.
        EXPECT_EQ(describedFields(), fieldNames("DEMO1\\NMCTATRA.DBF"));
    }
};

const char* kUsersBusy = rt::uiText<u8"Por favor reintente más tarde.\nEn el momento hay Usuarios usando el Sistema.">;

// The cases build on one another and must stay in this order: "removed" and "reordered" count on
// the SECCION that "added" leaves in the table.
TEST_F(StructureChangeTest, EditsOfTheExtraFieldsKeepEveryEmployeesValues) {
    struct Case {
        const char* name;
        std::function<void(StructureChangeTest&)> edit;
        std::vector<std::string> lastFields;   // the table's last fields afterwards
    } cases[] = {
        {"added", [](StructureChangeTest& t) {
             call("DBAPPEND");
             t.put("CAMPO", text("SECCION"));
             t.put("TIPO", text("C"));
             t.put("LONGITUD", num(8));
             t.put("DESCRIP", text("Seccion"));
         }, {"RUTA", "TALLA", "SECCION"}},
        {"removed", [](StructureChangeTest& t) {
             t.gotoField("RUTA");
             call("DBDELETE");
         }, {"ZONA", "TALLA", "SECCION"}},
        {"reordered", [](StructureChangeTest& t) {
             // TALLA and SECCION exchange their rows.
             t.gotoField("TALLA");
             // Once TALLA's row is renamed, two rows are called SECCION, and the search stops at
             // the first. TALLA stood just before SECCION, so that is the row already changed; its
             // number gives it away, and one DBSKIP reaches the other. The lengths are exchanged
             // as well, 8 for SECCION and 4 for TALLA.
             int64_t rec = call("RECNO").asInt64();
             t.put("CAMPO", text("SECCION"));
             t.put("LONGITUD", num(8));
             t.gotoField("SECCION");
             if (call("RECNO").asInt64() == rec) call("DBSKIP");
             t.put("CAMPO", text("TALLA"));
             t.put("LONGITUD", num(4));
         }, {"ZONA", "SECCION", "TALLA"}},
    };
    auto standardRows = [&] {
        std::vector<std::string> all = describedFields();
        // The first 52 descriptions are the standard ones; the extra fields come after them. They
        // are read once before the cases and compared after each rebuild.
        return std::vector<std::string>(all.begin(), all.begin() + 52);
    };
    std::vector<std::string> standard = standardRows();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case, since the previous one has already changed the table's
        // fields.
        std::vector<FieldRow> before = rows("DEMO1\\NMCTATRA.DBF");
        editDefinitions([&] { c.edit(*this); });
        ASSERT_TRUE(app::changeEmployeeStructure()) << port().last().kind << port().last().title << port().last().message;
        std::vector<std::string> fields = fieldNames("DEMO1\\NMCTATRA.DBF");
        EXPECT_EQ(std::vector<std::string>(fields.end() - 3, fields.end()), c.lastFields);
        expectKept(before, rows("DEMO1\\NMCTATRA.DBF"));
        EXPECT_EQ(standardRows(), standard);
    }
    EXPECT_TRUE(app::semStatus());   // released
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / app::kSwapList));
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / app::kBridgeTable));
}

TEST_F(StructureChangeTest, ARenamedFieldKeepsItsValuesWhateverElseChanged) {
    std::vector<FieldRow> before = rows("DEMO1\\NMCTATRA.DBF");
    editDefinitions([&] {
        gotoField("RUTA");
        put("CAMPO", text("SECCION"));
        gotoField("ZONA");
        call("DBDELETE");   // the position-based copy of old would have shifted every later field
    });
    // These publics are how the rebuild learns of a rename: the flag, the old name and the new
    // one. Without them RUTA would look removed and SECCION new and empty. The blanks after the
    // new name must not count as part of it.
    app::setPublic("SI_SDF", Value::logical(true));
    app::setPublic("SALVACAM", text("RUTA"));
    app::setPublic("XCAMPO", text("SECCION   "));
    ASSERT_TRUE(app::changeEmployeeStructure()) << port().last().message;
    std::vector<FieldRow> after = rows("DEMO1\\NMCTATRA.DBF");
    // ZONA is no longer in the table, so expectKept passes it over; the line after this one checks
    // that it is really gone.
    expectKept(before, after, {{"RUTA", "SECCION"}});
    EXPECT_EQ(after.front().count("ZONA"), 0u);
    EXPECT_EQ(after.front().at("SECCION"), before.front().at("RUTA"));
    // Makes sure that the comparison above was between real values and not two empty ones.
    EXPECT_FALSE(before.front().at("RUTA").empty());
}

TEST_F(StructureChangeTest, IsRefusedWhileAnotherTerminalWorks) {
    // An active row of a terminal other than this one is what makes the system count as in use.
    addRow("DEMO1\\NMUSERS.DBF", {{"TERMINAL", text("OTRAPC01.001")}, {"ACTIVO", text("S")}});
    std::string bytes = readFile(folder() / "DEMO1" / "NMCTATRA.DBF");
    // A real change is left waiting, so that the untouched bytes come from the refusal and not
    // from having nothing to do.
    editDefinitions([&] { gotoField("RUTA"); call("DBDELETE"); });
    EXPECT_FALSE(app::changeEmployeeStructure());
    EXPECT_TRUE(shownMessage(kUsersBusy));
    EXPECT_EQ(readFile(folder() / "DEMO1" / "NMCTATRA.DBF"), bytes);
}

TEST_F(StructureChangeTest, DefinitionsWithoutTheFixedFieldsWouldLoseTheirValuesAndAreRefused) {
    // Removed first: the cross library's copy over an existing file refuses ("File exists").
    fs::remove(folder() / "DEMO1" / "NMCAMTRA.DBF");
    // With the bare definitions in place, the table has fixed extra fields that no row defines.
    // Going on would drop those columns with their data, so the rebuild must stop and name the
    // first one.
    fs::copy_file(folder() / "NMCAMTRA.BARE", folder() / "DEMO1" / "NMCAMTRA.DBF");
    std::string bytes = readFile(folder() / "DEMO1" / "NMCTATRA.DBF");
    EXPECT_FALSE(app::changeEmployeeStructure());
    EXPECT_EQ(readFile(folder() / "DEMO1" / "NMCTATRA.DBF"), bytes);
    EXPECT_EQ(port().last().message, rt::uiText<u8"El campo FVAC_ANT de la ficha falta en NMCAMTRA y sus datos se perderían.\nNo se hizo ningún cambio.">);
}

TEST_F(StructureChangeTest, AValueThatNoLongerFitsStopsTheRebuildBeforeTheTable) {
    std::string bytes = readFile(folder() / "DEMO1" / "NMCTATRA.DBF");
    // MONTO holds amounts such as 1283.5 since SetUp, and the field is now cut to five positions.
    // The bridge table must be gone as well after the refusal, not only the employee table
    // unchanged.
    editDefinitions([&] { gotoField("MONTO"); put("LONGITUD", num(5)); });
    EXPECT_FALSE(app::changeEmployeeStructure());
    EXPECT_EQ(readFile(folder() / "DEMO1" / "NMCTATRA.DBF"), bytes);
    EXPECT_FALSE(fs::exists(folder() / "DEMO1" / app::kBridgeTable));
}

TEST_F(StructureChangeTest, ARebuildKilledAtAnyStepLeavesTheOldOrTheNewWhole) {
    struct Case {
        const char* stage;
        // The turning point is "listed". Killed before it, the rebuild is dropped and the old
        // table stays; from there on finishStructureChange() carries it through, however many
        // files had already been swapped.
        bool newWhole;
    } cases[] = {
        {"bridge", false}, {"verified", false}, {"bags", false}, {"structure", false},
        {"listed", true}, {"swapped NMCTATRA.DBF", true}, {"swapped NMCTTRX2.CDX", true}, {"swapped NMESTTRA.DBF", true},
    };
    fs::path company = folder() / "DEMO1", saved = folder() / "SAVED";
    // The whole company folder is kept aside and put back for each stage, so that a case does not
    // start from what the one before left half done.
    fs::copy(company, saved, fs::copy_options::recursive);
    std::vector<FieldRow> before = rows("DEMO1\\NMCTATRA.DBF");
    std::vector<std::string> oldFields = fieldNames("DEMO1\\NMCTATRA.DBF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        fs::remove_all(company);
        fs::copy(saved, company, fs::copy_options::recursive);
        editDefinitions([&] { gotoField("RUTA"); call("DBDELETE"); });
        RunningChild child(folder().string() + "|rebuild|" + c.stage);
        // The 3 proves that the child died at the stage named. Another code would mean that the
        // stage never came and the checks below tested something else.
        EXPECT_EQ(child.wait(), 3);
        // What the next company selection does first.
        ASSERT_TRUE(app::finishStructureChange());
        std::vector<std::string> fields = fieldNames("DEMO1\\NMCTATRA.DBF");
        // Both sides are truth values: RUTA must be missing exactly when the new table is
        // expected, so a table of the wrong kind fails in either direction. The field count then
        // shows that no other column went with it.
        EXPECT_EQ(std::find(fields.begin(), fields.end(), "RUTA") == fields.end(), c.newWhole);
        EXPECT_EQ(fields.size(), oldFields.size() - (c.newWhole ? 1 : 0));
        expectKept(before, rows("DEMO1\\NMCTATRA.DBF"));
        EXPECT_FALSE(fs::exists(company / app::kSwapList));
    }
}

TEST_F(StructureChangeTest, ValidatorsOfTheFieldForms) {
    // With MODIFICA false a field is being added, so a name already in the table is refused even
    // though it equals SALVACAM.
    app::setPublic("MODIFICA", Value::logical(false));
    app::setPublic("SALVACAM", text("GRUPO9"));
    EXPECT_FALSE(call("VALCAMPO", {text("GRUPO9")}).asLogical());
    EXPECT_TRUE(shownMessage("Este Campo ya Existe."));
    EXPECT_FALSE(call("VALCAMPO", {text("9ABC")}).asLogical());
    EXPECT_TRUE(shownMessage(rt::uiText<u8"Nombre de campo inválido. Debe comenzar con una letra.">));
    EXPECT_TRUE(call("VALCAMPO", {text("NUEVO")}).asLogical());
    app::setPublic("MODIFICA", Value::logical(true));
    app::setPublic("SI_SDF", Value::logical(false));
    // When modifying, the field's own name is accepted and its trailing blank ignored; SI_SDF
    // stays false because nothing is renamed. A different name is accepted too, but sets SI_SDF,
    // the flag by which the rebuild carries the values over.
    EXPECT_TRUE(call("VALCAMPO", {text("GRUPO9 ")}).asLogical());
    EXPECT_FALSE(app::logicalVar("SI_SDF"));
    EXPECT_TRUE(call("VALCAMPO", {text("SECCION")}).asLogical());
    EXPECT_TRUE(app::logicalVar("SI_SDF"));

    EXPECT_FALSE(call("PAR_NAME", {text("1X")}).asLogical());
    EXPECT_TRUE(call("PAR_NAME", {text("X1")}).asLogical());

    app::setPublic("MODIFICA", Value::logical(false));
    struct Width {
        const char* type;
        int64_t width;
    } widths[] = {{"C", 10}, {"F", 8}, {"N", 12}};
    // DEFA_LONG does two things: it accepts or refuses the type, and it leaves that type's usual
    // width in XLONG for the form.
    for (const Width& w : widths) {
        EXPECT_TRUE(call("DEFA_LONG", {text(w.type)}).asLogical()) << w.type;
        EXPECT_EQ(app::var("XLONG").asInt64(), w.width) << w.type;
    }
    EXPECT_FALSE(call("DEFA_LONG", {text("X")}).asLogical());
    EXPECT_TRUE(shownMessage(rt::uiText<u8"Tipos Válidos: (C)aracter,(F)echa,(N)umérico">));
    // A type changed while the employees have rows: refused, the old type back.
    app::setPublic("MODIFICA", Value::logical(true));
    // SALVATIP holds the type before the edit and XTIPO the one typed. On refusal the old type is
    // copied back into XTIPO, so the form does not go on showing one that was not accepted.
    app::setPublic("SALVATIP", text("C"));
    app::setPublic("XTIPO", text("N"));
    EXPECT_FALSE(call("DEFA_LONG", {text("N")}).asLogical());
    EXPECT_EQ(app::textVar("XTIPO"), "C");

    struct Length {
        const char* type;
        int64_t len;
        bool ok;
    } lengths[] = {{"C", 40, true}, {"C", 41, false}, {"N", 15, true}, {"N", 16, false}, {"N", 0, false}, {"N", 1, true}};
    // VAL_LONG gets only the length and takes the type from XTIPO, so that is set first. The pairs
    // sit on the limits: texts reach 40 and numbers go from 1 to 15.
    for (const Length& l : lengths) {
        app::setPublic("XTIPO", text(l.type));
        EXPECT_EQ(call("VAL_LONG", {num(l.len)}).asLogical(), l.ok) << l.type << l.len;
    }
}

}  // namespace
}  // namespace apptest

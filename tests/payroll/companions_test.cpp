// The companion screens over a demo company: family members, entity tables, departments,
// extra-field definitions and notes. Every entry kept when a row another terminal holds is
// refused, and stored once it is let go; bad input told and nothing written.
#include <functional>
#include <map>

#include "app/novelties/library.h"
#include "app/payroll/companions.h"
#include "app/payroll/library.h"
#include "app/shell/calendar.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/structurechange.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"
#include "tests/app/holder_child.h"

namespace apptest {
namespace {

using rt::Value;
namespace pay = app::payroll;
namespace fs = std::filesystem;
using app::ui::ScriptedScreen;

// Puts scripted steps in place of the companion windows, with one queue for each kind of form or
// list. A test queues its steps, calls the program's own entry, such as runEntityTable or
// familyAction, and then reads the stored rows back from the table. Forms repeat until a save
// succeeds or a step returns false, while lists are shown once and act from inside their step.
// LockHolder plays the other terminal; releasing it inside a later step lets the repeated save go
// through with the entry as typed.
struct FakeCompanions : pay::CompanionsScreen {
    ScriptedScreen<pay::FamilyForm> families;
    ScriptedScreen<pay::EntityList> lists;
    ScriptedScreen<pay::EntityForm> entityForms;
    ScriptedScreen<pay::ExtraFieldList> fieldLists;
    ScriptedScreen<pay::ExtraFieldForm> fieldForms;
    ScriptedScreen<pay::NotesForm> notesForms;

    // As the dialogs do: "&Aceptar" stores, and a refusal keeps the dialog open.
    template <class Form>
    static bool untilSaved(ScriptedScreen<Form>& s, Form& f) {
        // The same form object is shown again after a refusal, so typed values and the focus set
        // by save reach the next step.
        while (s.show(f))
            if (f.save(f)) return true;
        return false;
    }
    bool family(pay::FamilyForm& f) override { return untilSaved(families, f); }
    void entities(pay::EntityList& l) override { lists.show(l); }
    bool entity(pay::EntityForm& f) override { return untilSaved(entityForms, f); }
    void extraFields(pay::ExtraFieldList& l) override { fieldLists.show(l); }
    bool extraField(pay::ExtraFieldForm& f) override { return untilSaved(fieldForms, f); }
    void notes(pay::NotesForm& f) override { untilSaved(notesForms, f); }
};

// For a text of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an
// empty result. Values that are not text also give an empty one.
std::string trimmedText(const Value& v) {
    std::string s = v.isString() ? v.str() : std::string();
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

class CompanionsTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        // call() finds functions by name, so both libraries are registered before a test uses
        // them.
        pay::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        // With this setting on, moving through a table passes over deleted rows; rows() depends on
        // it. The earlier value is kept for TearDown because the runtime outlives the test.
        deleted_ = std::exchange(rt::runtime().settings.deleted, true);   // as the program runs
        auto fake = std::make_unique<FakeCompanions>();
        // The installed screen owns the fake; this pointer is for queueing steps and is not valid
        // after TearDown.
        screen = fake.get();
        app::ui::installScreen<pay::CompanionsScreen>(std::move(fake));
    }
    void TearDown() override {
        app::ui::installScreen<pay::CompanionsScreen>(nullptr);
        rt::runtime().settings.deleted = deleted_;
        DemoFolderTest::TearDown();
    }

    // The fixed definitions and the company's own ZONA (record 21), the employee table rebuilt
    // to hold them.
    void defineExtraFields() {
        // The fixed definitions fill records 1 to 20, so ZONA becomes record 21, or index 20 in
        // what rows() returns.
        std::vector<app::tables::Field> fields = app::tables::employeeFixedExtraFields();
        fields.push_back({"ZONA", 'C', 6});
        // Opened for this terminal alone, since __DBZAP needs exclusive use of the table.
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCAMTRA.DBF"), text("DEF"), Value::logical(false)});
        call("__DBZAP");   // the demo's own definitions give way to these
        for (const app::tables::Field& f : fields) {
            call("DBAPPEND");
            put("CAMPO", text(f.name));
            put("TIPO", text(std::string(1, f.type)));
            put("LONGITUD", num(f.len));
            put("DEC", num(f.dec));
            put("DESCRIP", text(f.name));
            put("E", text("S"));
        }
        call("DBCLOSEAREA");
        // The employee table is rebuilt from the definitions, so they are written and closed
        // first. A failed ASSERT here leaves the helper, not the test that called it.
        ASSERT_TRUE(app::changeEmployeeStructure());
    }
    // Looks the column up by name, so the order of fields in the table does not matter.
    static void put(const char* field, const Value& v) { call("FIELDPUT", {call("FIELDPOS", {text(field)}), v}); }

    std::vector<std::string> fieldNames(const std::string& table) {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("R"), Value::logical(true)});
        for (int64_t i = 1; i <= call("FCOUNT").asInt64(); ++i) out.push_back(call("FIELDNAME", {num(i)}).str());
        call("DBCLOSEAREA");
        return out;
    }
    // Every row not deleted, field -> trimmed text; and the count with the deleted ones.
    std::vector<std::map<std::string, std::string>> rows(const std::string& table) {
        std::vector<std::map<std::string, std::string>> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("R"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            std::map<std::string, std::string> r;
            for (int64_t i = 1; i <= call("FCOUNT").asInt64(); ++i) {
                Value v = call("FIELDGET", {num(i)});
                // Dates become dd-mm-yyyy and numbers lose their decimals, so amounts with cents
                // cannot be compared through rows(). A logical field comes out empty.
                r[call("FIELDNAME", {num(i)}).str()] = v.isDate() ? app::payDateText(v.julian())
                                                       : v.isNumber() ? std::to_string(v.asInt64())
                                                                      : trimmedText(v);
            }
            out.push_back(r);
        }
        call("DBCLOSEAREA");
        return out;
    }
    int64_t physicalRows(const std::string& table) {
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("R"), Value::logical(true)});
        // LASTREC counts rows marked as deleted until the table is packed, so a gap between this
        // and rows().size() shows that a row was marked and not removed.
        int64_t n = call("LASTREC").asInt64();
        call("DBCLOSEAREA");
        return n;
    }
    std::string firstEmployee() { return rows("DEMO1\\NMCTATRA.DBF").at(0).at("CODTRA"); }

    // The extra-field screen with one step on record `rec` of its list.
    void onDefinition(int64_t rec, std::function<void(pay::ExtraFieldList&)> step) {
        // The step runs inside runExtraFields, when NMCAMTRA is already open. It puts that table
        // on the record before acting, because act works on the row the list stands on. Returning
        // false closes the list.
        screen->fieldLists.then([rec, step](pay::ExtraFieldList& l) {
            call("DBSELECTAREA", {text("NMCAMTRA")});
            call("DBGOTO", {num(rec)});
            step(l);
            return false;
        });
        pay::runExtraFields();
    }
    // familyAction works on a family table that is already open. A test closes it again before
    // rows() reads the file.
    void openFamily() {
        ASSERT_TRUE(app::openTable("NMFAMI", app::textVar("NMFAMI"), "S", {app::textVar("NMFAMIX1")}));
    }
    bool told(const std::string& message) const { return shownMessage(message); }

    FakeCompanions* screen = nullptr;
    bool deleted_ = false;
};

// --- extra-field definitions ---

TEST_F(CompanionsTest, AFixedFieldIsNeverDeletedAndALaterOneLosesOnlyItsDefinition) {
    defineExtraFields();
    // 'B' deletes, 'M' changes and 'I' adds. Record 20 is the last fixed definition, the edge of
    // the protected range.
    onDefinition(20, [](pay::ExtraFieldList& l) { l.act('B'); });
    EXPECT_TRUE(told("Los campos del 1 al 20 no pueden eliminarse."));
    EXPECT_EQ(rows("DEMO1\\NMCAMTRA.DBF").size(), 21u);

    // Button answers count from 1, so this is "  &Si  ", unlike picks, which count from 0.
    port().answer(1);
    onDefinition(21, [](pay::ExtraFieldList& l) { l.act('B'); });
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención......">);
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"  &Si  ", "  &No  "}));
    EXPECT_EQ(rows("DEMO1\\NMCAMTRA.DBF").size(), 20u);
    EXPECT_EQ(physicalRows("DEMO1\\NMCAMTRA.DBF"), 20);   // compacted: this terminal had it alone
    auto names = fieldNames("DEMO1\\NMCTATRA.DBF");
    EXPECT_NE(std::find(names.begin(), names.end(), "ZONA"), names.end());   // until the update
}

TEST_F(CompanionsTest, ADeletionWhileAnotherTerminalHasTheDefinitionsLeavesTheRowMarkedOnly) {
    defineExtraFields();
    // The other terminal holds record 1, not the one being deleted. Record 21 can still be marked,
    // but packing needs the table alone, so the file keeps 21 rows while 20 are visible.
    LockHolder other(folder(), "DEMO1\\NMCAMTRA.DBF", 1);
    ASSERT_TRUE(other.holding());
    port().answer(1);
    onDefinition(21, [](pay::ExtraFieldList& l) { l.act('B'); });
    other.release();
    EXPECT_EQ(rows("DEMO1\\NMCAMTRA.DBF").size(), 20u);
    EXPECT_EQ(physicalRows("DEMO1\\NMCAMTRA.DBF"), 21);
}

TEST_F(CompanionsTest, TheTypeOfAFieldStaysWhileEmployeesExist) {
    defineExtraFields();
    onDefinition(21, [this](pay::ExtraFieldList& l) {
        // The form's steps are queued before act('M'), which shows the form and uses them up
        // before it returns.
        screen->fieldForms
            .then([](pay::ExtraFieldForm& f) {
                EXPECT_TRUE(f.modifying);
                EXPECT_EQ(f.type, rt::uiText<u8"Alfanumérico">);
                f.type = rt::uiText<u8"Numérico">;
                f.description = "ZONA DE VENTAS";
                return true;
            })
            .then([](pay::ExtraFieldForm& f) {
                // A refusal sets focus to the control at fault; here 103 goes with the type.
                EXPECT_EQ(f.focus, 103);
                EXPECT_EQ(f.description, "ZONA DE VENTAS");   // the entry is kept
                // Leaving the form drops the whole edit, so the new description is not stored
                // either, though it was valid by itself.
                return false;
            });
        l.act('M');
    });
    EXPECT_TRUE(told(rt::uiText<u8"Fichero de Trabajadores contiene datos. No puede cambiar el tipo.">));
    auto zona = rows("DEMO1\\NMCAMTRA.DBF").at(20);
    EXPECT_EQ(zona.at("TIPO"), "C");
    EXPECT_EQ(zona.at("DESCRIP"), "ZONA");
}

TEST_F(CompanionsTest, AHeldDefinitionRefusesKeepsTheEntryAndSavesAfterTheRelease) {
    defineExtraFields();
    // The holder has record 21, the very one being edited. The form still opens, and the lock is
    // met when it is saved.
    LockHolder other(folder(), "DEMO1\\NMCAMTRA.DBF", 21);
    ASSERT_TRUE(other.holding());
    onDefinition(21, [&](pay::ExtraFieldList& l) {
        screen->fieldForms
            .then([](pay::ExtraFieldForm& f) {
                f.description = "ZONA DE REPARTO";
                return true;
            })
            .then([&](pay::ExtraFieldForm& f) {
                EXPECT_EQ(f.description, "ZONA DE REPARTO");
                // The release comes inside the second showing, so the first save is refused and
                // the second finds the row free.
                other.release();
                return true;
            });
        l.act('M');
    });
    EXPECT_TRUE(told(rt::uiText<u8"Registro no está disponible.">));
    EXPECT_EQ(rows("DEMO1\\NMCAMTRA.DBF").at(20).at("DESCRIP"), "ZONA DE REPARTO");
}

TEST_F(CompanionsTest, ANewFieldIsStoredWithThePictureOfItsTypeAndABadNameIsRefused) {
    defineExtraFields();
    onDefinition(1, [this](pay::ExtraFieldList& l) {
        screen->fieldForms
            .then([](pay::ExtraFieldForm& f) {
                EXPECT_FALSE(f.modifying);
                // A new definition starts with a condition that is true, filled out to 120
                // characters.
                EXPECT_EQ(f.condition.substr(0, 3), ".T.");
                EXPECT_EQ(f.condition.size(), 120u);
                // A digit in first place makes the name invalid; the form comes back with focus
                // 101 for the second step to correct it.
                f.name = "9TALLA";
                return true;
            })
            .then([](pay::ExtraFieldForm& f) {
                EXPECT_EQ(f.focus, 101);
                f.name = "TALLA";
                f.type = rt::uiText<u8"Numérico">;
                f.length = 5;
                // The typed picture gains a B when stored, and "No" goes into E as N.
                f.picture = "@K 99,999";
                f.editable = "No";
                return true;
            });
        l.act('I');
    });
    EXPECT_TRUE(told(rt::uiText<u8"Nombre de campo inválido. Debe comenzar con una letra.">));
    auto all = rows("DEMO1\\NMCAMTRA.DBF");
    // The 21 definitions plus the new one make 22, and the new row is last, at index 21.
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all[21].at("CAMPO"), "TALLA");
    EXPECT_EQ(all[21].at("TIPO"), "N");
    EXPECT_EQ(all[21].at("PICTU"), "@BK 99,999");
    EXPECT_EQ(all[21].at("E"), "N");
}

TEST_F(CompanionsTest, ANameThatBeginsAnotherIsNoDuplicateOfIt) {
    defineExtraFields();
    onDefinition(1, [this](pay::ExtraFieldList& l) {
        screen->fieldForms.then([](pay::ExtraFieldForm& f) {
            // ZON is the beginning of ZONA, so a comparison that stops at the shorter text would
            // take it for a duplicate. One step is queued because the first save must succeed.
            f.name = "ZON";
            return true;
        });
        l.act('I');
    });
    auto all = rows("DEMO1\\NMCAMTRA.DBF");
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all[21].at("CAMPO"), "ZON");
}

// Needs no demo folder, since storedPicture works from its two arguments. Text, date and logical
// types have a fixed picture whatever was typed. A numeric one takes a default when blank;
// otherwise "@BK " replaces a leading "@K " or is put in front, and is not added twice.
TEST(CompanionPictures, FollowTheType) {
    struct Case {
        const char* type;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {rt::uiText<u8"Alfanumérico">, "@R 999", "@K!"},
        {rt::uiText<u8"Numérico">, "", "@BK 999,999,999,999"},
        {rt::uiText<u8"Numérico">, "    ", "@BK 999,999,999,999"},
        {rt::uiText<u8"Numérico">, "@K 999.99", "@BK 999.99"},
        {rt::uiText<u8"Numérico">, "@BK 99,999", "@BK 99,999"},
        {rt::uiText<u8"Numérico">, "###", "@BK ###"},
        {"Date", "", "99-99-9999"},
        {"Logical", "X", "@K!A"},
    };
    for (const Case& c : cases) EXPECT_EQ(pay::storedPicture(c.type, c.typed), c.stored) << c.type << " " << c.typed;
    // Of the 60 nines 50 are kept, which with the four characters of "@BK " makes a stored picture
    // of 54.
    std::string longPicture = "@K " + std::string(60, '9');
    EXPECT_EQ(pay::storedPicture(rt::uiText<u8"Numérico">, longPicture), "@BK " + std::string(50, '9'));
}

TEST_F(CompanionsTest, TheStructureIsUpdatedOnlyWhenConfirmed) {
    defineExtraFields();
    // The second button declines, so the employee table must stay as it is.
    port().answer(2);
    onDefinition(21, [](pay::ExtraFieldList& l) { l.update(); });
    EXPECT_TRUE(told(rt::uiText<u8"Modificaciones no tendrán efecto sobre la ficha de los Trabajadores">));
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCAMTRA.DBF"), text("DEF"), Value::logical(false)});
    // ZONA is the last definition; writing RUTA over it changes the definitions without touching
    // the employee table, as the count of 0 below shows.
    call("DBGOBOTTOM");
    put("CAMPO", text("RUTA"));
    call("DBCLOSEAREA");
    auto names = fieldNames("DEMO1\\NMCTATRA.DBF");
    EXPECT_EQ(std::count(names.begin(), names.end(), "RUTA"), 0);
    port().answer(1);
    onDefinition(21, [](pay::ExtraFieldList& l) { l.update(); });
    // The confirmed update rebuilds the table from the definitions as they now stand, so RUTA
    // comes in and ZONA, no longer defined, goes out.
    names = fieldNames("DEMO1\\NMCTATRA.DBF");
    EXPECT_EQ(std::count(names.begin(), names.end(), "RUTA"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ZONA"), 0);
}

// --- entity tables and departments ---

TEST_F(CompanionsTest, EachEntityScreenMakesItsTableAndIndexTheFirstTime) {
    for (const char* kind : {"1", "2", "3", "4", "5", "6", "7"}) {
        const pay::EntityKind* k = pay::entityKind(kind);
        ASSERT_NE(k, nullptr);
        // The file must be missing at the start, or finding it afterwards would not show that the
        // screen made it.
        ASSERT_FALSE(app::fileExists(k->file));
        // The step captures k and kind by reference; that holds because runEntityTable uses it up
        // within the same turn of the loop.
        screen->lists.then([&](pay::EntityList& l) {
            EXPECT_EQ(l.title, "Actualizar tabla " + k->title);
            EXPECT_EQ(l.alias, std::string("TABAUX0") + kind);
            EXPECT_EQ(l.columns.size(), k->withCode ? 2u : 1u);
            // The table is open under its alias while the list is shown, and the check after the
            // call finds it closed.
            EXPECT_TRUE(app::Table::byAlias(l.alias).isOpen());
            return false;
        });
        pay::runEntityTable(kind);
        EXPECT_TRUE(app::fileExists(k->file)) << kind;
        EXPECT_TRUE(app::fileExists(k->bag)) << kind;
        EXPECT_FALSE(app::Table::byAlias(std::string("TABAUX0") + kind).isOpen());
    }
    EXPECT_EQ(pay::entityKind("8"), nullptr);
}

TEST_F(CompanionsTest, ANewBankWithoutCodeIsStoredWithAnEmptyCodeAndANamelessOneIsRefused) {
    screen->lists.then([this](pay::EntityList& l) {
        screen->entityForms
            .then([](pay::EntityForm& f) {
                EXPECT_EQ(f.title, "Incluir nueva Entidad");
                EXPECT_TRUE(f.withCode);
                // Typing a code without a name is what gets refused. The next step does the
                // reverse and passes, so the name is required and the code is not.
                f.code = "B01";
                return true;
            })
            .then([](pay::EntityForm& f) {
                EXPECT_EQ(f.focus, 101);
                f.name = "banco del norte";
                f.code = "";
                return true;
            });
        l.act('I');
        return false;
    });
    pay::runEntityTable("7");
    EXPECT_TRUE(told(rt::uiText<u8"Por favor indique el nombre.">));
    auto banks = rows("nmAuxBc.dbf");
    ASSERT_EQ(banks.size(), 1u);
    // The name was typed in small letters and is stored in capitals.
    EXPECT_EQ(banks[0].at("NOMBRE"), "BANCO DEL NORTE");
    EXPECT_EQ(banks[0].at("CODIGO"), "");
}

TEST_F(CompanionsTest, AnEntityIsChangedUnderItsLockAndDeletedOnlyWhenConfirmed) {
    // Despite its name it carries out whichever action it is given: one visit to the screen of
    // kind 1, one act, and the list closes. Steps for the form are queued before the call.
    auto addAndAct = [this](char action) {
        screen->lists.then([action](pay::EntityList& l) {
            l.act(action);
            return false;
        });
        pay::runEntityTable("1");
    };
    screen->entityForms.then([](pay::EntityForm& f) {
        f.name = "SALUD TOTAL";
        return true;
    });
    addAndAct('I');
    {
        // The inner block limits the life of the holder, so the row is free again for the change
        // that follows it.
        LockHolder other(folder(), "nmAuxEp.dbf", 1);
        ASSERT_TRUE(other.holding());
        addAndAct('M');   // the row is not had: no dialog
        // shown() keeps counting over the test: the 1 is the form of the earlier addition.
        // Entities take the row before opening the dialog, while extra fields, family members and
        // notes meet the lock on saving.
        EXPECT_EQ(screen->entityForms.shown().size(), 1u);
    }
    screen->entityForms.then([](pay::EntityForm& f) {
        EXPECT_EQ(f.title, "Modificar Entidad");
        EXPECT_EQ(f.name, "SALUD TOTAL");
        f.name = "SALUD PLENA";
        return true;
    });
    addAndAct('M');
    EXPECT_EQ(rows("nmAuxEp.dbf").at(0).at("NOMBRE"), "SALUD PLENA");
    // 2 is the refusing button and 1 the confirming one, so the row outlives the first question
    // and is gone after the second.
    port().answer(2);
    addAndAct('B');
    EXPECT_EQ(port().last().message, "Seguro desea eliminar Entidad ?");
    EXPECT_EQ(rows("nmAuxEp.dbf").size(), 1u);
    port().answer(1);
    addAndAct('B');
    EXPECT_EQ(rows("nmAuxEp.dbf").size(), 0u);
}

TEST_F(CompanionsTest, ADepartmentKeepsOnlyWhatItsFieldHolds) {
    screen->lists.then([this](pay::EntityList& l) {
        EXPECT_EQ(l.title, "Actualizar tabla Departamentos");
        EXPECT_EQ(l.printTitle, "LISTADO DE DEPARTAMENTOS/CENTROS");
        screen->entityForms.then([](pay::EntityForm& f) {
            EXPECT_EQ(f.title, "Incluir nuevo Departamento/Centro");
            EXPECT_EQ(f.nameLabel, "Nombre Depto");
            EXPECT_EQ(f.nameWidth, 30);
            f.name = "contabilidad";
            return true;
        });
        l.act('I');
        return false;
    });
    // The demo company may already have departments, so the count is compared with the one taken
    // before.
    size_t before = rows("DEMO1\\NMGRUTRA.DBF").size();
    pay::runDepartments();
    auto all = rows("DEMO1\\NMGRUTRA.DBF");
    ASSERT_EQ(all.size(), before + 1);
    bool found = false;
    for (const auto& r : all)
        if (r.at("DESGRUPO") == "CONTABILIDAD") found = r.at("CODGRUPO").empty();
    EXPECT_TRUE(found);
}

// --- family members ---

TEST_F(CompanionsTest, AFamilyMemberIsStoredWithItsCodes) {
    // The form shows whole words and the table stores one letter. Hijo[a] takes H, so Hermano[a]
    // is stored as O.
    struct Case {
        const char* relation;
        const char* state;
        const char* clafam;
        const char* estado;
    };
    const Case cases[] = {{"Padre", "Vivo", "P", "V"},       {"Madre", "Fallecido", "M", "F"},
                          {"Esposo[a]", "Vivo", "E", "V"},   {"Hijo[a]", "Vivo", "H", "V"},
                          {"Hermano[a]", "Fallecido", "O", "F"}};
    openFamily();
    std::string code = firstEmployee();
    for (const Case& c : cases) {
        screen->families.then([&](pay::FamilyForm& f) {
            // Each new form starts again from Padre and Vivo, so nothing carries over from the
            // member stored in the turn before.
            EXPECT_EQ(f.relation, "Padre");
            EXPECT_EQ(f.state, "Vivo");
            EXPECT_EQ(f.employee, code);
            f.relation = c.relation;
            f.state = c.state;
            f.name = "nombre de prueba";
            f.birthDate = "15-03-1960";
            return true;
        });
        EXPECT_TRUE(pay::familyAction('I', code));
    }
    app::closeOpenedTable("NMFAMI");
    auto all = rows("DEMO1\\NMFAMI.DBF");
    ASSERT_EQ(all.size(), std::size(cases));
    // rows() opens the table without an index, so the members come back in the order they were
    // added, matching cases by position.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].at("CLAFAM"), cases[i].clafam);
        EXPECT_EQ(all[i].at("ESTADO"), cases[i].estado);
        EXPECT_EQ(all[i].at("NOMBRE"), "NOMBRE DE PRUEBA");
        EXPECT_EQ(all[i].at("FECH_NAC"), "15-03-1960");
        EXPECT_EQ(all[i].at("CODTRA"), code);
    }
}

TEST_F(CompanionsTest, AFamilyMemberWithABadDateIsNotStored) {
    openFamily();
    screen->families.then([](pay::FamilyForm& f) {
        f.name = "ANA";
        // The text has the right shape, but February has no 31st, so the day itself is checked.
        // The second step leaves the form, and familyAction reports false.
        f.birthDate = "31-02-1990";
        return true;
    }).then([](pay::FamilyForm& f) {
        EXPECT_EQ(f.focus, 103);
        EXPECT_EQ(f.name, "ANA");
        return false;
    });
    EXPECT_FALSE(pay::familyAction('I', firstEmployee()));
    EXPECT_TRUE(told(rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">));
    app::closeOpenedTable("NMFAMI");
    EXPECT_EQ(rows("DEMO1\\NMFAMI.DBF").size(), 0u);
}

TEST_F(CompanionsTest, AHeldFamilyRowRefusesKeepsTheEntryAndSavesAfterTheRelease) {
    openFamily();
    std::string code = firstEmployee();
    screen->families.then([](pay::FamilyForm& f) {
        // Only the name is typed: the member is stored with the relation and state offered and
        // without a birth date.
        f.name = "LUIS";
        return true;
    });
    pay::familyAction('I', code);
    // familyAction('M') edits the row the table stands on, so it is put on the first, which is
    // also the record held below.
    app::Table::byAlias("NMFAMI").goTop();
    LockHolder other(folder(), "DEMO1\\NMFAMI.DBF", 1);
    ASSERT_TRUE(other.holding());
    screen->families
        .then([](pay::FamilyForm& f) {
            EXPECT_EQ(f.name, "LUIS");
            f.relation = "Hijo[a]";
            return true;
        })
        .then([&](pay::FamilyForm& f) {
            // The relation typed before the refusal is still there, so the second save stores H
            // with no retyping.
            EXPECT_EQ(f.relation, "Hijo[a]");
            other.release();
            return true;
        });
    EXPECT_TRUE(pay::familyAction('M', code));
    EXPECT_TRUE(told(rt::uiText<u8"Registro no está disponible.">));
    app::closeOpenedTable("NMFAMI");
    EXPECT_EQ(rows("DEMO1\\NMFAMI.DBF").at(0).at("CLAFAM"), "H");
    // Opening the table again places it on its first row, the member that 'B' then deletes.
    openFamily();
    port().answer(1);
    EXPECT_TRUE(pay::familyAction('B', code));
    EXPECT_EQ(port().last().message, "Seguro desea eliminar la ficha ?");
    app::closeOpenedTable("NMFAMI");
    EXPECT_EQ(rows("DEMO1\\NMFAMI.DBF").size(), 0u);
}

// --- notes ---

TEST_F(CompanionsTest, AnEmployeeWithoutANoteStartsEmptyAndStoringMakesTheRow) {
    std::string code = firstEmployee();
    screen->notesForms.then([&](pay::NotesForm& f) {
        // The notes open on the first employee, whose name is filled in. A missing note is an
        // empty text and not an error.
        EXPECT_EQ(f.code, code);
        EXPECT_FALSE(f.name.empty());
        EXPECT_EQ(f.text, "");
        f.text = "Primera nota   ";
        return true;
    });
    pay::runEmployeeNotes();
    auto notes = rows("DEMO1\\NMCTAEXP.DBF");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("CODTRA"), code);
    screen->notesForms.then([&](pay::NotesForm& f) {
        // The trailing blanks typed in the first visit are gone when the note is read back.
        EXPECT_EQ(f.text, "Primera nota");
        f.text = "Segunda nota";
        return true;
    });
    pay::runEmployeeNotes();
    // Storing a second time rewrites the employee's row; a second row would mean the existing note
    // was not found.
    EXPECT_EQ(rows("DEMO1\\NMCTAEXP.DBF").size(), 1u);
    // BUSCAEXP takes no arguments here: the employee comes from XCODTRA and the note from the open
    // NMCTAEXP table with its index, so these are set up before the call.
    app::setPublic("XCODTRA", text(code));
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTAEXP.DBF"), text("NMCTAEXP"), Value::logical(true)});
    call("ORDLISTADD", {text("DEMO1\\NMCTEXX1.CDX")});
    EXPECT_EQ(call("BUSCAEXP").str(), "Segunda nota");
    call("DBCLOSEAREA");
}

TEST_F(CompanionsTest, AnUnknownCodeOpensThePickerAndLeavingItKeepsTheEmployee) {
    std::string code = firstEmployee();
    screen->notesForms.then([&](pay::NotesForm& f) {
        f.code = "NOEXISTE";
        // The unknown code is replaced by the one the form had before, so a note cannot be typed
        // under an employee that does not exist. Returning false then leaves without storing, and
        // the table stays empty.
        f.typeCode(f);   // the picker is left without a choice (the port answers "closed")
        EXPECT_EQ(port().last().kind, "pick");
        EXPECT_EQ(f.code, code);
        return false;
    });
    pay::runEmployeeNotes();
    EXPECT_EQ(rows("DEMO1\\NMCTAEXP.DBF").size(), 0u);
}

TEST_F(CompanionsTest, AHeldNoteRefusesKeepsTheTextAndSavesAfterTheRelease) {
    screen->notesForms.then([](pay::NotesForm& f) {
        // The first visit makes record 1, so that there is a row for the other terminal to hold.
        f.text = "A";
        return true;
    });
    pay::runEmployeeNotes();
    LockHolder other(folder(), "DEMO1\\NMCTAEXP.DBF", 1);
    ASSERT_TRUE(other.holding());
    screen->notesForms
        .then([](pay::NotesForm& f) {
            f.text = "B";
            return true;
        })
        .then([&](pay::NotesForm& f) {
            EXPECT_EQ(f.text, "B");
            // Released inside the second showing: the text B was refused once, is still in the
            // form, and is stored by the second save.
            other.release();
            return true;
        });
    pay::runEmployeeNotes();
    EXPECT_TRUE(told(rt::uiText<u8"Registro no está disponible.">));
    EXPECT_EQ(rows("DEMO1\\NMCTAEXP.DBF").at(0).at("TEXTO"), "B");
}

}  // namespace
}  // namespace apptest

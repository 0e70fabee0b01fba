// The concept screen's logic against scripted fakes: concepts typed in the edit dialog and
// stored converted, refusals that store nothing, a concept with history rows kept, the name
// pickers' append rule, the screen's tables and temporary files; the payroll date and the
// general parameters through their dialogs; the demo's list of formula functions.
#include <filesystem>
#include <fstream>

#include "app/demo/demo.h"
#include "app/payroll/conceptscreen.h"
#include "app/payroll/paydateform.h"
#include "app/payroll/checker.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/table.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/memfile.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::payroll::appendPicked;
using app::payroll::ConceptEntry;
using app::payroll::ConceptForm;
using app::payroll::ConceptsList;
using app::payroll::kConceptTextWidth;
using app::payroll::NamePicker;

// Runs of spaces stand for empty dialog fields: the form hands its texts over at full width, so an
// empty formula is expected as 250 blanks and not as an empty string.
std::string blanks(size_t n) { return std::string(n, ' '); }
// The text must be at most kConceptTextWidth characters long: the subtraction is unsigned, so a
// longer one would ask for an enormous number of blanks instead of none.
std::string padTo250(const std::string& s) { return s + blanks(kConceptTextWidth - s.size()); }

TEST(ConceptPickerAppend, Rules) {
    // The lengths sit around the limit once the joining blank is counted: 243 + 1 + 6 gives 250
    // and fits, 245 + 1 + 6 gives 252, and 247 + 1 + 3 gives 251, which would pass if the blank
    // were forgotten.
    const std::string full245(245, 'X'), full243(243, 'X');
    const struct {
        std::string text, picked;
        std::optional<std::string> result;
    } cases[] = {
        {"", "SUELDO", padTo250("SUELDO")},
        {"SUELDO *", "S_MINIMO  ", padTo250("SUELDO * S_MINIMO")},
        {padTo250("SUELDO *"), "  S_MINIMO", padTo250("SUELDO * S_MINIMO")},
        {padTo250("SUELDO * 2"), padTo250("SUELDO * 2"), padTo250("SUELDO * 2")},   // the text itself: nothing added
        {"SUELDO * 2", "", padTo250("SUELDO * 2")},
        {full243, "SUELDO", full243 + " SUELDO"},                                   // exactly 250
        {full245, "SUELDO", std::nullopt},                                          // 252: refused
        {padTo250(std::string(247, 'X')), "DIV", std::nullopt},                    // 251: refused
    };
    for (const auto& c : cases) {
        std::optional<std::string> got = appendPicked(c.text, c.picked);
        EXPECT_EQ(got, c.result) << "[" << c.text << "] + [" << c.picked << "]";
        // Only an accepted text has a width to check. A refusal is nullopt, which keeps it apart
        // from an empty text, itself a valid result made of blanks.
        if (got) {
            EXPECT_EQ(got->size(), kConceptTextWidth);
        }
    }
}

// Stands in for the operator at both places where the concept screen waits. The list runs a
// callback once and returns, which ends the screen; the edit dialog takes its next scripted step
// from `forms`, whose answer becomes the dialog's own.
struct FakeConcepts : app::payroll::ConceptsScreen {
    app::ui::ScriptedScreen<ConceptForm> forms;
    std::function<void(ConceptsList&)> onList;
    std::vector<std::string> listed;
    void list(ConceptsList& l) override {
        // Noted before the callback runs, so the call is on record even when a test sets no work
        // for the list.
        listed.push_back(l.alias);
        if (onList) onList(l);
    }
    bool edit(ConceptForm& f) override { return forms.show(f); }
};

// Scripted payroll date and parameters dialogs. What a payDate step returns is dropped, because
// that dialog answers nothing, while a parameters step's answer tells the caller whether to save.
struct FakeSettings : app::payroll::PayrollSettingsScreen {
    app::ui::ScriptedScreen<app::payroll::PayDateForm> dates;
    app::ui::ScriptedScreen<app::payroll::ParametersForm> parameters_;
    void payDate(app::payroll::PayDateForm& f) override { dates.show(f); }
    bool parameters(app::payroll::ParametersForm& f) override { return parameters_.show(f); }
};

class ConceptScreenTest : public PostingTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the rows below go into the company it prepares. D01
        // is the first row in both the concepts and the descriptions, so a concept that a test
        // adds is record 2 in each.
        PostingTest::SetUp();
        addEmployee("E01", 2400, 0);
        addConcepts({{"D01", "", "SUELDO * 0.04"}});
        addRows("NMDESCRI.DBF", {{{"CODCON", text("D01")}, {"CALC", text("SUELDO * 0.04")}}}, {"NMDECRX1.CDX"});
        createFunctionList();
        auto fake = std::make_unique<FakeConcepts>();
        // The plain pointer is taken before the move, which leaves `fake` empty. The installed
        // screen owns the object; concepts_ only looks at it and is good until TearDown installs
        // nullptr.
        concepts_ = fake.get();
        app::ui::installScreen<app::payroll::ConceptsScreen>(std::move(fake));
    }
    void TearDown() override {
        app::ui::installScreen<app::payroll::ConceptsScreen>(nullptr);
        // Cleared for every test, though only some install it, so that no fake with its leftover
        // steps reaches the next test.
        app::ui::installScreen<app::payroll::PayrollSettingsScreen>(nullptr);
        PostingTest::TearDown();
    }
    // Builds the function list's table without rows, taking name, type, length and decimals of
    // each field from the application's own table definitions, so the structure here cannot drift
    // from them. The table must be known to findTable, whose result is used unchecked.
    static void createFunctionList() {
        std::vector<Value> fields;
        for (const app::tables::Field& f : app::tables::findTable("NMFUNNOM.INI")->fields)
            fields.push_back(Value::array({text(f.name), text(std::string(1, f.type)), num(f.len), num(f.dec)}));
        call("DBCREATE", {text("NMFUNNOM.INI"), Value::array(std::move(fields))});
    }
    FakeConcepts& concepts() { return *concepts_; }
    // A field of a row of a company table, trimmed on the right.
    std::string storedField(const std::string& file, int64_t record, const char* field) {
        // Opened in a new work area, shared, under an alias of its own and with no index, so
        // `record` is the physical record number, in the order the rows were added.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("CAMPO"), Value::logical(true)});
        call("DBGOTO", {num(record)});
        std::string value = rt::lib::rightTrimmed(call("FIELDGET", {call("FIELDPOS", {text(field)})}).str());
        call("DBCLOSEAREA");
        return value;
    }

    // The screen run with `onList` as the operator's work on the list.
    void runScreen(std::function<void(ConceptsList&)> onList) {
        // The dialog steps must be queued before this call: NOM0311 runs the whole screen, and the
        // callback, the dialogs it opens and the closing of the tables are all over when it
        // returns.
        concepts().onList = std::move(onList);
        call("NOM0311");
    }
    // The edit dialog's step: the entry typed, then "&Aceptar" (the dialog stays open when
    // the store refuses; the operator then cancels).
    static app::ui::ScriptedScreen<ConceptForm>::Step typed(ConceptEntry e) {
        // The entry is captured by value because the step runs later, when the dialog opens and
        // the caller's temporary is gone. It returns what save returns, so a refused entry does
        // not count as accepted.
        return [e](ConceptForm& f) {
            f.entry = e;
            return f.save(f.entry);
        };
    }

    FakeConcepts* concepts_ = nullptr;
};

TEST_F(ConceptScreenTest, ANewConceptIsStoredWithItsPromptsConverted) {
    app::setPublic("G_PATHCONTA", text("NO INTEGRAR"));
    // The prompt {Horas} appears twice and must become the same VAR1 both times, with a single
    // description in MENSA1. The text as typed is kept apart in CALC, and using a prompt is what
    // gives the concept STAT "V".
    concepts().forms.then(typed({"A20", "Horas extra", "", "{Horas} * SUELDO / 240 + {Horas} * 0", "Recargo", ""}));
    size_t shownBefore = port().shown().size();
    runScreen([](ConceptsList& l) { l.act('I'); });
    ASSERT_EQ(concepts().forms.shown().size(), 1u);
    // The recorded form is the one the dialog opened with: its formula is still blank although the
    // step has since typed one.
    const ConceptForm& shown = concepts().forms.shown()[0];
    EXPECT_EQ(shown.mode, 'I');
    EXPECT_EQ(shown.entry.formula, blanks(kConceptTextWidth));   // a new concept starts blank, padded
    EXPECT_FALSE(shown.accountPicker);   // the company's accounting is not integrated
    EXPECT_EQ(storedField("NMCONCEP.DBF", 2, "FORMULA"), "VAR1 * SUELDO / 240 + VAR1 * 0");
    EXPECT_EQ(storedField("NMCONCEP.DBF", 2, "STAT"), "V");
    EXPECT_EQ(storedField("NMDESCRI.DBF", 2, "MENSA1"), "Horas");
    EXPECT_EQ(storedField("NMDESCRI.DBF", 2, "CALC"), "{Horas} * SUELDO / 240 + {Horas} * 0");
    EXPECT_EQ(port().shown().size(), shownBefore);   // stored without a word
}

TEST_F(ConceptScreenTest, AConceptAddedThroughTheScreenIsPosted) {
    concepts().forms.then(typed({"A30", "Bono", "SUELDO > 1000", "SUELDO / 10", "", ""}));
    // ADDCONCEPT is called from inside the list, while the screen has its tables open, and answers
    // true once the concept is stored.
    runScreen([](ConceptsList&) { EXPECT_TRUE(call("ADDCONCEPT", {text("I")}).asLogical()); });
    call("PERIODO");
    call("NOM0501");
    // With a salary of 2400 the condition SUELDO > 1000 holds and A30 gives 2400 / 10 = 240. D01
    // gives 2400 * 0.04 = 96, posted as -96 because a code starting with D is a deduction.
    EXPECT_EQ(amount("E01", "A30"), 240);
    EXPECT_EQ(amount("E01", "D01"), -96);
}

TEST_F(ConceptScreenTest, RefusedTextsAreToldExactlyAndNothingIsStored) {
    const struct {
        const char* condition;
        const char* formula;
        std::string message;
    } cases[] = {
        {"", "SUELDO *", app::payroll::kBadExpression},
        {"SUELDO * 2", "SUELDO", app::payroll::kBadType},
    };
    std::vector<std::string> before = rowsOf("NMCONCEP.DBF"), descriptions = rowsOf("NMDESCRI.DBF");
    for (const auto& c : cases) {
        // Starts as true so that a step that never ran fails the check below as surely as a
        // concept wrongly stored.
        bool saved = true;
        concepts().forms.then([&](ConceptForm& f) {
            f.entry = {"A21", "Prueba", c.condition, c.formula, "", ""};
            saved = f.save(f.entry);
            return false;   // the refusal keeps the dialog: the operator leaves it
        });
        runScreen([](ConceptsList& l) { l.act('I'); });
        EXPECT_FALSE(saved) << c.formula;
        EXPECT_EQ(port().last().message, c.message) << c.formula;
    }
    EXPECT_EQ(rowsOf("NMCONCEP.DBF"), before);
    EXPECT_EQ(rowsOf("NMDESCRI.DBF"), descriptions);
}

TEST_F(ConceptScreenTest, AChangeShowsTheFormulaAsTypedAndRewritesTheSameRows) {
    // The second step changes only the title and saves the rest as the dialog loaded it. The
    // formula must therefore come back with its {Horas} prompt, or saving it again would lose the
    // prompt.
    concepts().forms.then(typed({"A20", "Horas extra", "", "{Horas} * SUELDO / 240", "", ""}))
        .then([](ConceptForm& f) {
            f.entry.title = "Horas extra diurnas";
            return f.save(f.entry);
        });
    runScreen([](ConceptsList& l) {
        l.act('I');
        l.act('M');   // the concept just added is the current one
    });
    ASSERT_EQ(concepts().forms.shown().size(), 2u);
    const ConceptForm& change = concepts().forms.shown()[1];
    EXPECT_EQ(change.mode, 'M');
    EXPECT_EQ(change.entry.formula, padTo250("{Horas} * SUELDO / 240"));
    EXPECT_EQ(rt::upperName(change.entry.code), "A20");
    std::vector<std::string> rows = rowsOf("NMCONCEP.DBF");
    // Still D01 and A20: the change rewrote A20's row and added none.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].find("Horas extra diurnas"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("VAR1 * SUELDO / 240"), std::string::npos) << rows[1];
}

TEST_F(ConceptScreenTest, AConceptWithHistoryRowsIsNotDeleted) {
    addRows("NMHISTRA.DBF",
            {{{"CODTRA", text("E01")}, {"CODCON", text("D01")}, {"DESDE", dateOf(2024, 1, 1)}, {"HASTA", dateOf(2024, 1, 15)},
              {"IMPORTE", num(5)}}},
            {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    std::vector<std::string> before = rowsOf("NMCONCEP.DBF");
    port().answer(1);   // "  &Si  " to the question
    runScreen([](ConceptsList& l) { l.act('B'); });
    // The question is asked first and the refusal is the last message, so even a confirmed
    // deletion is stopped by the history row.
    EXPECT_TRUE(shownText("Seguro desea eliminar este Concepto ?"));
    EXPECT_NE(port().last().message.find("no puede ser borrado"), std::string::npos) << port().last().message;
    EXPECT_EQ(rowsOf("NMCONCEP.DBF"), before);
}

TEST_F(ConceptScreenTest, TheScreenClosesItsTablesAndErasesItsTemporaryIndexes) {
    for (const char* f : {"EMP1/nmHitrx4.ntt", "EMP1/nmTrtrx4.ntt"}) std::ofstream(f) << "x";
    // Collected inside the callback because the tables are open only while the list is shown;
    // after runScreen they are expected closed.
    std::vector<std::string> openWhileShown;
    runScreen([&](ConceptsList&) {
        for (const char* alias : {"NMHISTRA", "NMFUNNOM", "NMTRATRA", "NMESTTRA", "NMCTATRA", "NMDESCRI", "NMLIQUID", "NMCONCEP"})
            if (app::Table::byAlias(alias).isOpen()) openWhileShown.push_back(alias);
    });
    EXPECT_EQ(concepts().listed, std::vector<std::string>{"NMCONCEP"});
    EXPECT_EQ(openWhileShown.size(), 8u);
    for (const char* alias : {"NMHISTRA", "NMFUNNOM", "NMCONCEP", "NMCTATRA"}) EXPECT_FALSE(app::Table::byAlias(alias).isOpen()) << alias;
    EXPECT_FALSE(std::filesystem::exists("EMP1/nmHitrx4.ntt"));
    EXPECT_FALSE(std::filesystem::exists("EMP1/nmTrtrx4.ntt"));
}

TEST_F(ConceptScreenTest, APickerAppendsTheChosenNameAndRefusesPast250) {
    addRows("NMCONSTA.DBF", {{{"CONST", text("S_MINIMO")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1300000")}}}, {"NMCOSTX1.CDX"});
    port().answer(0);
    EXPECT_EQ(app::payroll::pickName(NamePicker::Constants, "SUELDO *"), padTo250("SUELDO * S_MINIMO"));
    EXPECT_EQ(port().last().kind, "pick");
    // Left without a choice: the text comes back as it was.
    port().answer(-1);
    EXPECT_EQ(app::payroll::pickName(NamePicker::Constants, padTo250("SUELDO *")), padTo250("SUELDO *"));
    // Past 250: told, the text unchanged.
    const std::string long245 = padTo250(std::string(245, '1'));
    port().answer(0);
    EXPECT_EQ(app::payroll::pickName(NamePicker::Constants, long245), long245);
    EXPECT_EQ(port().last().message, app::payroll::kPickedTooLong);
    EXPECT_EQ(port().last().kind, "stop");
    // The table the picker opened for itself is closed again.
    EXPECT_FALSE(app::Table::byAlias("NMCONSTA").isOpen());
}

TEST_F(ConceptScreenTest, ThePayrollDateDialogSetsThePeriodsCutDate) {
    auto fake = std::make_unique<FakeSettings>();
    FakeSettings& settings = *fake;
    app::ui::installScreen<app::payroll::PayrollSettingsScreen>(std::move(fake));
    const struct {
        const char* type;
        Value chosen;
        const char* payDate;
    } cases[] = {
        {"Q", dateOf(2024, 3, 3), "15-03-2024"},
        {"Q", dateOf(2024, 3, 20), "31-03-2024"},
        {"S", dateOf(2024, 3, 20), "20-03-2024"},
        {"M", dateOf(2024, 2, 3), "29-02-2024"},
    };
    for (const auto& c : cases) {
        app::setPublic("G_TIPONOM", text(c.type));
        // Copied to a plain number and captured by value, so the step does not depend on the
        // loop's row.
        int64_t chosen = c.chosen.julian();
        settings.dates.then([chosen](app::payroll::PayDateForm& f) {
            f.date = chosen;
            return true;
        });
        call("MOD0601");
        EXPECT_EQ(app::textVar("G_FECHA"), c.payDate) << c.type;
        EXPECT_EQ(app::payDateText(app::var("D_FECHA").julian()), c.payDate);
    }
    EXPECT_EQ(app::textVar("CELTIPNOM").substr(0, 7), "Mensual");
    // The dialog opens on the payroll date; left empty, the date is today's period's end.
    app::setPublic("G_TIPONOM", text("Q"));
    settings.dates.then([](app::payroll::PayDateForm& f) {
        f.date = 0;
        return true;
    });
    call("MOD0601");
    // The form is recorded before its step empties the date, so it still shows 29-02-2024, left by
    // the monthly case above.
    EXPECT_EQ(app::payDateText(settings.dates.shown().back().date), "29-02-2024");
    EXPECT_EQ(app::var("D_FECHA").julian(), call("FECHCORTE", {call("DATE")}).julian());
}

TEST_F(ConceptScreenTest, TheGeneralParametersAreSavedOnlyOnGrabar) {
    auto fake = std::make_unique<FakeSettings>();
    FakeSettings& settings = *fake;
    app::ui::installScreen<app::payroll::PayrollSettingsScreen>(std::move(fake));
    app::setPublic("XG_CAMINO", text("EMP1\\"));
    app::setPublic("G_REDONDEO", Value::logical(true));
    app::setPublic("LDESCQUINC", Value::logical(false));
    // Leaving the dialog still counts as shown, hence two recorded forms below, but must change no
    // public and write no file.
    settings.parameters_.leave();
    call("NOM0606");
    EXPECT_TRUE(app::logicalVar("G_REDONDEO"));
    EXPECT_FALSE(std::filesystem::exists("EMP1/REDONDO.MEM"));
    settings.parameters_.then([](app::payroll::ParametersForm& f) {
        // Option 2 means opposite things in the two fields: it turns G_REDONDEO off and LDESCQUINC
        // on.
        f.rounding = 2;
        f.transport = 2;
        return true;
    });
    call("NOM0606");
    ASSERT_EQ(settings.parameters_.shown().size(), 2u);
    EXPECT_EQ(settings.parameters_.shown()[0].rounding, 1);   // G_REDONDEO true: option 1
    EXPECT_EQ(settings.parameters_.shown()[0].transport, 1);  // LDESCQUINC false: option 1
    EXPECT_FALSE(app::logicalVar("G_REDONDEO"));
    EXPECT_TRUE(app::logicalVar("LDESCQUINC"));
    ASSERT_TRUE(std::filesystem::exists("EMP1/REDONDO.MEM"));
    ASSERT_TRUE(std::filesystem::exists("EMP1/DescQuin.mem"));
    // Both publics are turned back to their old values first, so the checks after the restore can
    // pass only if the files hold what was saved.
    app::setPublic("G_REDONDEO", Value::logical(true));
    app::setPublic("LDESCQUINC", Value::logical(false));
    rt::restoreMemFile(rt::paths::resolve("EMP1\\REDONDO.MEM"));
    rt::restoreMemFile(rt::paths::resolve("EMP1\\DescQuin.mem"));
    EXPECT_FALSE(app::logicalVar("G_REDONDEO"));
    EXPECT_TRUE(app::logicalVar("LDESCQUINC"));
}

TEST_F(ConceptScreenTest, TheDemoListsDefinedFormulaFunctionsAndShipsThePrintingScript) {
    std::filesystem::create_directories("PRUEBA");
    std::string error;
    ASSERT_TRUE(app::demo::writeConceptScreenFiles(error)) << error;
    call("DBUSEAREA", {Value::logical(true), Value(), text("NMFUNNOM.INI"), text("F"), Value::logical(true)});
    // SetUp created this table empty, so the rows counted here come from the demo's writer. The
    // minimum of 20 matters because the loop's checks would all pass on an empty list.
    int rows = 0;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"), ++rows) {
        std::string name = rt::upperName(call("FIELDGET", {num(1)}).str());
        EXPECT_TRUE(app::isDefined(name)) << name;
        EXPECT_FALSE(rt::upperName(call("FIELDGET", {num(2)}).str()).empty()) << name;
    }
    call("DBCLOSEAREA");
    EXPECT_GE(rows, 20);
    std::ifstream script("PRUEBA/ImpBrw1.rpo");
    // From here on this name hides the fixture's text() helper, so no value can be built with it
    // further down.
    std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("IMPRBRW2(OBRWCONCEP"), std::string::npos);
}

}  // namespace

// The payroll's small functions on a company: the payroll date and the general parameters
// through the port, the date-range dialog, the formula variables, the query dictionary, the
// employee look-ups and the last posted period read the same way by every reader.
#include "app/payroll/lastperiod.h"
#include "app/payroll/sources.h"
#include "app/payroll/utilities.h"
#include "app/shell/company.h"
#include "app/shell/tableaccess.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/memfile.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::payroll::dateVar;
using app::textVar;

// Day number of a calendar date, the form in which the port's typed dates, Value::date and dateVar
// are compared here.
int64_t julianOf(int y, int m, int d) { return rt::julianFromYMD(y, m, d); }

// Shared helpers for the tests below. Answers are queued on the port before the call that opens
// the dialog, and what was shown is read from the port afterwards.
class PayrollUtilities : public PostingTest {
protected:
    // Reads a variable as display text, so a date value can be compared with dd-mm-yyyy.
    std::string varText(const char* name) { return paytextOf(app::var(name)); }
    // Errors raised meanwhile are counted in ERRS and answered with .F.
    std::unique_ptr<rt::ErrorBlockScope> countErrors() {
        // The handler increments ERRS inside the condition, which is then above 0; both branches
        // give .F., so the answer is the same either way. The caller must keep the returned
        // pointer: dropped at once, the scope would end before the errors under test are raised.
        // Each call starts ERRS again from 0.
        app::setPublic("ERRS", Value::integer(0));
        return std::make_unique<rt::ErrorBlockScope>(rt::compileBlock("IIF((ERRS := ERRS + 1) > 0, .F., .F.)"));
    }
};

TEST_F(PayrollUtilities, PayrollDateFallsOnTheChosenDatesPeriodEnd) {
    // A fortnight ends on the 15th or on the month's last day, and a month on its last day, 29
    // February in 2024 and 28 in 2023. A week ends on the chosen date itself and starts six days
    // earlier: 20 March gives 14 March.
    struct Case {
        const char* type;
        int64_t chosen;
        const char* payDate;
        const char* periodStart;
    } cases[] = {
        {"Q", julianOf(2024, 3, 3), "15-03-2024", "01-03-2024"},  {"Q", julianOf(2024, 3, 20), "31-03-2024", "16-03-2024"},
        {"S", julianOf(2024, 3, 20), "20-03-2024", "14-03-2024"}, {"M", julianOf(2024, 2, 5), "29-02-2024", "01-02-2024"},
        {"M", julianOf(2023, 2, 5), "28-02-2023", "01-02-2023"},
    };
    for (const Case& c : cases) {
        app::setPublic("G_TIPONOM", text(c.type));
        port().typeDate(c.chosen);
        call("MOD0601");
        EXPECT_EQ(textVar("G_FECHA"), c.payDate) << c.type;
        // The same date is kept twice: G_FECHA holds text, while D_FECHA is read through varText.
        EXPECT_EQ(varText("D_FECHA"), c.payDate) << c.type;
        EXPECT_EQ(varText("DFECINIPER"), c.periodStart) << c.type;
        EXPECT_EQ(port().last().kind, "date");
    }
    // The dialog proposes the payroll date; emptied, it means today.
    app::setPublic("G_TIPONOM", text("Q"));
    app::setPublic("G_FECHA", text("31-03-2024"));
    // 0 is the empty date, as if the user had cleared the field.
    port().typeDate(0);
    call("MOD0601");
    // The message still holds the old date because the dialog was shown before the field was
    // emptied.
    EXPECT_EQ(port().last().message, "31-03-2024");
    int64_t today = call("DATE").julian();
    EXPECT_EQ(dateVar("G_FECHA"), app::payroll::payrollDateFor('Q', 0, today));
    // A fixed day, so the rule is also checked independently of the day the test runs.
    EXPECT_EQ(app::payroll::payrollDateFor('Q', 0, julianOf(2024, 5, 16)), julianOf(2024, 5, 31));
}

TEST_F(PayrollUtilities, GeneralParametersAreSavedOnlyWhenAsked) {
    // In choices the first number is for rounding and the second for transport; LDESCQUINC is true
    // when transport is fortnightly. The first and third rows differ only in the button, so
    // cancelling must bring back what the company had. The last row picks nothing, and saving then
    // writes the values as they stood.
    struct Case {
        bool rounding, transport;       // as the company had them
        std::vector<int> choices;       // rounding 1 on / 2 off, transport 1 monthly / 2 fortnightly
        int button;                     // 1 save, 2 cancel
        bool roundingAfter, transportAfter;
    } cases[] = {
        {true, false, {2, 2}, 1, false, true},
        {false, true, {1, 1}, 1, true, false},
        {true, false, {2, 2}, 2, true, false},
        {true, true, {}, 1, true, true},
    };
    app::setPublic("XG_CAMINO", text("EMP1\\"));
    for (const Case& c : cases) {
        app::setPublic("G_REDONDEO", Value::logical(c.rounding));
        app::setPublic("LDESCQUINC", Value::logical(c.transport));
        // Both files go first, so finding REDONDO.MEM later means that this round wrote it.
        call("FERASE", {text("EMP1\\REDONDO.MEM")});
        call("FERASE", {text("EMP1\\DescQuin.mem")});
        if (!c.choices.empty()) port().pickOptions(c.choices);
        port().answer(c.button);
        call("NOM0606");
        EXPECT_EQ(port().last().title, rt::uiText<u8"Parámetros Generales">);
        EXPECT_EQ(app::logicalVar("G_REDONDEO"), c.roundingAfter);
        EXPECT_EQ(app::logicalVar("LDESCQUINC"), c.transportAfter);
        bool saved = call("FILE", {text("EMP1\\REDONDO.MEM")}).asLogical();
        EXPECT_EQ(saved, c.button == 1);
        // After a cancel there is no file to restore.
        if (!saved) continue;
        // What the company's activation restores.
        app::setPublic("G_REDONDEO", Value::logical(!c.roundingAfter));
        // Both variables are turned to the opposite before the restore, so the right values can
        // come only from the files.
        app::setPublic("LDESCQUINC", Value::logical(!c.transportAfter));
        rt::restoreMemFile(rt::paths::resolve("EMP1\\REDONDO.MEM"));
        rt::restoreMemFile(rt::paths::resolve("EMP1\\DescQuin.mem"));
        EXPECT_EQ(app::logicalVar("G_REDONDEO"), c.roundingAfter);
        EXPECT_EQ(app::logicalVar("LDESCQUINC"), c.transportAfter);
    }
    // Without a company nothing is asked or written.
    app::setPublic("XG_CAMINO", text(std::string(30, ' ')));
    size_t shown = port().shown().size();
    call("NOM0606");
    // Exactly one more message, the alert, so no parameter dialog was opened.
    ASSERT_EQ(port().shown().size(), shown + 1);
    EXPECT_EQ(port().last().kind, "alert");
}

TEST_F(PayrollUtilities, WorkingWeekIsKeptInTheIniAndTheCompanyOnlyWhenAccepted) {
    // LWKSABADO is true for a six-day week. The third row picks six days and cancels, so five must
    // remain; the last accepts without picking and still saves.
    struct Case {
        bool sixBefore;
        int option;                     // 1 five days, 2 six days (0: left as shown)
        int button;                     // 1 accept, 2 cancel
        bool sixAfter;
    } cases[] = {{false, 2, 1, true}, {true, 1, 1, false}, {false, 2, 2, false}, {true, 0, 1, true}};
    app::setPublic("XG_CAMINO", text("EMP1\\"));
    // The ini object is made once and used in each round, though its file is deleted between
    // rounds.
    app::setPublic("OINI", rt::evalText("TIni():New('Tarvel.ini')"));
    for (const Case& c : cases) {
        app::setPublic("LWKSABADO", Value::logical(c.sixBefore));
        call("FERASE", {text("EMP1\\TarvelParm.mem")});
        call("FERASE", {text("Tarvel.ini")});
        // With option 0 nothing is queued, so the dialog keeps the choice it opened with.
        if (c.option) port().pickOptions({{c.option}});
        port().answer(c.button);
        call("SETSEMANA");
        EXPECT_EQ(port().last().kind, "options");
        EXPECT_NE(port().last().message.find("reeditar las Novedades"), std::string::npos);
        EXPECT_EQ(port().last().buttons, (std::vector<std::string>{rt::uiText<u8"Semana de cinco días">, rt::uiText<u8"Semana de seis días">}));
        EXPECT_EQ(app::logicalVar("LWKSABADO"), c.sixAfter);
        bool saved = call("FILE", {text("EMP1\\TarvelParm.mem")}).asLogical();
        ASSERT_EQ(saved, c.button == 1);
        if (!saved) continue;
        // The default handed to Get is the opposite of the expected value, so an entry that was
        // never written would fail the check.
        Value ini = rt::send(app::var("OINI"), "Get", {text("main"), text("WkSabado"), Value::logical(!c.sixAfter)});
        EXPECT_EQ(ini.asLogical(), c.sixAfter);
        // Turned round before the restore, so the right value has to come from TarvelParm.mem.
        app::setPublic("LWKSABADO", Value::logical(!c.sixAfter));
        rt::restoreMemFile(rt::paths::resolve("EMP1\\TarvelParm.mem"));
        EXPECT_EQ(app::logicalVar("LWKSABADO"), c.sixAfter);
    }
}

TEST_F(PayrollUtilities, PayrollTypeNamesAndTheDay) {
    // Either case of the letter works. An unknown letter, an empty text and NIL give the same word
    // instead of an error.
    const std::pair<Value, const char*> cases[] = {
        {text("S"), "Semanal"}, {text("q"), "Quincenal"}, {text("M"), "Mensual"}, {text("o"), "Otra"},
        {text("X"), "Indefinida"}, {text("D"), "Indefinida"}, {text(""), "Indefinida"}, {Value(), "Indefinida"},
    };
    for (const auto& [letter, word] : cases) EXPECT_EQ(call("TRAENOM", {letter}).str(), word) << paytextOf(letter);
    app::setPublic("G_FECHA", text("07-03-2024"));
    // The day keeps its leading zero, as text.
    EXPECT_EQ(call("DIA").str(), "07");
}

TEST_F(PayrollUtilities, DateRangeDialogEditsOnlyWhenUnlocked) {
    // Cancelling drops the typed dates. Accepting a range without an end returns false, yet the
    // typed values stay in XDESDE and XHASTA, as the fifth row shows: 1 February and an empty
    // date.
    struct Case {
        bool locked;
        int64_t typedFrom, typedTo;     // typed into an editable dialog (0, 0: nothing typed)
        int button;
        bool result;
        int64_t from, to;               // XDESDE, XHASTA afterwards
    } cases[] = {
        {true, 0, 0, 1, true, julianOf(2024, 1, 1), julianOf(2024, 1, 15)},
        {true, 0, 0, 2, false, julianOf(2024, 1, 1), julianOf(2024, 1, 15)},
        {false, julianOf(2024, 2, 1), julianOf(2024, 2, 15), 1, true, julianOf(2024, 2, 1), julianOf(2024, 2, 15)},
        {false, julianOf(2024, 2, 1), julianOf(2024, 2, 15), 2, false, julianOf(2024, 1, 1), julianOf(2024, 1, 15)},
        {false, julianOf(2024, 2, 1), 0, 1, false, julianOf(2024, 2, 1), 0},
        {false, 0, 0, 1, true, julianOf(2024, 1, 1), julianOf(2024, 1, 15)},
    };
    for (const Case& c : cases) {
        // Set again for each case, since an accepted edit changes both variables.
        app::setPublic("XDESDE", Value::date(julianOf(2024, 1, 1)));
        app::setPublic("XHASTA", Value::date(julianOf(2024, 1, 15)));
        if (c.typedFrom || c.typedTo) port().typeDates(c.typedFrom, c.typedTo);
        port().answer(c.button);
        bool r = call("RGONOM", {num(15), num(50), Value::logical(c.locked), text("Rango")}).asLogical();
        EXPECT_EQ(r, c.result) << c.locked << " " << c.button;
        EXPECT_EQ(dateVar("XDESDE"), c.from);
        EXPECT_EQ(dateVar("XHASTA"), c.to);
        EXPECT_EQ(port().last().kind, "range");
        // The message shows the range as it was before any typing.
        EXPECT_EQ(port().last().message, "Desde: 01-01-2024\nHasta: 15-01-2024");
    }
    // An open period without an end cannot be accepted.
    app::setPublic("XHASTA", Value::date(0));
    // Even locked, where the user can't supply the missing end, accepting gives false.
    port().answer(1);
    EXPECT_FALSE(call("RGONOM", {num(15), num(50), Value::logical(true), text("Rango")}).asLogical());
}

// MOVER evaluates its second argument, stores the result under the given name and returns an empty
// text, so it can sit inside a formula without changing it. Names it creates are added to
// LISTA_VAR, and ESCOBA releases the listed ones.
TEST_F(PayrollUtilities, MoverKeepsFormulaVariablesUntilEscoba) {
    app::setPublic("SUELDO", Value::number(1000, 2));
    // A formula concatenates the call; the variable is made and listed once.
    EXPECT_EQ(rt::evalText("'x' + MOVER('Base1', 'SUELDO / 2') + 'y'").str(), "xy");
    // 1000 / 2. The name was given as Base1 and is found as BASE1.
    EXPECT_EQ(app::numberVar("BASE1"), 500);
    // The old value can be used in the new one: 500 + 1 = 501, with no second entry in the list.
    EXPECT_EQ(rt::evalText("MOVER('BASE1', 'BASE1 + 1')").str(), "");
    EXPECT_EQ(app::numberVar("BASE1"), 501);
    call("MOVER", {text("NUEVA"), Value::number(7, 0)});   // a value passes as it stands
    EXPECT_EQ(app::numberVar("NUEVA"), 7);
    call("MOVER", {text("SUELDO"), text("SUELDO + 1")});   // an existing variable is not listed
    // Each entry takes ten characters, padded with blanks: BASE1 and five blanks, NUEVA and five
    // blanks.
    EXPECT_EQ(textVar("LISTA_VAR"), "BASE1     NUEVA     ");

    auto errors = countErrors();
    // A leading digit, a blank, an operator, eleven characters, an empty name and a semicolon.
    // Each raises one error, hence 6 in ERRS, and none reaches the list.
    const char* refused[] = {"1X", "A B", "X+1", "ABCDEFGHIJK", "", "X;QUIT"};
    for (const char* name : refused) EXPECT_EQ(call("MOVER", {text(name), text("1")}).str(), "") << name;
    EXPECT_EQ(app::numberVar("ERRS"), 6);
    EXPECT_EQ(textVar("LISTA_VAR"), "BASE1     NUEVA     ");

    EXPECT_EQ(call("ESCOBA").asInt64(), 0);
    EXPECT_TRUE(app::var("BASE1").isNil());
    EXPECT_TRUE(app::var("NUEVA").isNil());
    // SUELDO was changed by MOVER to 1000 + 1 but never listed, so ESCOBA leaves it alone.
    EXPECT_EQ(app::numberVar("SUELDO"), 1001);
    EXPECT_EQ(textVar("LISTA_VAR"), "");
    call("MOVER", {text("BASE1"), text("3")});             // released: made and listed again
    EXPECT_EQ(textVar("LISTA_VAR"), "BASE1     ");
}

TEST_F(PayrollUtilities, CicloRunsWhileTheConditionHolds) {
    app::setPublic("N", Value::integer(0));
    // N goes 0, 3, 6, 9, 12: at 9 the condition still holds, so one more round runs, and 12 ends
    // the loop.
    call("CICLO", {text("N := N + 3"), text("N < 10")});
    EXPECT_EQ(app::numberVar("N"), 12);
    // The condition is tested before the first round; otherwise N would now be 0.
    call("CICLO", {text("N := 0"), text("N > 100")});
    EXPECT_EQ(app::numberVar("N"), 12);
    auto errors = countErrors();
    call("CICLO", {text("N := N + 1"), text(".T.")});     // never false: stopped with an error
    EXPECT_EQ(app::numberVar("ERRS"), 1);
    // The loop is cut off after 1,000,000 rounds, with a single error, and what those rounds did
    // to N stays.
    EXPECT_EQ(app::numberVar("N"), 12 + 1000000);
}

// The rows of NMQRY1 as "FIELD_NAME|DESCRIP|APODO|ABREV".
std::vector<std::string> dictionary() {
    // Reads the whole table in row order and closes it again, so that the reading itself doesn't
    // keep a later rebuild from getting the file.
    std::vector<std::string> rows;
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMQRY1.QRY"), text("Q"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        std::string row;
        for (const char* f : {"FIELD_NAME", "DESCRIP", "APODO", "ABREV"})
            row += rt::upperName(call("FIELDGET", {call("FIELDPOS", {text(f)})}).str()) + "|";
        rows.push_back(row);
    }
    call("DBCLOSEAREA");
    return rows;
}

TEST_F(PayrollUtilities, QueryDictionaryIsRebuiltWholeOrNotAtAll) {
    // A row that a rebuild would not produce, so an untouched dictionary can be told from a
    // rebuilt one.
    addRows("NMQRY1.QRY", {{{"FIELD_NAME", text("VIEJO")}, {"ABREV", text("A")}}}, {});
    std::vector<std::string> old = dictionary();
    // Held by another open: nothing changes.
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMESTTRA.DBF"), text("HOLD"), Value::logical(true)});
    // CREAR_VIEW returns 0 here and also when it succeeds below, so only the dictionary's content
    // tells the two apart.
    EXPECT_EQ(call("CREAR_VIEW").asInt64(), 0);
    // SELECT gives 0 for an alias not in use. HOLD was closed too, which is what lets the next
    // call succeed.
    EXPECT_EQ(call("SELECT", {text("HOLD")}).asInt64(), 0);   // every table closed afterwards
    EXPECT_EQ(dictionary(), old);

    EXPECT_EQ(call("CREAR_VIEW").asInt64(), 0);
    std::vector<std::string> rows = dictionary();
    // 72 field rows, then three index rows from position 72 on. A fatal check, because the lines
    // below index into the vector.
    ASSERT_EQ(rows.size(), 72u + 3u);
    EXPECT_EQ(rows[0], "CODTRA|CODTRA|NMCTATRA|A|");
    EXPECT_EQ(rows[72], "*INDICE*|CODIGO|NMCTTRX1|X|");
    EXPECT_EQ(rows[73], "*INDICE*|APELLIDO|NMCTTRX2|X|");
    EXPECT_EQ(rows[74], "*INDICE*|CEDULA|NMCTTRX3|X|");
    // The temporary file must not outlive a successful rebuild.
    EXPECT_FALSE(call("FILE", {text("EMP1\\NMQRY1.TMP")}).asLogical());
}

// Adds two employees and a department, then leaves the employee table open for the look-ups.
class EmployeeLookups : public PayrollUtilities {
protected:
    void SetUp() override {
        PayrollUtilities::SetUp();
        addEmployee("E01", 1000, 0);
        addEmployee("E02", 2000, 0);
        addRows("NMGRUTRA.DBF", {{{"CODGRUPO", text("D1")}, {"DESGRUPO", text("Ventas")}}}, {});
        // Opened last, so NMCTATRA is the current work area on which the tests' DBSEEK, RECNO and
        // FIELDPUT act.
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    }
};

TEST_F(EmployeeLookups, DepartmentsAndPaymentForms) {
    std::string name = call("GRUPY", {text("D1")}).str();
    // Seven characters for the code column and six for "Ventas"; whatever follows the name is cut
    // off before comparing.
    EXPECT_EQ(name.substr(0, 13), "D1     Ventas");
    // GRUPY reads another table but must give the current work area back.
    EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
    // An unknown department returns just its code.
    EXPECT_EQ(rt::upperName(call("GRUPY", {text("D9")}).str()), "D9");
    // Each word fills eight characters, and an unknown or empty letter gives eight blanks, so the
    // column keeps its width.
    const std::pair<const char*, const char*> forms[] = {
        {"C", "Cheque  "}, {"D", rt::uiText<u8"Depósito">}, {"E", "Efectivo"}, {"X", "        "}, {"", "        "}};
    for (const auto& [letter, word] : forms) EXPECT_EQ(call("FORMY", {text(letter)}).str(), word);
}

TEST_F(EmployeeLookups, FieldsAsText) {
    call("DBSEEK", {text("E01")});
    // In a shared table the row must be locked before FIELDPUT may write to it.
    ASSERT_TRUE(call("RLOCK").asLogical());
    call("FIELDPUT", {call("FIELDPOS", {text("SITVIVE")}), text("N")});
    call("FIELDPUT", {call("FIELDPOS", {text("FECH_FDO")}), dateOf(2024, 1, 15)});
    call("FIELDPUT", {call("FIELDPOS", {text("APORTVOL")}), Value::number(123.5, 2)});
    // The number picks the field: 1 is SITVIVE, 7 is FECH_FDO and 9 is APORTVOL. The amount is
    // right-aligned in 14 characters with two decimals, and a number with no field behind it gives
    // an empty text.
    const std::pair<int, const char*> cases[] = {
        {1, "N"}, {7, "15-01-2024"}, {9, "        123.50"}, {200, ""}};
    for (const auto& [n, expected] : cases) EXPECT_EQ(call("VALCAMPOS", {Value(), num(n)}).str(), expected) << n;
}

TEST_F(EmployeeLookups, DuplicateCodes) {
    call("DBSEEK", {text("E02")});
    int64_t e02 = call("RECNO").asInt64();
    // LREG is the record being edited, -1 in the cases with no such record. E01 is free when
    // record 1, its own, is edited, but taken when E02's record is. A blank code is refused
    // without a message.
    struct Case {
        const char* key;
        int64_t editing;      // LREG
        bool free;
    } cases[] = {
        {"E01         ", -1, false}, {"E03         ", -1, true}, {"E01         ", 1, true},
        {"E01         ", e02, false}, {"            ", -1, false},
    };
    for (const Case& c : cases) {
        app::setPublic("LREG", num(c.editing));
        size_t shown = port().shown().size();
        EXPECT_EQ(call("CHK_CLAVE", {text(c.key), text(rt::uiText<u8"Código">)}).asLogical(), c.free) << c.key << c.editing;
        // The search for a duplicate must not move the table away from the row the user is on.
        EXPECT_EQ(call("RECNO").asInt64(), e02);              // the current row stays
        bool told = port().shown().size() > shown;
        EXPECT_EQ(told, !c.free && std::string(c.key) != "            ");
        if (told) {
            EXPECT_EQ(port().last().message, rt::uiText<u8"Código ya existe">);
        }
    }
    rt::keyboard().setLastKey(5);                      // left upwards: not checked
    EXPECT_TRUE(call("CHK_CLAVE", {text("E01         "), text(rt::uiText<u8"Código">)}).asLogical());
    // The keyboard state is shared by the process, so the key is cleared for the tests that
    // follow.
    rt::keyboard().setLastKey(0);
}

TEST_F(EmployeeLookups, PopoShowsAConcept) {
    ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
    EXPECT_TRUE(call("POPO").asLogical());
    EXPECT_EQ(port().last().kind, "info");
}

// The last posted period as posting, PERIODO and the company's activation read it.
TEST_F(PayrollUtilities, EveryReaderFindsTheSameLastPeriod) {
    // One row to write into NMFECNOM; status "I" marks a posting left incomplete.
    struct Row {
        int64_t from, to;
        const char* status;
        bool deleted;
    };
    // In the third case the later period is appended first, so the last period can't be taken from
    // the physical order. In the fourth the later row is deleted, and the one before it counts.
    struct Case {
        std::vector<Row> rows;
        std::optional<app::payroll::Period> last;
        bool incomplete;
    } cases[] = {
        {{}, std::nullopt, false},
        {{{julianOf(2024, 1, 1), julianOf(2024, 1, 15), " ", false}}, app::payroll::Period{julianOf(2024, 1, 1), julianOf(2024, 1, 15)}, false},
        {{{julianOf(2024, 1, 16), julianOf(2024, 1, 31), "I", false}, {julianOf(2024, 1, 1), julianOf(2024, 1, 15), " ", false}},
         app::payroll::Period{julianOf(2024, 1, 16), julianOf(2024, 1, 31)}, true},
        {{{julianOf(2024, 1, 1), julianOf(2024, 1, 15), " ", false}, {julianOf(2024, 1, 16), julianOf(2024, 1, 31), " ", true}},
         app::payroll::Period{julianOf(2024, 1, 1), julianOf(2024, 1, 15)}, false},
    };
    // Made once for all cases, so it has to read the table afresh at each lastPosted call.
    auto source = app::payroll::makeTablePeriodSource();
    for (const Case& c : cases) {
        // The last argument asks for exclusive use, which __DBZAP requires.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMFECNOM.DBF"), text("F"), Value::logical(false)});
        // Attached before the rows are emptied and appended, so the index follows both changes.
        call("ORDLISTADD", {text("EMP1\\NMFENOX1.CDX")});
        call("__DBZAP");
        for (const Row& r : c.rows) {
            call("DBAPPEND");
            call("FIELDPUT", {call("FIELDPOS", {text("FECHA_DES")}), Value::date(r.from)});
            call("FIELDPUT", {call("FIELDPOS", {text("FECHA_HAS")}), Value::date(r.to)});
            call("FIELDPUT", {call("FIELDPOS", {text("ESTADO")}), text(r.status)});
            if (r.deleted) call("DBDELETE");
        }
        call("DBCOMMIT");
        std::optional<app::payroll::PostedPeriod> read =
            app::payroll::lastPostedPeriod(app::Table::byAlias("F"));
        // Fatal, because the block below dereferences c.last and must not do so when it is empty.
        ASSERT_EQ(read.has_value(), c.last.has_value());
        if (read) {
            EXPECT_EQ(read->period, *c.last);
            EXPECT_EQ(read->incomplete, c.incomplete);
            EXPECT_EQ(call("FIELDGET", {call("FIELDPOS", {text("FECHA_DES")})}).julian(), c.last->start);   // on its row
        }
        // Closed before the other two readers run, since the exclusive open would keep them from
        // the table.
        call("DBCLOSEAREA");
        EXPECT_EQ(source->lastPosted(), c.last);
        call("PERIODO");
        // With no posted period both variables hold the empty date, 0.
        EXPECT_EQ(dateVar("ULTDESDE"), c.last ? c.last->start : 0);
        EXPECT_EQ(dateVar("ULTHASTA"), c.last ? c.last->end : 0);
    }
}

}  // namespace

// The employee form's logic on a small company: words and codes both ways, a row read and
// stored back, a new employee's defaults and store, the refusals that store nothing (payment
// by deposit without an account, a code taken, also at the append), extra fields paired with
// their definitions by name, the pending-change question, the history test before a deletion,
// the extra-field editor, the shift label, and FICHAEMPL through a scripted screen.
#include <optional>

#include "app/payroll/employeeform.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using namespace app::payroll;

// The form on the display: each showing recorded and played from the script.
struct FakeForm : EmployeeFormScreen {
    // The form and the extra-field editor have separate scripts, so a test can queue steps for one
    // without counting the showings of the other.
    app::ui::ScriptedScreen<EmployeeForm> forms;
    app::ui::ScriptedScreen<ExtraEdit> extras;
    bool edit(EmployeeForm& f) override { return forms.show(f); }
    bool editExtra(ExtraEdit& e) override { return extras.show(e); }
};

class EmployeeFormTest : public PostingTest {
protected:
    // The company must exist before its definitions are added. The working date is fixed so that
    // results such as the seniority label do not depend on the day of the run. The message count
    // comes last, which keeps anything shown during the set-up out of messages().
    void SetUp() override {
        PostingTest::SetUp();
        app::setPublic("G_FECHA", text("15-01-2024"));
        defineFixedExtraFields();
        shownBefore_ = port().shown().size();
    }
    void TearDown() override {
        app::ui::installScreen<EmployeeFormScreen>(nullptr);
        PostingTest::TearDown();
    }

    // One definition per fixed extra field, as a new company's NMCAMTRA carries them.
    void defineFixedExtraFields() {
        // The definitions go in with the same order as employeeFixedExtraFields. Tests rely on
        // positions in it: MONTO is the ninth row and GRUPO01 the eleventh.
        std::vector<std::vector<std::pair<std::string, Value>>> rows;
        for (const app::tables::Field& f : app::tables::employeeFixedExtraFields()) {
            std::string picture = f.type == 'N' ? "@BK 999,999,999.99" : f.type == 'D' ? "99-99-9999" : "@K!";
            rows.push_back({{"CAMPO", text(f.name)}, {"DESCRIP", text("Campo " + f.name)}, {"TIPO", text(std::string(1, f.type))},
                            {"LONGITUD", num(f.len)}, {"DEC", num(f.dec)}, {"PICTU", text(picture)}, {"CONDIACC", text(".T.")},
                            {"E", text("S")}});
        }
        addRows("NMCAMTRA.DBF", rows, {"NMCATRX1.CDX", "NMCATRX2.CDX"});
    }
    // The tables are opened shared, so that stored() and the tests playing another terminal can
    // open the same files beside them. The index files of NMCTATRA are given in the order of their
    // numbers, and goToEmployee counts on the code index being the first.
    void openEmployees() {
        ASSERT_TRUE(app::openTable("NMCAMTRA", "EMP1\\NMCAMTRA.DBF", "S", {"EMP1\\NMCATRX1.CDX", "EMP1\\NMCATRX2.CDX"}));
        ASSERT_TRUE(app::openTable("NMFAMI", "EMP1\\NMFAMI.DBF", "S", {"EMP1\\NMFAMIX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S",
                                   {"EMP1\\NMCTTRX1.CDX", "EMP1\\NMCTTRX2.CDX", "EMP1\\NMCTTRX3.CDX", "EMP1\\NMCTTRX4.CDX"}));
    }
    void openOn(const std::string& code) {
        openEmployees();
        goToEmployee(code);
    }
    // DBSEEK searches in the order that has the focus, so the area and order 1 are set each time.
    // Tests call this again after steps that may have moved the row or changed the area.
    void goToEmployee(const std::string& code) {
        call("DBSELECTAREA", {text("NMCTATRA")});
        call("ORDSETFOCUS", {num(1)});
        // A failed ASSERT leaves only this helper: the failure is recorded but the calling test
        // goes on.
        ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical()) << code;
    }
    // A field of the employee `code` read from the file.
    std::string stored(const std::string& code, const char* field) {
        // "(none)" stands for an employee who is not in the file, which keeps that case apart from
        // a field that is blank and reads as "".
        std::string out = "(none)";
        // The file is opened a second time in a new area under its own alias, so the check reads
        // what was stored and does not move the row the form stands on. Numbers and dates come
        // back as text, such as "4.50" or "01-02-2024".
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("PEEK"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()) == code)
                out = rt::lib::rightTrimmed(paytextOf(call("FIELDGET", {call("FIELDPOS", {text(field)})})));
        call("DBCLOSEAREA");
        return out;
    }
    int64_t employeeCount() { return static_cast<int64_t>(rowsOf("NMCTATRA.DBF").size()); }
    // The messages shown since the company was made.
    std::vector<std::string> messages() {
        // Keeps the questions and messages of kind "choose", in the order shown. Tests read them
        // by position or take the last one.
        std::vector<std::string> out;
        for (size_t i = shownBefore_; i < port().shown().size(); ++i)
            if (port().shown()[i].kind == "choose") out.push_back(port().shown()[i].message);
        return out;
    }
    // An employee paid by cheque (the fields given are written after these).
    void addEmployeeRow(const std::string& code, std::vector<std::pair<std::string, Value>> fields = {}) {
        // The defaults are put in front so that a field the caller gives again wins: with NOMBRE
        // "ANA" the row has EVA written first and ends as ANA. Payment by cheque lets such a row
        // be saved without bank details.
        fields.insert(fields.begin(), {{"CODTRA", text(code)}, {"FORMA_PAG", text("C")}, {"NOMBRE", text("EVA")},
                                       {"APELLIDO", text("LUNA")}});
        addRows("NMCTATRA.DBF", {fields}, {"NMCTTRX1.CDX", "NMCTTRX2.CDX", "NMCTTRX3.CDX", "NMCTTRX4.CDX"});
    }
    size_t shownBefore_ = 0;
    // The result points into f.extras and is null when the form has no field of that name. It must
    // not be kept after the list is changed.
    static ExtraField* extra(EmployeeForm& f, const std::string& name) {
        for (ExtraField& e : f.extras)
            if (e.name == name) return &e;
        return nullptr;
    }
    // extraFieldsOfRow works from the open tables, so openEmployees or openOn has to come first.
    // The four texts set here are the ones keyFieldsFilled asks for, so a test can save the form
    // at once or spoil one field to see the refusal.
    EmployeeForm newForm(const std::string& code) {
        EmployeeForm f = newEmployeeForm(extraFieldsOfRow());
        f.setText(kCodTra, code);
        f.setText(kApellido, "ROJAS");
        f.setText(kNombre, "ANA");
        f.setText(kCedula, "123");
        return f;
    }
};

TEST_F(EmployeeFormTest, WordsAndCodesConvertBothWaysThroughOneTable) {
    // The fourth column is there because the round trip may change a word: "Otra cosa" is not in
    // the list for kECivil, is stored as V and reads back as "Viudo".
    const struct {
        int slot;
        const char* word;
        const char* code;
        const char* wordOfCode;   // the word read back from the code
    } cases[] = {
        {kECivil, "Soltero", "S", "Soltero"},
        {kECivil, rt::uiText<u8"Unión Libre">, "U", rt::uiText<u8"Unión Libre">},
        {kECivil, "Otra cosa", "V", "Viudo"},
        {kNivEd, "PostGrado", "M", "PostGrado"},
        {kNivEd, "Primaria", "P", "Primaria"},
        {kSexo, "Femenino", "F", "Femenino"},
        {kVivienda, "Si", "S", "Si"},
        {kPensFdo, "", "N", "No"},
        {kFormaPag, rt::uiText<u8"Depósito">, "D", rt::uiText<u8"Depósito">},
        {kTipNom, "Semanal", "S", "Semanal"},
        {kCondEmp, "Liquidado", "L", "Liquidado"},
        {kTipoSldo, "Fijo", "F", "Fijo"},
        {kClsCont, "Sin R.D.", "H", "Sin R.D."},
        {kClsCont, "Indefinido", "I", "Indefinido"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeOfWord(c.slot, c.word), c.code) << c.word;
        EXPECT_EQ(wordOfCode(c.slot, c.code), c.wordOfCode) << c.code;
    }
    // Any other code reads as the last word of its row.
    const std::pair<int, const char*> unknown[] = {{kNivEd, "PostGrado"}, {kECivil, "Viudo"}, {kTipNom, "Otra"},
                                                   {kCondEmp, "Liquidado"}, {kClsCont, "Sin R.D."}, {kSalIntg, "No"},
                                                   {kSexo, "Femenino"}, {kFormaPag, rt::uiText<u8"Depósito">},
                                                   {kTipoSldo, "Variable"}};
    for (const auto& [slot, word] : unknown) EXPECT_EQ(wordOfCode(slot, "X"), word) << slot;
    // A slot holding free text, such as the employee's code, has no list of words, so callers must
    // be ready for a null.
    EXPECT_EQ(codedWords(kCodTra), nullptr);
}

TEST_F(EmployeeFormTest, ARowReadAndStoredBackKeepsItsCodes) {
    // NIV_ED "X" is a code with no word. It reads as "PostGrado", the last word of its list, and
    // is therefore stored back as M, while the known codes S and C survive the reading.
    addEmployeeRow("E01", {{"NOMBRE", text("ANA")}, {"APELLIDO", text("ROJAS")}, {"NIV_ED", text("X")}, {"TIP_NOM", text("S")},
                           {"ECIVIL", text("C")}, {"TIPORETFT", text("2")}, {"SUELDO", Value::number(2400, 2)}});
    openOn("E01");
    EmployeeForm f = formOfCurrentRow(extraFieldsOfRow());
    EXPECT_EQ(f.text(kNivEd), "PostGrado");
    EXPECT_EQ(f.text(kTipNom), "Semanal");
    EXPECT_EQ(f.text(kECivil), "Casado");
    EXPECT_EQ(f.text(kSueldo), "2400.00");
    // The form is compared with what it showed when it was read, so replacing the unknown "X" by a
    // word does not count as a change by the operator.
    EXPECT_FALSE(hasPendingChanges(f));
    EXPECT_EQ(formTitle(f), rt::uiText<u8"Modificación datos Ficha de    ANA ROJAS">);
    f.setText(kECivil, "Soltero");
    EXPECT_TRUE(hasPendingChanges(f));
    ASSERT_EQ(saveEmployee(f), SaveOutcome::Saved);
    EXPECT_EQ(stored("E01", "NIV_ED"), "M");
    EXPECT_EQ(stored("E01", "TIP_NOM"), "S");   // a weekly employee stays weekly unless changed
    EXPECT_EQ(stored("E01", "ECIVIL"), "S");
    EXPECT_EQ(stored("E01", "TIPORETFT"), "2");  // a change keeps a method that is set
    f.setText(kTipNom, "Mensual");
    ASSERT_EQ(saveEmployee(f), SaveOutcome::Saved);
    EXPECT_EQ(stored("E01", "TIP_NOM"), "M");
    // A successful save makes the stored state the new point of comparison. Otherwise leaving the
    // form would ask again about changes already written.
    EXPECT_FALSE(hasPendingChanges(f));
}

TEST_F(EmployeeFormTest, ANewEmployeeTakesTheDefaultsAndTheWithholdingMethodOne) {
    openEmployees();
    EmployeeForm f = newForm("N01");
    // Record -1 marks a form that has no row yet, which makes saveEmployee append; a form read
    // from a row carries that row's number.
    EXPECT_EQ(f.record, -1);
    EXPECT_EQ(formTitle(f), "Inicio Ficha Trabajador");
    const std::pair<int, const char*> defaults[] = {{kSexo, "Masculino"}, {kECivil, "Soltero"}, {kNivEd, "Secundaria"},
                                                    {kFormaPag, "Cheque"}, {kTipNom, "Quincenal"}, {kCondEmp, "Activo"},
                                                    {kClsCont, "Indefinido"}, {kTipCt, "CC"}, {kTipoSldo, "Fijo"}};
    for (const auto& [slot, word] : defaults) EXPECT_EQ(f.text(slot), word) << slot;
    ASSERT_NE(extra(f, "TIPORETFT"), nullptr);
    EXPECT_EQ(extra(f, "TIPORETFT")->value.str(), " ");
    // The value 2 is put in so that the 1 found after the save can only come from the rule for new
    // employees. On a change the same 2 would be kept, as the test before shows for E01.
    extra(f, "TIPORETFT")->value = text("2");   // a new employee starts on method 1 whatever the list held
    extra(f, "FFIJRETFT")->value = Value::number(4.5, 2);
    f.setText(kFechaIng, "01-02-2024");
    f.setText(kFoto, "FOTOS\\N01.BMP");   // the photo picked is stored with the row
    ASSERT_EQ(saveEmployee(f), SaveOutcome::Saved);
    const std::pair<const char*, const char*> written[] = {{"ECIVIL", "S"},    {"SEXO", "M"},
                                                           {"FORMA_PAG", "C"}, {"TIPORETFT", "1"},
                                                           {"FFIJRETFT", "4.50"}, {"FECHA_ING", "01-02-2024"},
                                                           {"TIPCT", "CC"}, {"FOTO", "FOTOS\\N01.BMP"}};
    for (const auto& [name, value] : written) EXPECT_EQ(stored("N01", name), value) << name;
}

TEST_F(EmployeeFormTest, AChangeSetsAnEmptyWithholdingMethodToOne) {
    // The row is added without TIPORETFT, the one case in which saving a change touches the
    // method.
    addEmployeeRow("E05");
    openOn("E05");
    EmployeeForm f = formOfCurrentRow(extraFieldsOfRow());
    ASSERT_EQ(saveEmployee(f), SaveOutcome::Saved);
    EXPECT_EQ(stored("E05", "TIPORETFT"), "1");
}

TEST_F(EmployeeFormTest, PaymentByDepositWithoutBankOrAccountStoresNothing) {
    openEmployees();
    // With both fields missing the bank is the one reported, so the order of the two tests matters
    // to the outcome and to the field named as the fault.
    const struct {
        const char* bank;
        const char* account;
        SaveOutcome outcome;
        int fault;
    } cases[] = {
        {"", "123", SaveOutcome::BankMissing, kBanco},
        {"BANCO UNO", "", SaveOutcome::AccountMissing, kCtaCorr},
        {"", "", SaveOutcome::BankMissing, kBanco},
    };
    for (const auto& c : cases) {
        EmployeeForm f = newForm("D01");
        f.setText(kFormaPag, rt::uiText<u8"Depósito">);
        f.setText(kBanco, c.bank);
        f.setText(kCtaCorr, c.account);
        EXPECT_TRUE(bankFieldsEnabled(f));
        // The answer is the slot of the field that is missing, or -1 when nothing is. saveEmployee
        // and refuseIncompleteDeposit have to agree with it, which the loop checks for each case.
        EXPECT_EQ(depositFieldAtFault(f), c.fault);
        EXPECT_EQ(saveEmployee(f), c.outcome);
        EXPECT_EQ(refuseIncompleteDeposit(f), c.fault);
    }
    // None of the three refused saves may leave a row behind, not even an empty one.
    EXPECT_EQ(stored("D01", "CODTRA"), "(none)");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0],
              rt::uiText<u8"Falta completar datos en Cta. Corriente/Ahorros ó Nro. de Cuenta\nPor favor complete la información">);
    EXPECT_EQ(messages()[1], rt::uiText<u8"Datos incompletos\nPor favor indique Entidad Financiera y Número de Cuenta">);
    // With both, and for the other payments, it is stored.
    EmployeeForm f = newForm("D01");
    // The bank and account are blank here too, but they are required for payment by deposit and
    // not for cash, so there is no fault and the fields are off.
    f.setText(kFormaPag, "Efectivo");
    EXPECT_FALSE(bankFieldsEnabled(f));
    EXPECT_EQ(depositFieldAtFault(f), -1);
    f.setText(kFormaPag, rt::uiText<u8"Depósito">);
    f.setText(kBanco, "BANCO UNO");
    f.setText(kCtaCorr, "0012");
    EXPECT_EQ(saveEmployee(f), SaveOutcome::Saved);
    EXPECT_EQ(stored("D01", "FORMA_PAG"), "D");
}

TEST_F(EmployeeFormTest, ATakenCodeIsRefusedAtTheFieldAndAgainAtTheAppend) {
    addEmployeeRow("E01");
    addEmployeeRow("O'NEIL");
    addEmployeeRow("E10");
    int64_t before = employeeCount();
    openOn("E10");
    // The comparison is exact. "E1" and "O'NEI" are the beginnings of stored codes and still free,
    // which a seek that accepts a partial key would refuse. An empty code is refused as well.
    const struct {
        const char* code;
        bool accepted;
    } cases[] = {{"E01", false}, {"E1", true}, {"O'NEIL", false}, {"O'NEI", true}, {"", false}, {"e02", true}};
    for (const auto& c : cases) {
        EmployeeForm f = newForm(c.code);
        EXPECT_EQ(codeAccepted(f, false), c.accepted) << c.code;
        // Looking for a duplicate must leave the current area and row as they were, since the form
        // is still working on them.
        EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
        EXPECT_EQ(rt::lib::trimmed(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()), "E10");   // row kept
    }
    EXPECT_TRUE(codeAccepted(newForm("E01"), true));   // not tested while the extra-field page shows
    // Another terminal stored the code after the field was left: the append refuses it too.
    EmployeeForm late = newForm("E01");
    // The form has record -1, so this is the append path. It repeats the search for the code,
    // because the test at the field is no protection against a row stored in between.
    EXPECT_EQ(saveEmployee(late), SaveOutcome::CodeTaken);
    EXPECT_EQ(employeeCount(), before);
    EXPECT_EQ(messages().back(), rt::uiText<u8"Código ya existe">);
    // A code with a quote is a code like any other.
    EmployeeForm quoted = newForm("D'ARC");
    EXPECT_EQ(saveEmployee(quoted), SaveOutcome::Saved);
    EXPECT_EQ(stored("D'ARC", "APELLIDO"), "ROJAS");
    EXPECT_EQ(saveEmployee(newForm("D'ARC")), SaveOutcome::CodeTaken);
    // Editing a row: its own code is not a duplicate.
    goToEmployee("E01");
    // The form now carries the record of E01, which lets the search leave that row out; with
    // record -1 the same code was refused above.
    EmployeeForm own = formOfCurrentRow(extraFieldsOfRow());
    EXPECT_TRUE(codeAccepted(own, false));
}

TEST_F(EmployeeFormTest, ExtraFieldsPairWithTheirDefinitionsByName) {
    // MONTO gets a value so that, once its definition is gone, the test can see that saving does
    // not blank a field the form no longer shows.
    addEmployeeRow("E01", {{"MONTO", Value::number(77, 2)}, {"FECHRETIRO", dateOf(2024, 3, 1)}});
    // The definition of MONTO (the ninth) is deleted: the fields after it keep their own.
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCAMTRA.DBF"), text("DEFS"), Value::logical(false)});
    call("DBGOTO", {num(9)});
    // Makes sure that the ninth row is the intended one before it is deleted, in case the list of
    // fixed fields changes its order.
    ASSERT_EQ(rt::lib::trimmed(call("FIELDGET", {num(1)}).str()), "MONTO");
    call("DBDELETE");
    call("DBCLOSEAREA");
    openOn("E01");
    EmployeeForm f = formOfCurrentRow(extraFieldsOfRow());
    // One definition of the 20 is gone. FECHRETIRO comes after the gap: pairing by position would
    // give it the description, type and value of a neighbour, so the checks below look at all
    // three.
    ASSERT_EQ(f.extras.size(), 19u);
    EXPECT_EQ(extra(f, "MONTO"), nullptr);
    ASSERT_NE(extra(f, "FECHRETIRO"), nullptr);
    EXPECT_EQ(extra(f, "FECHRETIRO")->description, "Campo FECHRETIRO");
    EXPECT_EQ(extra(f, "FECHRETIRO")->type, 'D');
    EXPECT_EQ(extra(f, "FECHRETIRO")->value.julian(), rt::julianFromYMD(2024, 3, 1));
    // Compares the values with those read from the row, so a list just read does not differ and
    // one changed date is enough to make it differ.
    EXPECT_FALSE(extrasDiffer(f.extras));
    extra(f, "FECHRETIRO")->value = dateOf(2024, 4, 2);
    EXPECT_TRUE(extrasDiffer(f.extras));
    ASSERT_EQ(saveEmployee(f), SaveOutcome::Saved);
    EXPECT_EQ(stored("E01", "FECHRETIRO"), "02-04-2024");
    EXPECT_EQ(stored("E01", "MONTO"), "77.00");   // the undefined field is left alone
    // By name too.
    Value list = call("FUNCCONTRL");
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.arr()->size(), 19u);
    // VALIACAMPDEF is given the list as a script holds it, and an untouched list has no change to
    // report.
    EXPECT_FALSE(call("VALIACAMPDEF", {list}).asLogical());
}

TEST_F(EmployeeFormTest, NoFormWithoutExtraFieldDefinitions) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCAMTRA.DBF"), text("DEFS"), Value::logical(false)});
    // Emptying a table needs it opened exclusively, which is why the last argument of DBUSEAREA
    // above is false.
    call("__DBZAP");
    call("DBCLOSEAREA");
    auto fake = std::make_unique<FakeForm>();
    FakeForm* screen = fake.get();
    app::ui::installScreen<EmployeeFormScreen>(std::move(fake));
    call("FICHAEMPL", {text("I")});
    // The definitions are checked before the window is shown, so the operator gets the one message
    // and no form that could not show its extra fields.
    EXPECT_TRUE(screen->forms.shown().empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], rt::uiText<u8"Antes de efectuar ninguna operación o ingreso de Fichas ó Datos,\npor favor proceda "
                                        u8"con \"Duplicar Tablas/Conceptos\" por el menú \"Empresas\",\"Editar\".">);
}

TEST_F(EmployeeFormTest, FichaEmplOpensTheFormOnTheCurrentRowOrANewOne) {
    addEmployeeRow("E01", {{"NOMBRE", text("ANA")}, {"NIV_ED", text("U")}});
    auto fake = std::make_unique<FakeForm>();
    FakeForm* screen = fake.get();
    app::ui::installScreen<EmployeeFormScreen>(std::move(fake));
    // The steps are used in the order of the showings: the first accepts the form of E01
    // unchanged, and the second fills a new one and saves it itself while the form is up.
    screen->forms.accept().then([](EmployeeForm& f) {
        f.setText(kCodTra, "N02");
        f.setText(kApellido, "PAZ");
        f.setText(kNombre, "EVA");
        f.setText(kECivil, "Casado");
        return saveEmployee(f) == SaveOutcome::Saved;
    });
    call("FICHAEMPL", {text("M")});   // the tables opened by the call itself
    call("FICHAEMPL", {text("I")});
    ASSERT_EQ(screen->forms.shown().size(), 2u);
    EXPECT_EQ(screen->forms.shown()[0].action, 'M');
    // No table was open before the call, so there was no current row to keep, and the form stands
    // on the first record.
    EXPECT_EQ(screen->forms.shown()[0].record, 1);
    EXPECT_EQ(screen->forms.shown()[0].text(kNivEd), "Universitaria");
    EXPECT_EQ(screen->forms.shown()[1].action, 'I');
    EXPECT_EQ(stored("N02", "ECIVIL"), "C");
    EXPECT_EQ(stored("N02", "TIPORETFT"), "1");
    EXPECT_FALSE(app::Table::byAlias("NMCTATRA").isOpen());   // what the call opened it closed
}

TEST_F(EmployeeFormTest, PendingChangesAreOfferedAndStoredOnYes) {
    addEmployeeRow("E01");
    openOn("E01");
    EmployeeForm f = formOfCurrentRow(extraFieldsOfRow());
    // True means that the caller may leave the form. It is also the answer when nothing is
    // pending, and then no question is shown.
    EXPECT_TRUE(offerPendingChanges(f));
    EXPECT_TRUE(messages().empty());   // nothing pending, nothing asked
    f.setText(kCargo, "JEFE");
    // "No" lets the caller go on but does not undo the entry: JEFE is still in the form, so the
    // next call asks again and can store it.
    port().answer(2);   // "No": nothing stored
    EXPECT_TRUE(offerPendingChanges(f));
    EXPECT_EQ(stored("E01", "CARGO"), "");
    port().answer(1);   // "Si"
    EXPECT_TRUE(offerPendingChanges(f));
    EXPECT_EQ(stored("E01", "CARGO"), "JEFE");
    // Three calls and two questions, as the first call had nothing to ask about.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], "Desea guardar las modificaciones efectuadas ?");
    // "Si" with an incomplete deposit: not stored, the form is kept.
    f.setText(kFormaPag, rt::uiText<u8"Depósito">);
    port().answer(1);
    // False tells the caller to stay on the form, because the changes were wanted but could not be
    // stored; going on would lose them.
    EXPECT_FALSE(offerPendingChanges(f));
    EXPECT_EQ(stored("E01", "FORMA_PAG"), "C");
}

TEST_F(EmployeeFormTest, AnEmployeeWithHistoryIsNotDeleted) {
    // The second code is the beginning of the first. The history of O'NEIL must not be taken for
    // that of O, and the quote in the code must not upset the search.
    addEmployeeRow("O'NEIL");
    addEmployeeRow("O");
    addRows("NMHISTRA.DBF", {{{"CODTRA", text("O'NEIL")}, {"CODCON", text("A01")}, {"DESDE", dateOf(2024, 1, 1)}}},
            {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    openOn("O'NEIL");
    EXPECT_TRUE(call("HAYHISTORICODELTRB").asLogical());
    call("FICHAEMPL", {text("B")});
    EXPECT_EQ(stored("O'NEIL", "CODTRA"), "O'NEIL");
    EXPECT_EQ(messages().back(), rt::uiText<u8"No puede borrar Ficha de Trabajador con Nómina procesada en períodos anteriores.">);
    // "O" has none: the question, then the deletion on "Si".
    goToEmployee("O");
    // The employee is selected again because the calls above worked on other tables and rows.
    EXPECT_FALSE(employeeHasHistory());
    port().answer(1);
    call("FICHAEMPL", {text("B")});
    EXPECT_EQ(messages().back(), "Seguro desea eliminar la ficha de EVA LUNA ?");
    EXPECT_EQ(stored("O", "CODTRA"), "(none)");
    EXPECT_EQ(stored("O'NEIL", "CODTRA"), "O'NEIL");
}

TEST_F(EmployeeFormTest, HistoryThatCannotBeReadStopsTheDeletion) {
    addEmployeeRow("E01");
    openOn("E01");
    // Another terminal holds the history alone.
    ASSERT_TRUE(app::openTable("HOLDER", "EMP1\\NMHISTRA.DBF", "E", {}));
    port().answer(2);   // "No" to the retry question of the access layer
    // A history that cannot be opened counts as existing. The doubt goes against the deletion,
    // since removing an employee who has posted rows would leave those rows without their owner.
    EXPECT_TRUE(employeeHasHistory());
    EXPECT_EQ(messages().back(),
              rt::uiText<u8"Histórico del Trabajador en uso. Por favor espere un momento y vuelva a intentarlo.">);
}

TEST_F(EmployeeFormTest, TheExtraFieldEditorTakesThePictureAndTheAllowedValues) {
    // The last member tells whether the field may be edited: it is true here, and the flag further
    // down has false and opens read-only.
    ExtraField number{"DIASACVC", "Dias de vacaciones acumulados por el trabajador", Value::number(3, 2), 'N',
                      "@BK 999,999.99", 8, 2, ".T.", true};
    ExtraEdit e = extraEditOf(number);
    EXPECT_EQ(e.typeWord, rt::uiText<u8"Numérico">);
    // For a number the picture loses its B and each 9 becomes #: "@BK 999,999.99" turns into "@K
    // ###,###.##". The text picture below, "@K!", is taken over as it is.
    EXPECT_EQ(e.picture, "@K ###,###.##");
    EXPECT_EQ(e.width, 85);
    // A long description is cut, here to its first 28 characters.
    EXPECT_EQ(e.description, "Dias de vacaciones acumulado");
    ExtraField text1{"GRUPO1", "Grupo", Value::string("B    "), 'C', "@K!", 5, 0, "VSOPCION({'A','B','C'})", true};
    e = extraEditOf(text1);
    // The allowed values are taken out of the list inside the VSOPCION condition. A condition
    // without such a list, like the ".T." above, limits nothing.
    EXPECT_EQ(e.choices, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(e.picture, "@K!");
    EXPECT_EQ(e.width, 460);
    ExtraField flag{"ACTIVO", "", Value::logical(true), 'L', "", 1, 0, "", false};
    e = extraEditOf(flag);
    EXPECT_TRUE(e.readOnly);
    EXPECT_EQ(e.width, 20);
    EXPECT_EQ(extraEditOf({"F", "", Value::date(0), 'D', "99-99-9999", 8, 0, "", true}).width, 64);

    EmployeeForm f;
    f.extras = {number, text1, flag};
    FakeForm screen;
    // Four steps in the order of use: a number typed as text, a cancel, a letter and a false. The
    // editor's "12.5" has to be converted to the field's own type, which is why the check below
    // reads it as a number.
    screen.extras.then([](ExtraEdit& x) { x.value = Value::string("12.5"); return true; })
        .leave()
        .then([](ExtraEdit& x) { x.value = Value::string("C"); return true; })
        .then([](ExtraEdit& x) { x.value = Value::logical(false); return true; });
    EXPECT_TRUE(editExtraField(f, 0, screen));
    EXPECT_DOUBLE_EQ(f.extras[0].value.asDouble(), 12.5);
    EXPECT_FALSE(editExtraField(f, 0, screen));   // "&Cancelar" keeps the value
    EXPECT_DOUBLE_EQ(f.extras[0].value.asDouble(), 12.5);
    EXPECT_TRUE(editExtraField(f, 1, screen));
    EXPECT_EQ(f.extras[1].value.str(), "C");
    // The value stays true although the step queued for it would set false and accept, so the
    // refusal rests on the field and not on what the screen answers.
    EXPECT_FALSE(editExtraField(f, 2, screen));   // read-only
    EXPECT_TRUE(f.extras[2].value.asLogical());
    // An index past the three extra fields is answered with false and not used to reach into the
    // list.
    EXPECT_FALSE(editExtraField(f, 9, screen));
}

TEST_F(EmployeeFormTest, TheLabelsOfAgeSeniorityAndShift) {
    const struct {
        Value birth;
        int age;   // -1: no label
    } ages[] = {{dateOf(1990, 3, 10), 33}, {dateOf(1990, 2, 28), 34}, {dateOf(1990, 2, 1), 34}, {Value::date(0), -1}};
    for (const auto& a : ages)
        EXPECT_EQ(ageText(a.birth.julian(), rt::julianFromYMD(2024, 2, 20)),
                  a.age < 0 ? std::string() : "Edad:  " + std::to_string(a.age) + rt::uiText<u8" años">)
            << a.age;
    // Counted up to the working date, 15-01-2024, with the first day included: from 1 to 15
    // January gives 15 days. A zero date gives an empty label.
    EXPECT_EQ(seniorityText(rt::julianFromYMD(2024, 1, 1)), rt::uiText<u8"Antiguedad:  15 días">);
    EXPECT_EQ(seniorityText(0), "");

    // The shift table is created by the test itself, with the hours as texts of five characters,
    // the form in which the label prints them.
    call("DBCREATE", {text("EMP1\\nmTurnos.dbf"), Value::array({Value::array({text("TURNO"), text("C"), num(2), num(0)}),
                                                                Value::array({text("DE"), text("C"), num(5), num(0)}),
                                                                Value::array({text("A"), text("C"), num(5), num(0)}),
                                                                Value::array({text("TIPO"), text("C"), num(10), num(0)})})});
    addRows("nmTurnos.dbf", {{{"TURNO", text("01")}, {"DE", text("08:00")}, {"A", text("17:00")}}, {{"TURNO", text("02")}}}, {});
    EXPECT_EQ(shiftLabel("01"), std::optional<std::string>("De:  08:00   A:  17:00"));
    // Three ways to have no label: a shift without hours, a shift that is not in the table and an
    // employee without a shift. All three answer nullopt and not a label with gaps.
    EXPECT_EQ(shiftLabel("02"), std::nullopt);
    EXPECT_EQ(shiftLabel("07"), std::nullopt);
    EXPECT_EQ(shiftLabel("  "), std::nullopt);
}

TEST_F(EmployeeFormTest, FamilyRowsAreTheEmployeesOnly) {
    addRows("NMFAMI.DBF",
            {{{"CODTRA", text("O'NEIL")}, {"CLAFAM", text("H")}, {"NOMBRE", text("LUIS")}, {"ESTADO", text("V")}},
             {{"CODTRA", text("O")}, {"CLAFAM", text("P")}, {"NOMBRE", text("JUAN")}, {"ESTADO", text("F")}},
             {{"CODTRA", text("O'NEIL")}, {"CLAFAM", text("M")}, {"NOMBRE", text("EVA")}, {"ESTADO", text("F")},
              {"FECH_NAC", dateOf(1960, 5, 4)}}},
            {"NMFAMIX1.CDX"});
    openEmployees();
    // The rows keep the order of the table, and their codes arrive as words: H as "Hijo[a]", M as
    // "Madre", V as "Vivo" and F as "Fallecido".
    std::vector<FamilyRow> rows = familyRows("O'NEIL");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].relation, "Hijo[a]");
    EXPECT_EQ(rows[0].state, "Vivo");
    EXPECT_EQ(rows[1].relation, "Madre");
    EXPECT_EQ(rows[1].state, "Fallecido");
    EXPECT_EQ(rows[1].birth, "04-05-1960");
    // This is the number of the row in NMFAMI and not its place in the result: the second relative
    // found is the third row of the table, because the row of O lies between.
    EXPECT_EQ(rows[1].record, 3);
    EXPECT_EQ(familyRows("O").size(), 1u);
    // The code is compared as plain text, so quotes and words inside it have no meaning of their
    // own and no row matches.
    EXPECT_TRUE(familyRows("O' OR '1'='1").empty());
    // The page decides which table is current: 3 the family, 4 the definitions of the extra
    // fields, 1 the employees. CHNGFDL1 does the same by name.
    selectPageTable(3);
    EXPECT_EQ(call("ALIAS").str(), "NMFAMI");
    selectPageTable(4);
    EXPECT_EQ(call("ALIAS").str(), "NMCAMTRA");
    selectPageTable(1);
    EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
}

}  // namespace

namespace {

TEST_F(EmployeeFormTest, TheFormsFunctionsByName) {
    addEmployeeRow("E01", {{"ECIVIL", text("S")}, {"TIPORETFT", text("2")}});
    openOn("E01");
    EmployeeForm f = formOfCurrentRow(extraFieldsOfRow());
    // The array is built from the form's values, so its items have the same slots as the form,
    // counted from 0, and kECivil can index both.
    Value buffer = Value::array(f.values);
    Value list = call("FUNCCONTRL");
    // With nothing changed the answer is true and no question is shown, as with
    // offerPendingChanges.
    EXPECT_TRUE(call("CHECKCAMBIO", {buffer, text("M"), list}).asLogical());
    EXPECT_TRUE(messages().empty());
    buffer.arr()->items[kECivil] = text("Viudo");
    // The save by name follows the same rules as saveEmployee on a change: the word is stored as
    // its code and a method that is set stays as it is.
    EXPECT_TRUE(call("GRABAEMPL", {buffer, text("M"), list}).asLogical());
    EXPECT_EQ(stored("E01", "ECIVIL"), "V");
    EXPECT_EQ(stored("E01", "TIPORETFT"), "2");
    call("CHNGFDL1", {num(3)});
    EXPECT_EQ(call("ALIAS").str(), "NMFAMI");
    call("CHNGFDL1", {num(2)});
    EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
}

// PANTAEMPL and ACTUA_REG over a script's buffer and list: the form's entry and the value chosen
// come back in them; without a window both answer false and change nothing.
TEST_F(EmployeeFormTest, TheFormAndTheExtraEditorByNameWriteBackIntoTheCallersArrays) {
    addEmployeeRow("E01");
    openOn("E01");
    Value list = call("FUNCCONTRL");
    ASSERT_GE(list.arr()->size(), 11u);   // row 11 is GRUPO01, a text
    Value buffer = Value::array(formOfCurrentRow(extraFieldsOfRow()).values);
    // No form screen is installed yet, so both functions have to answer false and leave the arrays
    // alone.
    EXPECT_FALSE(call("PANTAEMPL", {text("M"), buffer, list}).asLogical());
    EXPECT_FALSE(call("ACTUA_REG", {Value(), list, num(11)}).asLogical());

    auto fake = std::make_unique<FakeForm>();
    // The step changes a plain field and an extra field, because they travel back by different
    // ways: the first into the buffer and the second into the list. extras[10] is row 11 of that
    // list.
    fake->forms.then([](EmployeeForm& f) {
        f.setText(kProfesion, "CONTADORA");
        f.extras[10].value = text("VALOR");
        return true;
    });
    fake->extras.then([](ExtraEdit& e) {
        e.value = text("OTRO");
        return true;
    });
    // The reference is taken before the pointer is moved and stays good while the fake is
    // installed, which is until TearDown.
    FakeForm& seen = *fake;
    app::ui::installScreen<EmployeeFormScreen>(std::move(fake));
    EXPECT_TRUE(call("PANTAEMPL", {text("M"), buffer, list}).asLogical());
    ASSERT_EQ(seen.forms.shown().size(), 1u);
    EXPECT_EQ(seen.forms.shown()[0].action, 'M');
    EXPECT_EQ(rt::lib::trimmed(buffer.arr()->items[kProfesion].str()), "CONTADORA");
    // The value is the third item of a list row, index 2. PANTAEMPL and ACTUA_REG both write it
    // there, so the caller's own array shows the change.
    EXPECT_EQ(list.arr()->items[10].arr()->items[2].str(), "VALOR");
    // Row 0 is refused without using up the queued step, which is still there for the next call.
    EXPECT_FALSE(call("ACTUA_REG", {Value(), list, num(0)}).asLogical());   // rows count from 1
    EXPECT_TRUE(call("ACTUA_REG", {Value(), list, num(11)}).asLogical());
    EXPECT_EQ(list.arr()->items[10].arr()->items[2].str(), "OTRO");
}

}  // namespace

namespace {

TEST_F(EmployeeFormTest, ARowHeldElsewhereIsNotWrittenAndTheEntryIsKept) {
    addEmployeeRow("E01", {{"CARGO", text("AUXILIAR")}});
    openOn("E01");
    EmployeeForm f = formOfCurrentRow(extraFieldsOfRow());
    f.setText(kCargo, "JEFE");
    // Another terminal holds the row.
    ASSERT_TRUE(app::openTable("OTRA", "EMP1\\NMCTATRA.DBF", "S", {}));
    call("DBGOTO", {num(1)});
    // The lock is taken through a second area on the same file. Record 1 is E01, the one row of
    // the table, so the form's save meets a row it cannot lock.
    ASSERT_TRUE(call("RLOCK").asLogical());
    call("DBSELECTAREA", {text("NMCTATRA")});
    EXPECT_EQ(saveEmployee(f), SaveOutcome::NotLocked);
    // A refused save leaves the form as it was, with the change still in it, so the operator can
    // try again without typing it a second time.
    EXPECT_EQ(f.text(kCargo), "JEFE");
    EXPECT_EQ(stored("E01", "CARGO"), "AUXILIAR");
    EXPECT_EQ(messages().back(), rt::uiText<u8"Registro no está disponible.">);
    // DBUNLOCK acts on the current area, so the one that holds the lock has to be selected first.
    // The same form then saves without being read again.
    call("DBSELECTAREA", {text("OTRA")});
    call("DBUNLOCK");
    EXPECT_EQ(saveEmployee(f), SaveOutcome::Saved);
    EXPECT_EQ(stored("E01", "CARGO"), "JEFE");
}

TEST_F(EmployeeFormTest, NoRowWithoutCodeSurnameOrName) {
    // No table is opened and the extra fields are left empty: the checks on key fields look at the
    // form alone.
    EmployeeForm f = newEmployeeForm({});
    // The fields are tested in a fixed order, code, surname and then name, and the slot of the
    // first empty one is answered, or -1 when the three are filled.
    EXPECT_EQ(emptyKeyField(f), kCodTra);
    f.setText(kCodTra, "N01");
    EXPECT_EQ(emptyKeyField(f), kApellido);
    f.setText(kApellido, "PAZ");
    EXPECT_EQ(emptyKeyField(f), kNombre);
    EXPECT_FALSE(keyFieldsFilled(f));
    f.setText(kNombre, "EVA");
    EXPECT_EQ(emptyKeyField(f), -1);
    // The two checks differ by the identity number: a row can be stored without it, as
    // emptyKeyField does not ask for it, but keyFieldsFilled does.
    EXPECT_FALSE(keyFieldsFilled(f));   // the identity number too, before the other pages open
    f.setText(kCedula, "55");
    EXPECT_TRUE(keyFieldsFilled(f));
    // A text of blanks counts as empty. The save stops at this before it needs a table, since this
    // test has opened none.
    f.setText(kApellido, " ");
    EXPECT_EQ(saveEmployee(f), SaveOutcome::KeyMissing);
}

}  // namespace

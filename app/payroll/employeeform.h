// The employee form: one employee of NMCTATRA edited in four pages (general data, labour data,
// family, extra fields). The form holds a buffer of the 52 standard fields in the table's order,
// the coded fields as the words the form shows, and the list of the extra fields that have a
// definition in NMCAMTRA. The logic here reads and writes the tables; the window side
// (screens/employeeformwindow.cpp) shows the model and calls back into it.
//
// Publics of the screen: LREG (-1 while a new employee is entered, else the record edited; the
// duplicate test of the code reads it) and HOW_LONG (the number of extra fields).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/tabledefs.h"
#include "runtime/value.h"

namespace app::payroll {

inline constexpr int kStandardEmployeeFields = 52;   // NCAMPCTATRB
inline constexpr int kFixedExtraFields = 20;         // NCAMPCTTRFIJOS

// The buffer's slots, 0-based, in the order of NMCTATRA's standard fields.
enum EmployeeSlot : int {
    kCodTra, kApellido, kApellido2, kNombre, kNombre2, kCedula, kFechaNac, kLugarNac, kPais, kSexo, kECivil,
    kDirec1, kTelef1, kNivEd, kProfesion, kNoAscen, kNoDescen, kVehiculos, kVivienda, kFechaIng, kCargo, kDepto,
    kFormaPag, kBanco, kCtaCorr, kTipCt, kTipNom, kCondEmp, kSueldo, kViatMes, kCorrMont, kSubsEdu, kIbcAnt,
    kPrestamo, kTipoSldo, kSalIntg, kFactPrst, kClsCont, kFechFin, kMedTiemp, kSitVive, kFdoPens, kEps, kFdoSoli,
    kCajaCmps, kFdoCesan, kFechFdo, kPensFdo, kAportVol, kFoto, kTurno, kEmail
};

// The standard field of a slot: name, type, width, decimals.
const app::tables::Field& standardField(int slot);

// --- the coded fields: one table for both directions ---

// The words a coded field shows, in order; its last word takes any other code and any other
// word takes the last word's code. Null when the field is not coded.
struct CodedWord {
    std::string word;
    std::string code;
};
const std::vector<CodedWord>* codedWords(int slot);
std::string codeOfWord(int slot, const std::string& word);
std::string wordOfCode(int slot, const std::string& code);

// --- the extra fields ---

struct ExtraField {
    std::string name;          // the field of NMCTATRA (upper case)
    std::string description;
    rt::Value value;
    char type = 'C';           // 'C', 'N', 'D', 'L'
    std::string picture;
    int length = 0;
    int decimals = 0;
    std::string condition;     // the access condition; with "VSOPCION" the list of allowed values
    bool editable = true;      // E "S"
};
using ExtraList = std::vector<ExtraField>;

// FUNCCONTRL: the extra fields of NMCTATRA's current row that have a definition in NMCAMTRA,
// in field order. Each field is paired with its definition by name: a field whose definition
// is missing is left out (and so never written by the form).
ExtraList extraFieldsOfRow();
// VALIACAMPDEF: true when any extra value differs from the current row.
bool extrasDiffer(const ExtraList& extras);

// A value as a field of the form shows it (numbers with the field's decimals, dates
// "dd-mm-yyyy", blanks trimmed on the right; decimals -1: the number's own); and a typed text as a value of a field's type.
std::string shownText(const rt::Value& v, int decimals);
rt::Value typedValue(char type, int decimals, const std::string& typed);

// --- the buffer ---

struct EmployeeForm {
    char action = 'I';                   // 'I' new, 'M' change
    int64_t record = -1;                 // LREG: -1 while new, else the record edited
    std::vector<rt::Value> values;       // the 52 standard fields, coded ones as words
    ExtraList extras;

    std::string text(int slot) const;    // a value as the form shows it (dates "dd-mm-yyyy")
    // Sets a slot from the text typed in its field, converted to the field's type.
    void setText(int slot, const std::string& typed);
};

// A new employee: blanks, empty dates, zeros and the form's default words; extra values
// blank, 0, the empty date or true.
EmployeeForm newEmployeeForm(const ExtraList& extras);
// The current row of NMCTATRA with the codes read as words.
EmployeeForm formOfCurrentRow(const ExtraList& extras);

// The stored values of the form: coded words converted to codes, texts padded to the field.
std::vector<rt::Value> storedValues(const EmployeeForm& form);

// --- the rules of the fields ---

// "Edad:  " + age + " años" (age from today), "" for an empty date.
std::string ageText(int64_t birth, int64_t today);
// "Antiguedad:  " + days + " días" up to the payroll date G_FECHA, "" for an empty date.
std::string seniorityText(int64_t hired);
// The shift label of a code: "De:  " + start + "   A:  " + end when the shift table has a
// row with a start or an end for it; nullopt when it has none (the field then takes two
// blanks and the label is emptied).
std::optional<std::string> shiftLabel(const std::string& code);
// Page 1's check of the payment: the slot at fault (kBanco, kCtaCorr) when the payment is
// "Depósito" and the bank or account is empty; -1 when it may be stored.
int depositFieldAtFault(const EmployeeForm& form);
// The same for page 1's "&Aceptar", which tells the operator ("Datos incompletos").
int refuseIncompleteDeposit(const EmployeeForm& form);
// True when the payment leaves the bank fields enabled ("Depósito").
bool bankFieldsEnabled(const EmployeeForm& form);
// The code test: empty refused; taken by another row refused ("Código ya existe"), except
// while the extra-field page shows. The current row is kept.
bool codeAccepted(const EmployeeForm& form, bool extraPageShowing);
// The first of code, surname and name left empty (a row is never stored without them); -1 when
// all three are filled.
int emptyKeyField(const EmployeeForm& form);
// Code, surname, name and identity number all filled: the other pages may open.
bool keyFieldsFilled(const EmployeeForm& form);
// The form's title.
std::string formTitle(const EmployeeForm& form);

// --- saving ---

enum class SaveOutcome { Saved, KeyMissing, BankMissing, AccountMissing, CodeTaken, NotLocked, NotAppended };
// GRABAEMPL: the row appended ('I') or rewritten under a bounded lock ('M'); a new code is
// tested again with the table held, so two terminals cannot store one code. Nothing is written
// without code, surname and name.
SaveOutcome saveEmployee(const EmployeeForm& form);
// CHECKCAMBIO: when any value differs from the current row, asks whether to save; true when
// nothing is pending afterwards (saved, or no changes, or the operator said no).
bool offerPendingChanges(const EmployeeForm& form);
bool hasPendingChanges(const EmployeeForm& form);

// --- the pages' tables and pick-lists ---

// CHNGFDL1: selects the table page `page` (1..4) works on; pages 1, 2 and 4 clear their filter.
void selectPageTable(int page);

struct FamilyRow {
    int64_t record = 0;
    std::string relation, name, birth, state, address;
};
// The family rows of an employee (NMFAMI's CODTRA compared with the code, never put in a
// filter text).
std::vector<FamilyRow> familyRows(const std::string& code);
// FICHAFAMIL's dialog (familyAction) on the row `record` (0: none, for "I"); false when the
// family table is not open or no row is given for "M" or "B".
bool runFamilyDialog(char action, int64_t record, const std::string& code);

// The pick-lists: the name chosen, or `current` when the pick was left.
std::string pickDepartment(const std::string& current);
std::string pickBank(const std::string& current);
// The social-security entities of page 2: 0 pensions, 1 E.P.S., 2 solidarity, 3 family
// compensation, 4 severance.
std::string pickEntity(int which, const std::string& current);
std::string pickShift(const std::string& current);

// --- the extra-field editor (ACTUA_REG) ---

struct ExtraEdit {
    std::string typeWord;        // "Alfanumérico", "Numérico", "Fecha", "Lógico"
    std::string description;     // the first 28 characters
    std::string picture;
    int width = 0;               // pixels
    bool readOnly = false;
    std::vector<std::string> choices;   // the VSOPCION list, empty for a plain field
    rt::Value value;             // in: the row's value; out: the value accepted
};
// The edit of row n (0-based) of the list.
ExtraEdit extraEditOf(const ExtraField& field);

// --- the screen ---

class EmployeeFormScreen {
public:
    virtual ~EmployeeFormScreen() = default;
    // PANTAEMPL: the four-tab form; true when the employee was stored.
    virtual bool edit(EmployeeForm& form) = 0;
    // "Actu_Reg": true when accepted (the value in edit.value).
    virtual bool editExtra(ExtraEdit& edit) = 0;
};

// ACTUA_REG: edits row n (0-based) of the form's extra list; true when the value changed.
bool editExtraField(EmployeeForm& form, size_t n, EmployeeFormScreen& screen);

// MICLRGETS: every tab of the form's folder enabled and every field object whitened.
void openFormPages(const rt::Value& fields, const rt::Value& folder);

// FICHAEMPL(action): "I", "M" or "B" on the current row of NMCTATRA.
void employeeFile(char action);
// HAYHISTORICODELTRB: true when the current employee has history rows or the history cannot
// be read (with the message saying which).
bool employeeHasHistory();

void registerEmployeeFormFunctions();

}  // namespace app::payroll

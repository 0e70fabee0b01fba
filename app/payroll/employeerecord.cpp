// The employee form's buffer against NMCTATRA: reading a row, a new employee's defaults, the
// extra fields paired with their definitions, the pending-change comparison and the store.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/payroll/employeeform.h"
#include "app/shell/boundedlock.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"

namespace app::payroll {

namespace {

using rt::Value;

// Carries one employee between the table row and an EmployeeForm, whose standard values sit in
// slot order with coded fields held as the words shown, while extra fields are matched by name. A
// form begins in newEmployeeForm or formOfCurrentRow, and typed text enters through setText. On
// the way out storedValues turns words back into codes, both for writeRow and for the
// pending-change test. saveEmployee checks the form first, then appends under a file lock when
// action is 'I', or rewrites the form's record under a record lock. The comparisons read whatever
// row the table stands on, so it must still be the form's row.
constexpr const char* kEmployeesAlias = "NMCTATRA";
constexpr const char* kWithholdingMethod = "TIPORETFT";

// A negative length is raised to 0 before the cast, since as a size_t it would ask for an enormous
// string. Type 'C' with length 3 gives three blanks, 'N' with 2 decimals gives 0.00, and an
// unknown type is treated as text.
Value blankOf(char type, int len, int dec) {
    switch (type) {
    case 'N': return dec > 0 ? Value::number(0, dec) : Value::integer(0);
    case 'D': return Value::date(0);
    case 'L': return Value::logical(false);
    default: return Value::string(std::string(static_cast<size_t>(std::max(len, 0)), ' '));
    }
}

// Two values of a field compared as the form sees them: texts without trailing blanks, numbers
// by value, dates by day; a nil read (no such field) equals an empty value.
bool sameValue(const Value& a, const Value& b) {
    // Consulted only when one side is nil: nil equals blanks, 0, day 0 or false, but differs from
    // "A" or 5.
    auto empty = [](const Value& v) {
        return v.isNil() || (v.isString() && rt::lib::rightTrimmed(v.str()).empty()) ||
               (v.isNumber() && v.asDouble() == 0) || (v.isDate() && v.julian() == 0) ||
               (v.isLogical() && !v.asLogical());
    };
    if (a.isNil() || b.isNil()) return empty(a) && empty(b);
    if (a.isString() && b.isString()) return rt::lib::rightTrimmed(a.str()) == rt::lib::rightTrimmed(b.str());
    // The tolerance absorbs binary rounding: 0.1 + 0.2 and 0.3 differ as doubles yet count as the
    // same amount.
    if (a.isNumber() && b.isNumber()) return std::fabs(a.asDouble() - b.asDouble()) < 1e-9;
    if (a.isDate() && b.isDate()) return a.julian() == b.julian();
    if (a.isLogical() && b.isLogical()) return a.asLogical() == b.asLogical();
    // Values of two different types count as different, so the number 1 does not equal the text
    // "1".
    return false;
}

struct Definition {
    std::string description, picture, condition;
    char type = 'C';
    int length = 0, decimals = 0;
    bool editable = true;
};

// The definitions of NMCAMTRA by field name; its record is put back.
std::map<std::string, Definition> definitions() {
    std::map<std::string, Definition> out;
    TableForCall defs("NMCAMTRA", pub::NMCAMTRA.text(), {}, true);
    if (!defs.isOpen()) return out;
    const Table& t = *defs;
    int64_t saved = t.recNo();
    for (t.goTop(); !t.eof(); t.skip()) {
        Definition d;
        d.description = t.text("DESCRIP");
        d.picture = t.text("PICTU");
        d.condition = t.text("CONDIACC");
        std::string type = t.text("TIPO");
        d.type = type.empty() ? 'C' : type[0];
        d.length = static_cast<int>(t.number("LONGITUD"));
        d.decimals = static_cast<int>(t.number("DEC"));
        // Only "N" closes a field to editing; a blank mark leaves it editable.
        d.editable = rt::lib::trimmed(t.text("E")) != "N";
        // emplace keeps the first definition when a field name occurs twice, so table order
        // decides between duplicates.
        out.emplace(rt::upperName(t.text("CAMPO")), d);
    }
    t.goTo(saved);
    return out;
}

// The field `name` of the structure {{name, type, len, dec}, ...}: type, length, decimals.
struct Shape {
    char type = 'C';
    int len = 0, dec = 0;
};
// Positions count from 1 and the array from 0, so position 41 reads item 40. A position out of
// range or an entry with fewer than four parts yields the default shape: type 'C', length 0, no
// decimals.
Shape shapeOf(const Value& structure, int pos) {
    const rt::ArrayData* all = structure.arr();
    if (!all || pos < 1 || static_cast<size_t>(pos) > all->size()) return {};
    const rt::ArrayData* f = all->items[static_cast<size_t>(pos - 1)].arr();
    if (!f || f->size() < 4) return {};
    std::string type = f->items[1].isString() ? f->items[1].str() : "C";
    return {type.empty() ? 'C' : type[0], static_cast<int>(f->items[2].asInt64()), static_cast<int>(f->items[3].asInt64())};
}

// The order of `t` whose key is the code (CODTRA), 0 when none.
int codeOrder(const Table& t) {
    // Orders are numbered from 1 and the first empty name ends the list. The key must be CODTRA
    // alone; a compound key that merely begins with it is passed over.
    for (int n = 1; !t.orderName(n).empty(); ++n)
        if (rt::upperName(t.orderKey(n)) == "CODTRA") return n;
    return 0;
}

// The caller must already hold the lock and stand on the row to be written. Standard fields are
// looked up by name, so one that the table lacks is skipped.
void writeRow(const Table& t, const EmployeeForm& form) {
    const std::vector<Value> stored = storedValues(form);
    for (int slot = 0; slot < kStandardEmployeeFields; ++slot) {
        int pos = t.fieldIndex(standardField(slot).name);
        if (pos > 0) t.putAt(pos, stored[static_cast<size_t>(slot)]);
    }
    // Extra fields by name: a field without a definition is not in the list and keeps its value.
    for (const ExtraField& e : form.extras) {
        int pos = t.fieldIndex(e.name);
        if (pos > 0) t.putAt(pos, e.value);
    }
    // Runs after both loops, so on a new row "1" replaces whatever they wrote there. On a changed
    // row it only fills a blank and leaves an existing choice alone.
    if (t.hasField(kWithholdingMethod) && (form.action == 'I' || rt::lib::trimmed(t.text(kWithholdingMethod)).empty()))
        t.put(kWithholdingMethod, Value::string("1"));
    // Committed here because both callers release their lock right after this returns.
    t.commit();
}

// A new row: with the whole table held, the code is tested again and the row appended, so two
// terminals entering one code cannot both store it.
SaveOutcome appendEmployee(const Table& t, const EmployeeForm& form) {
    if (!lockWithinBound([&] { return t.lockFile(); })) {
        pare(rt::uiText<u8"Fichero de Trabajadores en uso por otra terminal. Por favor intente de nuevo.">);
        return SaveOutcome::NotLocked;
    }
    int savedOrder = t.currentOrder();
    int byCode = codeOrder(t);
    // The code's order is in force only for the key test and is put back before any row is
    // written. Without such an order the test runs in the order already in use.
    if (byCode > 0) t.order(byCode);
    // Trimmed and then padded to the field's width, so the key has the stored form: with a width
    // of 6, "12" is tested as "12" and four blanks.
    std::string code = padRight(rt::lib::trimmed(form.text(kCodTra)), static_cast<size_t>(standardField(kCodTra).len));
    bool free = keyIsFree(Value::string(code), rt::uiText<u8"Código">, kAdding);
    t.order(savedOrder);
    // The outcome follows the steps reached: CodeTaken until the key proves free, NotAppended
    // until a row exists, Saved once it is written. All three pass through the one unlock below.
    SaveOutcome outcome = SaveOutcome::CodeTaken;
    if (free) {
        outcome = SaveOutcome::NotAppended;
        if (t.append()) {
            writeRow(t, form);
            outcome = SaveOutcome::Saved;
        } else {
            pare("NO PUEDE INCLUIR REGISTRO");
        }
    }
    t.unlockAll();
    return outcome;
}

}  // namespace

// at() throws for a slot outside the list; a negative slot becomes a huge index and throws too.
const tables::Field& standardField(int slot) { return tables::employeeStandardFields().at(static_cast<size_t>(slot)); }

// Negative decimals mean the value's own count. Day 0 and nil both show as empty text.
std::string shownText(const Value& v, int decimals) {
    if (v.isDate()) return v.julian() == 0 ? std::string() : payDateText(v.julian());
    if (v.isNumber()) return rt::numberDigits(v, decimals < 0 ? v.decimals() : decimals);
    if (v.isLogical()) return v.asLogical() ? ".T." : ".F.";
    if (v.isString()) return rt::lib::rightTrimmed(v.str());
    return {};
}

Value typedValue(char type, int decimals, const std::string& typed) {
    switch (type) {
    case 'N': {
        std::string digits;
        for (char c : typed)
            if (c != ',' && c != ' ') digits += c;
        // Commas and blanks are dropped first, so "1,234.50" becomes 1234.50. strtod stops at the
        // first character it cannot read: "12x" gives 12, and empty text gives 0.
        return Value::number(std::strtod(digits.c_str(), nullptr), decimals);
    }
    case 'D': return Value::date(payDateFromText(rt::lib::trimmed(typed)));
    case 'L': {
        std::string t = rt::upperName(typed);
        // Anything outside these four spellings, empty text included, is stored as false.
        return Value::logical(t == "T" || t == ".T." || t == "S" || t == "Y");
    }
    default: return Value::string(typed);
    }
}

std::string EmployeeForm::text(int slot) const {
    return shownText(values.at(static_cast<size_t>(slot)), standardField(slot).dec);
}

void EmployeeForm::setText(int slot, const std::string& typed) {
    const tables::Field& f = standardField(slot);
    // A text keeps the field's width (the edit field's buffer); a coded field holds its word.
    const bool fieldWide = f.type == 'C' && !codedWords(slot);
    // With a width of 5, "Ana" is kept as "Ana" and two blanks, and a longer text is cut to its
    // first 5 bytes.
    values.at(static_cast<size_t>(slot)) =
        fieldWide ? Value::string(padRight(typed.substr(0, std::min<size_t>(typed.size(), static_cast<size_t>(f.len))),
                                           static_cast<size_t>(f.len)))
                  : typedValue(f.type, f.dec, typed);
}

ExtraList extraFieldsOfRow() {
    ExtraList out;
    Table t = Table::byAlias(kEmployeesAlias);
    if (!t.isOpen()) return out;
    const std::map<std::string, Definition> defs = definitions();
    const Value structure = t.structure();
    // Relies on the standard fields filling the first kStandardEmployeeFields positions of the
    // table; whatever follows is a candidate extra field.
    for (int pos = kStandardEmployeeFields + 1; pos <= t.fieldCount(); ++pos) {
        std::string name = rt::upperName(t.fieldName(pos));
        auto d = defs.find(name);
        if (d == defs.end()) continue;   // no definition: the form leaves the field alone
        Shape shape = shapeOf(structure, pos);
        ExtraField e;
        e.name = name;
        e.description = d->second.description;
        e.value = t.getAt(pos);
        e.type = shape.type;
        e.picture = d->second.picture;
        // A positive length in the definition overrides the table's own, whereas type and decimals
        // come from the table's structure.
        e.length = d->second.length > 0 ? d->second.length : shape.len;
        e.decimals = shape.dec;
        e.condition = d->second.condition;
        e.editable = d->second.editable;
        out.push_back(std::move(e));
    }
    return out;
}

// Compares with the row the table stands on. A closed table, or an extra field the table lacks,
// counts as no difference.
bool extrasDiffer(const ExtraList& extras) {
    Table t = Table::byAlias(kEmployeesAlias);
    if (!t.isOpen()) return false;
    for (const ExtraField& e : extras) {
        int pos = t.fieldIndex(e.name);
        if (pos > 0 && !sameValue(t.getAt(pos), e.value)) return true;
    }
    return false;
}

EmployeeForm newEmployeeForm(const ExtraList& extras) {
    EmployeeForm form;
    form.action = 'I';
    form.record = kAdding;
    for (int slot = 0; slot < kStandardEmployeeFields; ++slot) {
        const tables::Field& f = standardField(slot);
        // Pushed in slot order, so the index in values is the slot; the defaults below depend on
        // this.
        form.values.push_back(blankOf(f.type, f.len, f.dec));
    }
    // Coded fields take the word shown, not the code, because storedValues translates them when
    // the row is written.
    const std::pair<int, const char*> defaults[] = {
        {kSexo, "Masculino"}, {kECivil, "Soltero"}, {kNivEd, "Secundaria"}, {kVivienda, "No"}, {kFormaPag, "Cheque"},
        {kTipNom, "Quincenal"}, {kCondEmp, "Activo"}, {kTipoSldo, "Fijo"}, {kSalIntg, "No"}, {kClsCont, "Indefinido"},
        {kMedTiemp, "No"}, {kSitVive, "No"}, {kPensFdo, "No"}, {kTipCt, "CC"}, {kTurno, "  "}};
    for (const auto& [slot, word] : defaults) form.values[static_cast<size_t>(slot)] = Value::string(word);
    form.values[kFactPrst] = Value::number(0, standardField(kFactPrst).dec);
    form.extras = extras;
    // The list may carry another row's values, so each is replaced while its description and
    // limits stay. Extra logicals begin true, unlike standard ones, which blankOf sets to false.
    for (ExtraField& e : form.extras)
        e.value = e.type == 'L' ? Value::logical(true) : blankOf(e.type, e.length, e.decimals);
    return form;
}

EmployeeForm formOfCurrentRow(const ExtraList& extras) {
    EmployeeForm form;
    form.action = 'M';
    Table t = Table::byAlias(kEmployeesAlias);
    // saveEmployee uses this number to return to the row; 0 makes it skip the move.
    form.record = t.isOpen() ? t.recNo() : 0;
    for (int slot = 0; slot < kStandardEmployeeFields; ++slot) {
        const tables::Field& f = standardField(slot);
        Value v = t.isOpen() ? t.get(f.name) : Value();
        // Blanks replace nil before the coded step, so each slot ends with a typed value even when
        // the table is closed.
        if (v.isNil()) v = blankOf(f.type, f.len, f.dec);
        if (codedWords(slot)) v = Value::string(wordOfCode(slot, v.isString() ? v.str() : std::string()));
        form.values.push_back(std::move(v));
    }
    // The extras are taken with the values they carry, so the caller must have read them from this
    // same row.
    form.extras = extras;
    return form;
}

// Works on a copy, so the form keeps its words. values must already hold an entry for each
// standard slot, since the indexing is unchecked.
std::vector<Value> storedValues(const EmployeeForm& form) {
    std::vector<Value> out = form.values;
    for (int slot = 0; slot < kStandardEmployeeFields; ++slot) {
        Value& v = out[static_cast<size_t>(slot)];
        if (codedWords(slot)) v = Value::string(codeOfWord(slot, v.isString() ? v.str() : std::string()));
    }
    return out;
}

// Only payment code "D" demands bank details. The result is the slot to fill, the bank before the
// account, or -1 when nothing is lacking; callers test for >= 0 because a slot number is never
// negative.
int depositFieldAtFault(const EmployeeForm& form) {
    if (codeOfWord(kFormaPag, form.text(kFormaPag)) != "D") return -1;
    if (rt::lib::trimmed(form.text(kBanco)).empty()) return kBanco;
    if (rt::lib::trimmed(form.text(kCtaCorr)).empty()) return kCtaCorr;
    return -1;
}

int refuseIncompleteDeposit(const EmployeeForm& form) {
    int fault = depositFieldAtFault(form);
    if (fault >= 0)
        alert(rt::uiText<u8"Datos incompletos;Por favor indique Entidad Financiera y Número de Cuenta">, {kAccept},
              kAttention);
    return fault;
}

// The same condition that makes depositFieldAtFault require the bank fields, so they open exactly
// when they are needed.
bool bankFieldsEnabled(const EmployeeForm& form) { return codeOfWord(kFormaPag, form.text(kFormaPag)) == "D"; }

// Returns the first empty slot in this order. keyFieldsFilled also asks for kCedula, which
// saveEmployee does not require.
int emptyKeyField(const EmployeeForm& form) {
    for (int slot : {kCodTra, kApellido, kNombre})
        if (rt::lib::trimmed(form.text(slot)).empty()) return slot;
    return -1;
}

bool keyFieldsFilled(const EmployeeForm& form) {
    for (int slot : {kCodTra, kApellido, kNombre, kCedula})
        if (rt::lib::trimmed(form.text(slot)).empty()) return false;
    return true;
}

bool codeAccepted(const EmployeeForm& form, bool extraPageShowing) {
    std::string code = rt::lib::trimmed(form.text(kCodTra));
    if (code.empty()) return false;
    // With the extra page showing, a non-empty code passes without a look-up.
    if (extraPageShowing) return true;
    Table t = Table::byAlias(kEmployeesAlias);
    if (!t.isOpen()) return true;
    AreaKeeper keep;
    t.select();
    int savedOrder = t.currentOrder();
    int byCode = codeOrder(t);
    if (byCode > 0) t.order(byCode);
    // An edited form passes its own record number, a new one kAdding. The answer is provisional
    // for a new employee: appendEmployee asks again under the file lock.
    bool free = keyIsFree(Value::string(padRight(code, static_cast<size_t>(standardField(kCodTra).len))),
                          rt::uiText<u8"Código">, form.action == 'I' ? kAdding : form.record);
    t.order(savedOrder);
    return free;
}

SaveOutcome saveEmployee(const EmployeeForm& form) {
    // The form's own checks come before any lock, so no other terminal is held up while a message
    // waits for an answer.
    if (emptyKeyField(form) >= 0) return SaveOutcome::KeyMissing;
    if (int fault = depositFieldAtFault(form); fault >= 0) {
        alert(rt::uiText<u8"Falta completar datos en Cta. Corriente/Ahorros ó Nro. de Cuenta;Por favor complete la información">,
              {kAccept}, rt::uiText<u8"Atención">);
        return fault == kBanco ? SaveOutcome::BankMissing : SaveOutcome::AccountMissing;
    }
    Table t = Table::byAlias(kEmployeesAlias);
    if (!t.isOpen()) return SaveOutcome::NotAppended;
    AreaKeeper keep;
    // keyIsFree and lockRecord are handed no table, so the employee table must be the selected
    // area before either runs.
    t.select();
    if (form.action == 'I') return appendEmployee(t, form);
    // The table may have moved since the form was filled; going back first keeps the lock and the
    // write on the form's own record.
    if (form.record > 0 && t.recNo() != form.record) t.goTo(form.record);
    if (!lockRecord(10)) return SaveOutcome::NotLocked;
    writeRow(t, form);
    t.unlock();
    return SaveOutcome::Saved;
}

// Standard fields are compared first and the first difference ends the search; extras are read
// only when all of them match.
bool hasPendingChanges(const EmployeeForm& form) {
    Table t = Table::byAlias(kEmployeesAlias);
    if (!t.isOpen()) return false;
    const std::vector<Value> stored = storedValues(form);
    for (int slot = 0; slot < kStandardEmployeeFields; ++slot) {
        Value row = t.get(standardField(slot).name);
        // A coded field is compared as the word it shows: a code the form reads as its last word
        // (a blank, a letter out of use) is no change of the operator's.
        bool same = codedWords(slot) ? wordOfCode(slot, row.isString() ? row.str() : std::string()) ==
                                           wordOfCode(slot, stored[static_cast<size_t>(slot)].str())
                                     : sameValue(row, stored[static_cast<size_t>(slot)]);
        if (!same) return true;
    }
    return extrasDiffer(form.extras);
}

// True means the caller may go on: nothing had changed, the operator declined to save, or the save
// succeeded. False means a save was asked for and did not finish.
bool offerPendingChanges(const EmployeeForm& form) {
    if (!hasPendingChanges(form)) return true;
    callIfDefined("MSGBEEP");
    // The answer is the button's position, so 1 is kYes; any other answer goes on without saving.
    if (alert("Desea guardar las modificaciones efectuadas ?", {kYes, kNo},
              rt::uiText<u8"Atención, tiene modificaciones pendientes">) != 1)
        return true;
    return saveEmployee(form) == SaveOutcome::Saved;
}

}  // namespace app::payroll

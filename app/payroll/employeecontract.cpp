// DATSCONTRATO, PONEDAT4CONTR and ESTANTODOSLOSDATS: the contract data in ODATCONTR.
#include "app/payroll/employeecontract.h"

#include <algorithm>

#include "app/payroll/employeefiles.h"
#include "app/payroll/library.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

namespace app::payroll {

namespace {

using rt::Value;
using rt::lib::trimmed;

// Positions in ContractForm::fields, so the order must stay that of kContractEntries: kSalary is
// 8, and the entry at index 8 is cSueldoCT. A new entry needs its place in both lists.
enum Field { kDate, kName, kAddress, kIdentity, kBirthDate, kBirthPlace, kNationality, kPosition, kSalary, kPayPeriod,
             kStartDate, kWorkPlace, kContractPlace };

constexpr size_t kSalaryBlanks = 200;
// Added to the bag by newContractBag but absent from kContractEntries, so the form never reads or
// writes it and contractComplete does not ask for it.
constexpr const char* kUnshownEntry = "cDatNacCT";

// A value that is not a date is passed on as day 0, the empty date.
std::string dateText(const Value& v) { return payDateText(v.isDate() ? v.julian() : 0); }

// The fallback "Definir" is not blank, so contractComplete takes an unknown pay period as filled.
std::string payPeriodWord(const std::string& code) {
    const std::string c = trimmed(code);
    if (c == "S") return "Semanal";
    if (c == "Q") return "Quincenal";
    if (c == "M") return "Mensual";
    return "Definir";
}

// Blanks alone, or a date's separators without digits ("  -  -    ").
bool emptyEntry(const std::string& s) {
    // True for "" as well, since all_of holds on an empty range. One other character, such as a
    // single digit, makes the entry count as filled.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '-' || c == '/'; });
}

}  // namespace

// Every entry starts as a string because contractFormOf reads any other type as empty.
Value newContractBag() {
    Value bag = newBag();
    static const rt::Selector kAdd("Add");
    for (const ContractEntry& e : kContractEntries) {
        std::string initial;
        if (std::string(e.name) == "cFechCT") initial = payDateText(rt::lib::localNow().julian);
        if (std::string(e.name) == "cSueldoCT") initial = std::string(kSalaryBlanks, ' ');
        kAdd(bag, {Value::string(e.name), Value::string(initial)});
    }
    kAdd(bag, {Value::string(kUnshownEntry), Value::string("")});
    return bag;
}

// Reads each entry by sending its name to the bag. Without a bag the form comes back with thirteen
// empty strings, which contractComplete rejects.
ContractForm contractFormOf(const Value& bag) {
    ContractForm form;
    if (!bag.isObject()) return form;
    for (size_t i = 0; i < kContractEntries.size(); ++i) {
        Value v = rt::send(bag, kContractEntries[i].name);
        form.fields[i] = v.isString() ? v.str() : std::string();
    }
    return form;
}

// An entry is assigned by sending its name with a leading underscore, as in "_cFechCT". All
// thirteen are written, so the form must have been read from the bag first if any old value is to
// stay.
void putContractForm(const Value& bag, const ContractForm& form) {
    if (!bag.isObject()) return;
    for (size_t i = 0; i < kContractEntries.size(); ++i)
        rt::send(bag, std::string("_") + kContractEntries[i].name, {Value::string(form.fields[i])});
}

// With the table closed or at its end the form is left as it was.
void takeEmployeeIntoContract(const std::string& alias, ContractForm& form) {
    Table t = Table::byAlias(alias);
    if (!t.isOpen() || t.eof()) return;
    auto& f = form.fields;
    f[kName] = padRight(employeeFullName(t), 50);
    f[kAddress] = padRight(t.text("DIREC1"), 50);
    f[kIdentity] = padRight(trimmed(t.text("CEDULA")), 20);
    f[kBirthDate] = dateText(t.get("FECHA_NAC"));
    f[kStartDate] = dateText(t.get("FECHA_ING"));
    f[kBirthPlace] = padRight(t.text("LUGAR_NAC"), 30);
    // Nationality and the two places are set to blanks, so contractComplete stays false after an
    // employee is taken until they are typed in.
    f[kNationality] = std::string(30, ' ');
    f[kPosition] = padRight(t.text("CARGO"), 50);
    f[kSalary] = padRight(trimmed(rt::picture::transform(t.get("SUELDO"), "#,###,###,###.##")), 100);
    f[kPayPeriod] = payPeriodWord(t.text("TIP_NOM"));
    f[kWorkPlace] = std::string(50, ' ');
    f[kContractPlace] = std::string(50, ' ');
}

bool chooseEmployeeForContract(ContractForm& form) {
    TableForCall employees("NMCTATRA", pub::NMCTATRA.text(), {pub::NMCTTRX1.text()}, false);
    if (!employees.isOpen()) return false;
    // The pick and the reading of the row both run with NMCTATRA as the work area; the row the
    // pick leaves current is the one taken.
    return withArea(*employees, [&] {
        RecordPick pick;
        pick.expressions = {"CODTRA", "ALLTRIM(APELLIDO)+' '+ALLTRIM(APELLIDO2)+' '+ALLTRIM(NOMBRE)+' '+ALLTRIM(NOMBRE2)"};
        pick.titles = {rt::uiText<u8"Código">, "Apellidos y Nombres"};
        pick.title = "un Trabajador";
        // Nil means nothing was chosen; the end-of-file test also covers a table without rows.
        if (browseAux1(pick).isNil() || employees->eof()) return false;
        takeEmployeeIntoContract(employees->alias(), form);
        return true;
    });
}

bool contractComplete(const ContractForm& form) {
    return std::none_of(form.fields.begin(), form.fields.end(), emptyEntry);
}

void printContract(const Value& bag) {
    // Set before the script runs, because the script takes its data from this public.
    pub::ODATCONTR.set(bag);
    if (!runScript(kContractScript))
        alert(rt::uiText<u8"El ejecutor de guiones (EJECUTAR) no está disponible en esta versión.">, {kAccept}, kAttention);
}

namespace {

// DATSCONTRATO(): ODATCONTR afresh and the dialog.
Value fnDatsContrato(rt::Frame&) {
    Value bag = newContractBag();
    // Published before the dialog opens, so that PONEDAT4CONTR and ESTANTODOSLOSDATS, called
    // meanwhile, work on the same bag.
    pub::ODATCONTR.set(bag);
    if (ContractScreen* screen = ui::screen<ContractScreen>()) screen->run(bag);
    return Value();
}

// PONEDAT4CONTR(aButtons, aFields): an employee's data into ODATCONTR; the fields shown again
// and the first (the contract date) focused.
Value fnPoneDat4Contr(rt::Frame& f) {
    Value bag = pub::ODATCONTR.get();
    if (!bag.isObject()) return Value::logical(false);
    // Read before the pick so that the contract date, which the employee does not supply, survives
    // the write back.
    ContractForm form = contractFormOf(bag);
    if (!chooseEmployeeForContract(form)) return Value::logical(false);
    putContractForm(bag, form);
    static const rt::Selector kRefresh("Refresh"), kSetFocus("SetFocus");
    if (const rt::ArrayData* fields = f.arg(2).isArray() ? f.arg(2).arr() : nullptr) {
        for (const Value& c : fields->items) kRefresh.sendIf(c);
        if (!fields->items.empty()) kSetFocus.sendIf(fields->items.front());
    }
    return Value::logical(true);
}

Value fnEstanTodos(rt::Frame&) { return Value::logical(contractComplete(contractFormOf(pub::ODATCONTR.get()))); }

}  // namespace

void registerEmployeeContractFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DATSCONTRATO", fnDatsContrato},
        {"PONEDAT4CONTR", fnPoneDat4Contr},
        {"ESTANTODOSLOSDATS", fnEstanTodos},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

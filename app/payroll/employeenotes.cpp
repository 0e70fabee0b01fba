// NOM0307, BUSCAEXP and ACTUAEXP: a free-text note per employee in NMCTAEXP.
#include <string>

#include "app/payroll/companionrows.h"
#include "app/payroll/companions.h"
#include "app/payroll/employeefiles.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"
#include "app/payroll/variations.h"

namespace app::payroll {

namespace {

using rt::Value;

// Shows the current employee of NMCTATRA with a free text kept in NMCTAEXP and stores the text
// again when it is saved. runEmployeeNotes opens both tables and gives the screen three callbacks,
// for a typed code, a pick and a save. The first two move the row of NMCTATRA and then refill the
// form from it, while findNote and storeNote reach the note through the same padded code key.
constexpr size_t kCodeWidth = 12;

// Padding makes the seek match the whole code: a bare "12" would also stop at "123", while "12"
// followed by ten blanks does not.
std::string codeKey(const std::string& code) { return padRight(rt::upperName(code), kCodeWidth); }

TableForCall notesTable() { return TableForCall("NMCTAEXP", textVar("NMCTAEXP"), {textVar("NMCTEXX1")}, false); }

// The employee current in NMCTATRA shown, with its note.
void showCurrent(NotesForm& f) {
    Table employees = Table::byAlias("NMCTATRA");
    // With no current employee the form and both publics are emptied, so nothing of the employee
    // shown before remains.
    bool any = employees.isOpen() && !employees.eof();
    f.code = any ? rt::lib::trimmed(employees.text("CODTRA")) : std::string();
    f.name = any ? employeeFullName(employees) : std::string();
    f.text = any ? findNote(f.code) : std::string();
    setPublic("XCODTRA", Value::string(f.code));
    setPublic("XTEXTO", Value::string(f.text));
}

bool seekEmployee(const std::string& code) {
    Table employees = Table::byAlias("NMCTATRA");
    // Success leaves NMCTATRA on the employee found, and showCurrent relies on that position.
    return employees.isOpen() && !rt::lib::trimmed(code).empty() && employees.seek(Value::string(codeKey(code)));
}

// The employee pick (SHOWCOD1); the one shown before stays when it is left without a choice.
void pickEmployee(NotesForm& f, const std::string& shown) {
    std::string chosen = shown;
    chosen = rt::lib::trimmed(pickEmployeeCode(shown));
    // The second seek returns to the employee shown before; if neither code is found, the form
    // stays unchanged.
    if (seekEmployee(chosen) || seekEmployee(shown)) showCurrent(f);
}

}  // namespace

std::string findNote(const std::string& code) {
    TableForCall notes = notesTable();
    if (!notes.isOpen() || rt::lib::trimmed(code).empty()) return {};
    const Table& t = *notes;
    int64_t rec = t.recNo();
    std::string text = t.seek(Value::string(codeKey(code))) ? t.get("TEXTO").str() : std::string();
    // Looking up a note leaves the table on the row it was on before.
    t.goTo(rec);
    return text;
}

bool storeNote(const std::string& code, const std::string& text) {
    TableForCall notes = notesTable();
    if (!notes.isOpen() || rt::lib::trimmed(code).empty()) return false;
    const Table& t = *notes;
    bool found = t.seek(Value::string(codeKey(code)));
    // Only a code without a note gets a new row, which keeps one note per employee.
    if (!found && !withArea(t, [] { return addRecord(kRowLockTries); })) {
        alert(rt::uiText<u8"No puede incluír registro">, {kAccept}, kAttention);
        return false;
    }
    // An existing row must be taken before it is written; if that fails, the old note is
    // untouched.
    if (found && !takeRow(t, 'M')) return false;
    t.put("CODTRA", Value::string(rt::upperName(code)));
    t.put("TEXTO", Value::string(rt::lib::rightTrimmed(text)));
    letRowGo(t);
    return true;
}

void runEmployeeNotes() {
    setTablePaths();
    setPublic("XCODTRA", Value::string(""));
    setPublic("XTEXTO", Value::string(""));
    setPublic("BCODTRA", Value::string(std::string(10, ' ')));
    if (!openTable("NMCTATRA", textVar("NMCTATRA"), "S",
                   {textVar("NMCTTRX1"), textVar("NMCTTRX2"), textVar("NMCTTRX3"), textVar("NMCTTRX4")}))
        return;
    if (!openTable("NMCTAEXP", textVar("NMCTAEXP"), "S", {textVar("NMCTEXX1")})) {
        // The first table is already open when the second fails, so it is closed here.
        closeOpenedTable("NMCTATRA");
        return;
    }
    // Codes are sought in NMCTATRA with codeKey, which needs the code order.
    Table::byAlias("NMCTATRA").order(1);
    if (CompanionsScreen* s = ui::screen<CompanionsScreen>()) {
        NotesForm f;
        showCurrent(f);
        // The last employee displayed, to fall back on when a typed code is unknown. The callbacks
        // hold it by reference and use the open tables, so they are valid only while notes(f)
        // runs.
        std::string shown = f.code;
        f.typeCode = [&shown](NotesForm& form) {
            if (seekEmployee(form.code)) showCurrent(form);
            else pickEmployee(form, shown);
            shown = form.code;
        };
        f.pick = [&shown](NotesForm& form) {
            pickEmployee(form, shown);
            shown = form.code;
        };
        f.save = [](NotesForm& form) {
            // Without any employee there is nothing to keep a note for.
            if (!seekEmployee(form.code)) return rt::lib::trimmed(form.code).empty();
            return storeNote(form.code, form.text);
        };
        s->notes(f);
    }
    closeOpenedTable("NMCTAEXP");
    closeOpenedTable("NMCTATRA");
}

}  // namespace app::payroll

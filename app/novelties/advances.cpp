// The severance advances screen: an employee's advances on severance and on its interest,
// kept in nmvCesan.tbl (CESANTIA) for the settlement to deduct. Rows are written and deleted
// under a bounded lock: a row held by another terminal is refused with a message and the
// form stays open with what was typed.
#include "app/novelties/advancesform.h"

#include "app/novelties/currentperiod.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/payvars.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screenrun.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::novelties {

namespace {

using rt::Value;

// Lists, adds, changes and deletes an employee's severance advances, either from the screen or
// through functions called by name. AdvancesEntry opens the tables and keeps a copy of the
// employee's rows; each line carries its record number, which is how a later change or deletion
// finds the row again. Both routes end in the same two places, writeAdvance for writing and
// deleteAdvance for deleting. After an edit or a deletion the entry reads its lines again from the
// table.
constexpr const char* kAlias = "CESANTIA";

// Looks the table up by alias at each call, so the functions called by name work on whatever is
// open as CESANTIA and must test isOpen() first.
Table advancesTable() { return Table::byAlias(kAlias); }

std::string codeOf(const Table& t) { return rt::upperName(t.text("CODTRA")); }

// Shared by writing and deletion; deleteAdvance hands it over as the callback for a held row.
void refuseHeld() {
    msgStop(rt::uiText<u8"Anticipo no grabado: el registro está en uso en otra terminal. Intente más tarde.">, kAttention);
}

AdvanceLine lineOf(const Table& t) {
    return {t.recNo(), t.date("FEC_ANTI"), rt::lib::trimmed(t.text("RESOLUC")), t.number("ANT_CES"), t.number("ANT_INT")};
}

// "Dlg_Cesan1" for a new advance ('I') or a change of `from` ('M'): true when written.
bool editAdvance(char action, const std::string& employee, const std::string& name, const AdvanceLine& from,
                 AdvancesScreen& screen) {
    // For 'I' the form starts blank even if `from` holds a row, as fnActCesan may pass the current
    // one.
    AdvanceForm form;
    form.title = rt::uiText<u8"Anticipo sobre Cesantías de   "> + name;
    if (action == 'M') {
        form.date = from.date;
        form.resolution = from.resolution;
        form.severance = from.severance;
        form.interest = from.interest;
    }
    // The lambda refers to this call's arguments, so it must not be called after screen.edit
    // returns. Its result decides whether the form closes: a missing date or a held row gives
    // false and keeps what was typed.
    form.save = [&](const AdvanceForm& f) {
        if (f.date <= 0) {
            msgStop(rt::uiText<u8"Anticipo no grabado: indique la fecha del anticipo (dd-mm-aaaa).">, kAttention);
            return false;
        }
        return writeAdvance(action, employee, {from.record, f.date, rt::upperName(f.resolution), f.severance, f.interest});
    };
    return screen.edit(form);
}

// The row `record` deleted after the question; false on no, or when it is held elsewhere.
bool deleteAdvance(int64_t record) {
    return deleteRowAsked(advancesTable(), record, rt::uiText<u8"Seguro desea eliminar Anticipo ?">, kAlertTitle,
                          refuseHeld);
}

// --- callable by name ---

// ACT_CESAN(action, dialog, name, employee): on the current row of CESANTIA for "M" and "B".
Value fnActCesan(rt::Frame& f) {
    // Deletion needs just the current row, so it is settled before the screen is looked up; 'I'
    // and 'M' need the form and give false without a window side.
    char action = actionLetter(f.arg(1));
    std::string employee = rt::upperName(f.arg(4).isString() ? f.arg(4).str() : std::string());
    Table t = advancesTable();
    if (!t.isOpen() || employee.empty()) return Value::logical(false);
    // The current row counts only if it belongs to the employee given, which keeps 'M' and 'B' off
    // another employee's advance.
    bool onRow = !t.eof() && codeOf(t) == employee;
    if (action == 'B') return Value::logical(onRow && deleteAdvance(t.recNo()));
    AdvancesScreen* screen = ui::screen<AdvancesScreen>();
    if (!screen || (action == 'M' && !onRow) || (action != 'I' && action != 'M')) return Value::logical(false);
    std::string name = f.arg(3).isString() ? rt::lib::trimmed(f.arg(3).str()) : std::string();
    return Value::logical(editAdvance(action, employee, name, onRow ? lineOf(t) : AdvanceLine{}, *screen));
}

// ACT_CESAN2(action, employee, date, resolution, advance, interest): "M" on the current row.
Value fnActCesan2(rt::Frame& f) {
    // Arguments of the wrong type become empty text or zero. Record 0 stands for "no current row"
    // at the end of the table; writeAdvance ignores the record for 'I'.
    Table t = advancesTable();
    if (!t.isOpen()) return Value::logical(false);
    AdvanceLine a{t.eof() ? 0 : t.recNo(), payroll::dateOf(f.arg(3)),
                  f.arg(4).isString() ? rt::upperName(f.arg(4).str()) : std::string(),
                  f.arg(5).isNumber() ? f.arg(5).asDouble() : 0, f.arg(6).isNumber() ? f.arg(6).asDouble() : 0};
    return Value::logical(writeAdvance(actionLetter(f.arg(1)), f.arg(2).isString() ? f.arg(2).str() : std::string(), a));
}

// Paths are read from the public variables at the moment of the call, which is why open() calls
// setTablePaths() first.
std::vector<ScreenTable> advanceScreenTables() {
    std::string folder = pub::G_CAMINO.text();
    return {{"NMFECNOM", pub::NMFECNOM.text(), {pub::NMFENOX1.text()}},
            {"NMCTATRA", pub::NMCTATRA.text(), {pub::NMCTTRX1.text()}},
            {kAlias, folder + "nmvCesan.tbl", {folder + "nmvCesan.cdx"}}};
}

}  // namespace

// The order matters: open_ must be set and an employee chosen before refresh(), which otherwise
// leaves the list empty.
bool AdvancesEntry::open() {
    close();
    setTablePaths();
    if (!payroll::openEmployeeEntryTables(advanceScreenTables())) return false;
    open_ = true;
    advancesTable().order(0);
    takeCurrentPeriod();
    takeFirstEmployee();
    refresh();
    return true;
}

void AdvancesEntry::close() {
    lines_.clear();
    // closeAll is called just when this entry opened the tables, so the close() at the start of
    // open() and the one in the destructor do nothing on an entry that is not open.
    if (open_) Table::closeAll();
    open_ = false;
}

void AdvancesEntry::refresh() {
    lines_.clear();
    Table t = advancesTable();
    if (!open_ || !t.isOpen() || employee().empty()) return;
    // Reads the whole table and leaves it at its end, so nothing after a refresh may count on the
    // current row; lines are found by record number.
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && codeOf(t) == employee()) lines_.push_back(lineOf(t));
}

// `from` may refer into lines_, which refresh() clears, so it must not be read after that call.
// The refresh also runs when the form was left without saving.
bool AdvancesEntry::edit(char action, const AdvanceLine& from, AdvancesScreen& screen) {
    if (employee().empty()) return false;
    bool written = editAdvance(action, employee(), employeeName(), from, screen);
    refresh();
    return written;
}

bool AdvancesEntry::add(AdvancesScreen& screen) { return edit('I', {}, screen); }

bool AdvancesEntry::change(size_t line, AdvancesScreen& screen) {
    // An index past the end of the list gives false before lines_ is touched.
    return line < lines_.size() && edit('M', lines_[line], screen);
}

bool AdvancesEntry::remove(size_t line) {
    if (line >= lines_.size()) return false;
    bool removed = deleteAdvance(lines_[line].record);
    refresh();
    return removed;
}

// The employee code is written on a new row alone, so a change never moves an advance to another
// employee. The caller checks the date.
bool writeAdvance(char action, const std::string& employee, const AdvanceLine& a) {
    Table t = advancesTable();
    if (!t.isOpen() || (action != 'I' && action != 'M')) return false;
    if (action == 'I') {
        if (!t.append()) {
            refuseHeld();
            return false;
        }
        t.put("CODTRA", Value::string(rt::upperName(employee)));
    } else {
        // A change goes to the row by its record number, wherever the table currently stands.
        if (!lockRowWithinBound(t, a.record)) {
            refuseHeld();
            return false;
        }
    }
    t.put("FEC_ANTI", Value::date(a.date));
    t.put("RESOLUC", Value::string(a.resolution));
    t.put("ANT_CES", Value::number(a.severance, 2));
    t.put("ANT_INT", Value::number(a.interest, 2));
    // Commit comes before unlock, so another terminal cannot take the row before its new values
    // are written.
    t.commit();
    t.unlock();
    return true;
}

// The screen is looked up before any table is opened. On return the destructor of `entry` closes
// the tables.
void runAdvances() {
    AdvancesScreen* screen = ui::screen<AdvancesScreen>();
    if (!screen) return;
    AdvancesEntry entry;
    if (!entry.open()) return;
    screen->run(entry);
}

void registerAdvanceFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ANTICCESAN", screenAction<runAdvances>}, {"ACT_CESAN", fnActCesan}, {"ACT_CESAN2", fnActCesan2}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

// EDITABLA, MIBROWSE1 and RECDELETE: the rows of a user table edited cell by cell.
#include "app/shell/boundedlock.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/usertablenames.h"
#include "app/shell/usertables.h"
#include "runtime/classes.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"
#include "runtime/selector.h"

// Messages this file sends, each resolved once.
namespace {
const rt::Selector kBData("bData"), kGetColumn("GetColumn"), kGoBottom("GoBottom"), kKeyChar("KeyChar"),
    kKeyDown("KeyDown"), kLEditCol("lEditCol"), kRefresh("Refresh"), kReset("Reset");
}  // namespace

namespace app {

namespace {

using rt::Value;

constexpr const char* kUnavailable = "Fichero no disponible";
constexpr int64_t kEnter = 13, kInsert = 45, kDelete = 46;

// Asks the work area itself how it was opened; an area number with no work area behind it counts
// as not exclusive.
bool openedExclusively(const Table& t) {
    rt::tables::WorkArea* wa = rt::tables::areas().area(t.area());
    return wa && !wa->shared();
}

// On false the alert has already been shown and no lock is held, so callers simply give up without
// writing.
bool lockRow(const Table& t) {
    if (lockWithinBound([&] { return t.lock(); })) return true;
    msgAlert(kUnavailable, kAttention);
    return false;
}

// Fields count from 1. The lock is requested last, after the checks on position and range, so no
// refusal leaves the row locked.
bool writeCell(int field, const Value& value) {
    Table t = Table::current();
    if (!t.isOpen() || t.eof() || field < 1 || field > t.fieldCount() || !lockRow(t)) return false;
    t.putAt(field, value);
    t.commit();
    t.unlock();
    return true;
}

void appendRow() {
    Table t = Table::current();
    if (!t.isOpen() || !addRecord(10)) return;
    // Committed before the unlock, so the new row is written out before another terminal can lock
    // it.
    t.commit();
    t.unlock();
}

Value fnEditabla(rt::Frame&) {
    editUserTableRows();
    return Value();
}
Value fnMiBrowse1(rt::Frame& f) {
    browseTableRows(f.arg(1).isString() ? f.arg(1).str() : std::string());
    return Value();
}
void refresh(const Value& grid) {
    // RECDELETE may be called without a browse; the argument is then no object and nothing is
    // sent.
    if (!grid.isObject()) return;
    kReset(grid);
    kRefresh(grid);
}

// RECDELETE([browse]): the browse is refreshed after a deletion.
Value fnRecDelete(rt::Frame& f) {
    bool deleted = deleteTableRow();
    if (deleted) refresh(f.arg(1));
    return Value::logical(deleted);
}
Value fnRecModify(rt::Frame& f) {
    modifyRow(f.arg(1));
    return Value();
}
// EDITCELL(browse, column)
Value fnEditCell(rt::Frame& f) {
    editCell(f.arg(1), f.arg(2).asInt64());
    return Value();
}
// KEYDOWN(key, browse) / KEYCHAR(key, browse)
Value fnKeyDown(rt::Frame& f) { return Value::logical(rowEditorKey(f.arg(1).asInt64(), f.arg(2))); }
Value fnKeyChar(rt::Frame& f) {
    rowEditorChar(f.arg(1).asInt64(), f.arg(2));
    return Value();
}

}  // namespace

bool deleteTableRow() {
    Table t = Table::current();
    if (!t.isOpen() || t.eof()) return false;
    callIfDefined("MSGBEEP");
    // The order of the tests matters: the row is locked only after the answer is 1, the first
    // button, so it is not held while the question waits on screen.
    if (alert("Desea eliminar este registro ?", {kYes, kNo}, "Por favor confirme") != 1 || !lockRow(t)) return false;
    t.remove();
    t.commit();
    t.unlock();
    // Packing needs the table alone; a shared one keeps the row marked until maintenance packs it.
    if (openedExclusively(t)) t.pack();
    // Moves by zero records to settle the position after the deletion. If that lands past the end,
    // the last row becomes current, so the grid has a row to stand on.
    t.skip(0);
    if (t.eof()) t.goBottom();
    return true;
}

void modifyRow(const Value& grid) {
    // Replays an Enter key (13) on the grid, whose own key handling then does the editing.
    if (grid.isObject()) kKeyDown(grid, {Value::integer(kEnter), Value::integer(0)});
}

void editCell(const Value& grid, int64_t column) {
    if (!grid.isObject() || column < 1) return;
    Value col = kGetColumn(grid, {Value::integer(column)});
    if (!col.isObject()) return;
    // The column's bData block is evaluated to get the cell's present value, which lEditCol
    // receives as its starting value. Columns count from 1.
    Value value = rt::runtime().evalBlock(kBData(col));
    kLEditCol(grid, {value, Value::integer(column)});
}

// True means the key was taken, not that something changed: a Delete answered with No still
// returns true, but skips the refresh.
bool rowEditorKey(int64_t key, const Value& grid) {
    if (key == kInsert) {
        appendRow();
        if (grid.isObject()) kGoBottom(grid);
        refresh(grid);
    } else if (key == kDelete) {
        if (deleteTableRow()) refresh(grid);
    } else if (key == kEnter) {
        modifyRow(grid);
    } else {
        return false;
    }
    return true;
}

void rowEditorChar(int64_t key, const Value& grid) {
    // Control codes and 127 do not open an editor: 65 is passed on, while 13 and 27 are ignored.
    if (grid.isObject() && key >= 32 && key != 127) kKeyChar(grid, {Value::integer(key), Value::integer(0)});
}

// The callables capture no table: each one looks up the current area when it runs. The table being
// edited must therefore stay selected for as long as editRows is running.
void browseTableRows(const std::string& title) {
    Table t = Table::current();
    UserTablesScreen* s = ui::screen<UserTablesScreen>();
    if (!t.isOpen() || !s) return;
    UserTableRows rows;
    rows.title = title;
    rows.alias = t.alias();
    // Names are pushed in field order, so the entry at index 0 is field 1, the numbering writeCell
    // expects.
    for (int i = 1; i <= t.fieldCount(); ++i) rows.fields.push_back(t.fieldName(i));
    rows.append = [] { appendRow(); };
    rows.deleteRow = [] { return deleteTableRow(); };
    rows.writeCell = [](int field, const Value& value) { return writeCell(field, value); };
    s->editRows(rows);
}

// Two stages: the catalogue is opened just for the pick and closed again, then the chosen table is
// opened as TABLADIC, edited through browseTableRows and closed.
void editUserTableRows() {
    AreaKeeper keep;
    std::string catalogueFile = pub::NMHTABLA.text();
    if (catalogueFile.empty() || !openTable("NMHTABLA", catalogueFile, "S", {pub::NMHTBLX1.text()})) return;
    RecordPick pick;
    pick.current = Value::string("");
    pick.expressions = {"CodTabla", "Descrip"};
    pick.titles = {"Fichero", rt::uiText<u8"Descripción">};
    pick.title = "el fichero a editar";
    Value chosen = browseAux1(pick);
    closeTable("NMHTABLA");
    // A result that is not a string becomes an empty code, which ends the function without a
    // message.
    std::string code = chosen.isString() ? rt::upperName(chosen.str()) : std::string();
    if (code.empty()) return;
    std::string file = userTableFile(code), name = userTableBase(code) + ".TBL";
    // The catalogue can list a code whose data file is absent, since deleting or defining a table
    // and its file are separate steps; the user is told the file name.
    if (!fileExists(file)) {
        msgAlert("Tabla  " + name + "  no existe.", kAttention);
        return;
    }
    if (!openTable("TABLADIC", file, "S", {})) return;
    browseTableRows(rt::uiText<u8"Edición de Fichero:  "> + name);
    closeTable("TABLADIC");
}

void registerUserTableRowFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"EDITABLA", fnEditabla}, {"MIBROWSE1", fnMiBrowse1}, {"RECDELETE", fnRecDelete}, {"RECMODIFY", fnRecModify},
        {"EDITCELL", fnEditCell},  {"KEYDOWN", fnKeyDown},     {"KEYCHAR", fnKeyChar}};
    rt::defineApplication(kFunctions);
}

}  // namespace app

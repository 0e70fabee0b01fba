// DEFTURNOS: the company's shift table, its times checked before they are written and each
// write made under a bounded row lock.
#include "app/novelties/shiftsform.h"

#include <cctype>

#include "app/novelties/attendance.h"
#include "app/novelties/currentperiod.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screenrun.h"
#include "app/shell/table.h"
#include "app/shell/screens.h"
#include "app/shell/uiport.h"
#include "runtime/lib/trim.h"

namespace app::novelties {

namespace {

using rt::Value;

constexpr const char* kAlias = "TURNOS";
// The highest number that fits the two-digit shift codes written by open.
constexpr int kShiftCount = 99;
constexpr int kDayMinutes = 24 * 60;

Table shiftsTable() { return Table::byAlias(kAlias); }

}  // namespace

// Colons and spaces are skipped wherever they stand, so "0830", "08:30" and "08 30" read the same.
// Any other character is refused with 1, as is "8:30", which has only three digits.
ShiftTime shiftTimeOf(const std::string& typed) {
    std::string digits;
    for (char c : typed)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else if (c != ':' && c != ' ') return {0, 1};
    if (digits.size() != 4) return {0, 1};
    int hours = (digits[0] - '0') * 10 + (digits[1] - '0');
    int minutes = (digits[2] - '0') * 10 + (digits[3] - '0');
    int total = hours * 60 + minutes;
    // The minutes need their own test: "08:75" would pass the total as 555. "24:00" is exactly
    // 1440 and accepted, "24:01" is refused.
    if (minutes > 59 || total > kDayMinutes) return {0, 2};
    return {total, 0};
}

bool ShiftsEntry::open() {
    std::string folder = pub::G_CAMINO.text();
    std::vector<std::string> index;
    if (fileExists(folder + "nmTurnos.cdx")) index.push_back(folder + "nmTurnos.cdx");
    if (!openScreenTables({{kAlias, folder + "nmTurnos.dbf", index}})) return false;
    Table t = shiftsTable();
    // Without the index file the table is walked in record order.
    t.order(index.empty() ? 0 : 1);
    t.goTop();
    if (t.eof()) {
        for (int i = 1; i <= kShiftCount; ++i) {
            // A failed append ends the filling; the rows added before it are still committed.
            if (!t.append()) break;
            t.put("TURNO", Value::string(zeroPadded(i, 2)));
        }
        t.commit();
        t.unlock();
    }
    // Must come before refresh, which returns to the row it found; after the filling that would be
    // the last one added.
    t.goTop();   // the grid opens on the first shift
    refresh();
    return true;
}

void ShiftsEntry::close() {
    lines_.clear();
    closeOpenedTable(kAlias);
}

// Deleted rows are left out, so a line's position is not its record number. Every successful write
// rebuilds the list, and positions held from before may then point to another shift.
void ShiftsEntry::refresh() {
    lines_.clear();
    Table t = shiftsTable();
    if (!t.isOpen()) return;
    // The grid over the table stays on its row.
    int64_t at = t.eof() ? 0 : t.recNo();
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted())
            lines_.push_back({t.recNo(), t.text("TURNO"), t.text("DE"), t.text("A"), rt::lib::trimmed(t.text("TIPO"))});
    if (at > 0) t.goTo(at);
    else t.goTop();
}

int ShiftsEntry::lineOfRecord(int64_t record) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].record == record) return static_cast<int>(i);
    return -1;
}

bool ShiftsEntry::write(size_t line, const char* field, const std::string& value) {
    Table t = shiftsTable();
    if (line >= lines_.size() || !t.isOpen()) return false;
    // The row is found by the record kept in the line. The lock must come first, as put names no
    // record, and the commit comes before the unlock so that the row is released with its change
    // written.
    if (!lockRowWithinBound(t, lines_[line].record)) {
        msgStop("Fichero no disponible", kAttention);
        return false;
    }
    t.put(field, Value::string(value));
    t.commit();
    t.unlock();
    refresh();
    return true;
}

bool ShiftsEntry::setTime(size_t line, bool start, const std::string& typed) {
    const char* field = start ? "DE" : "A";
    ShiftTime time = shiftTimeOf(typed);
    if (time.refusal != 0) {
        alert(time.refusal == 1 ? rt::uiText<u8"Debe indicar los cuatro dígitos.;Por favor vuelva a digitar">
                                : rt::uiText<u8"El horario debe estar comprendido entre las 00:00h y 24:00h;Por favor vuelva a digitar">,
              {kAccept}, kAttention);
        // The result is ignored: the typed time was not stored, so the answer is false even when
        // the cell could be cleared.
        write(line, field, "");
        return false;
    }
    // Rebuilt from the minutes, so each accepted spelling is stored alike: 510 gives "08:30" and
    // 1440 gives "24:00".
    return write(line, field, zeroPadded(time.minutes / 60, 2) + ":" + zeroPadded(time.minutes % 60, 2));
}

bool ShiftsEntry::setType(size_t line, const std::string& type) {
    // Only an exact match is written; any other text returns false and leaves the row alone.
    for (const char* t : kShiftTypes)
        if (type == t) return write(line, "TIPO", type);
    return false;
}

bool ShiftsEntry::chooseType(size_t line) {
    if (line >= lines_.size()) return false;
    ui::PickList list{"Tipo", {"Tipo"}, {}, 0};
    for (const char* t : kShiftTypes) {
        // The size before the push is the index this type is about to get, so the list opens on
        // the line's present type, or on the first when it has none of them.
        if (lines_[line].type == t) list.start = static_cast<int>(list.rows.size());
        list.rows.push_back({t});
    }
    int chosen = ui::port().pickRow(list);
    // Rows were added in the order of kShiftTypes, so the index chosen serves for both. A negative
    // one means no choice, and nothing is written.
    return chosen >= 0 && setType(line, kShiftTypes[chosen]);
}

bool ShiftsEntry::clear(size_t line) {
    if (line >= lines_.size()) return false;
    // The answer is the button's position counted from 1. Yes is second here and first in remove,
    // so the number must change with the button order.
    if (alert("Seguro desea borrar bloque horario ?", {kNo, kYes}, kAttention) != 2) return false;
    Table t = shiftsTable();
    if (!lockRowWithinBound(t, lines_[line].record)) {
        msgStop("Fichero no disponible", kAttention);
        return false;
    }
    // TURNO is kept: the shift stays in the table without times or type.
    for (const char* field : {"DE", "A", "TIPO"}) t.put(field, Value::string(""));
    t.commit();
    t.unlock();
    refresh();
    return true;
}

bool ShiftsEntry::remove(size_t line) {
    if (line >= lines_.size()) return false;
    if (alert("Desea eliminar este registro ?", {kYes, kNo}, "Por favor confirme") != 1) return false;
    if (!deleteRowWithinBound(shiftsTable(), lines_[line].record)) {
        msgStop("Fichero no disponible", kAttention);
        return false;
    }
    // The deleted row drops out of the list, and the lines after it move up by one.
    refresh();
    return true;
}

void ShiftsEntry::print() {
    std::vector<std::vector<std::string>> rows;
    // Shifts without a type are left out, so the unused numbers of a newly filled table do not
    // print. The rows come from the list in memory, in its order.
    for (const ShiftLine& l : lines_)
        if (!l.type.empty()) rows.push_back({l.shift, l.from, l.to, l.type});
    printThroughReportEngine(kShiftsTitle, {"Turno", "De", "A", "Tipo"}, rows);
}

void runShifts() { runScreenOver<ShiftsScreen, ShiftsEntry, ShiftsEntryForm>(); }

}  // namespace app::novelties

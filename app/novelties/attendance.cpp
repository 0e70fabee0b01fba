// IMPDTSELECT, CREABASHRS, BORRDTSHORS, BORRBASHRS, INFCNTRHRS and NOEXISTE: the clock's
// events brought into nmContHr, deleted and listed.
#include "app/novelties/attendance.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/novelties/currentperiod.h"
#include "app/novelties/novelties.h"
#include "app/novelties/shiftsform.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/payvars.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reindex.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "runtime/lib/files.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::novelties {

namespace {

using rt::Value;

// Copies events from the electronic clock's table into the payroll's own nmContHr, deletes them by
// date range and lists them on paper, on screen or in a text file. An import matches each clock
// code to an employee, takes that employee's shift and stores the event with its difference from
// the shift time. Importing and deleting need the hours table exclusively, so their screens test
// this before asking for dates. The workers importClockEvents and deleteClockEvents open the table
// again themselves and can also be called by name. The index must match the table, because the
// import finds stored events through it.
constexpr const char* kHoursFile = "nmContHr.dbf";
constexpr const char* kHoursBag = "nmContHr.cdx";
constexpr const char* kHoursAlias = "ContHrs";
// The event code of an entry; the code treats any other value as an exit.
constexpr const char* kEntry = "01";
constexpr const char* kRangeTitle = "Seleccione un rango de Fechas";
constexpr const char* kPleaseWait = "Por favor espere.....";

// The folder is read from G_CAMINO at each call, so the path follows the variable's current value.
std::string hoursFile() { return pub::G_CAMINO.text() + kHoursFile; }
std::string hoursBag() { return pub::G_CAMINO.text() + kHoursBag; }

void refuseNotAlone() {
    alert(rt::uiText<u8"Este proceso requiere abrir el archivo de Control en forma exclusiva.;"
                     u8"En el momento el proceso se está efectuando en otro equipo.;"
                     u8"Por favor verifique que no lo estén ejecutando e intente de nuevo">,
          {kAccept}, kAttention);
}

void tellEmpty() { msgInfo("Base principal de Control de Entradas/Salidas no contiene datos", kAttention); }

// nmContHr made when missing, and its nine tags when its index file is missing (the table
// alone for that). False when the index file could not be built.
bool ensureHoursTable() {
    // An index file that exists is taken as it is, without comparing its tags with the definition.
    // Callers must not hold the hours table open here, since building the index needs it alone.
    const tables::TableDef* def = tables::findTable(kHoursFile);
    if (!def) return false;
    if (!fileExists(hoursFile())) Table::create(hoursFile(), tables::structureOf(*def));
    return fileExists(hoursBag()) || buildBag(hoursFile(), hoursBag(), def->tags);
}

// The order of a tag of the area (0 when it has none such).
int orderNamed(const Table& t, const std::string& tag) {
    // Orders count from 1 and the first empty name ends the list.
    for (int n = 1; !t.orderName(n).empty(); ++n)
        if (rt::upperName(t.orderName(n)) == rt::upperName(tag)) return n;
    return 0;
}

// The distinct dates of a table's `field`, ascending.
std::vector<int64_t> datesOf(const Table& t, const char* field) {
    // The set both sorts and removes repeats; settleEventDate searches such a list by halves and
    // depends on that ascending order. Rows with an empty date are left out.
    std::set<int64_t> dates;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && t.date(field) > 0) dates.insert(t.date(field));
    return {dates.begin(), dates.end()};
}

// The range dialog over `dates`, preset to the first and last: false when left.
bool askEventRange(std::vector<int64_t> dates, int64_t& from, int64_t& to) {
    // Values inside braces are evaluated from left to right, so front() and back() are read before
    // the list is moved away. Putting `dates` first would break this.
    EventRange range{dates.empty() ? 0 : dates.front(), dates.empty() ? 0 : dates.back(), std::move(dates)};
    AttendanceScreen* screen = ui::screen<AttendanceScreen>();
    // Without a window side the plain date dialog is used, which gets the two limits but not the
    // list of dates.
    bool accepted = screen ? screen->askRange(range) : ui::port().askDateRange(kRangeTitle, range.from, range.to);
    // A reversed range or a missing start counts as leaving the dialog, and `from` and `to` keep
    // their former values.
    if (!accepted || range.from <= 0 || range.to < range.from) return false;
    from = range.from;
    to = range.to;
    return true;
}

struct Shift {
    std::string from, to;
};

// The defined shifts (a type given), by code.
std::map<std::string, Shift> definedShifts() {
    // An unreadable table gives an empty map, and events are then imported as if nobody had a
    // shift. If a code is repeated, its last row wins.
    std::map<std::string, Shift> shifts;
    std::string folder = pub::G_CAMINO.text();
    ScopedTable t(folder + "nmTurnos.dbf", "TURNOSIMP", true);
    if (!t.open()) return shifts;
    for (t->goTop(); !t->eof(); t->skip())
        if (!t->deleted() && !rt::lib::trimmed(t->text("TIPO")).empty())
            shifts[rt::lib::trimmed(t->text("TURNO"))] = {rt::lib::trimmed(t->text("DE")), rt::lib::trimmed(t->text("A"))};
    return shifts;
}

struct Employee {
    std::string shift, name;
};

// Keyed by the code in rt::upperName form, the same form the import and the report use to look
// employees up.
std::map<std::string, Employee> employeesOnFile() {
    std::map<std::string, Employee> employees;
    ScopedTable t(textVar("NMCTATRA"), "EMPLIMP", true);
    if (!t.open()) return employees;
    for (t->goTop(); !t->eof(); t->skip())
        if (!t->deleted())
            employees[rt::upperName(t->text("CODTRA"))] = {rt::lib::trimmed(t->text("TURNO")), payroll::employeeFullName(*t)};
    return employees;
}

// One clock event as nmContHr keeps it.
struct Event {
    // `employee` is the payroll code and `clockCode` the code as the clock recorded it, prefix
    // included.
    std::string employee, clockCode, shift, from, to, time, difference, event;
    int64_t date = 0;
};

Event eventFor(const std::string& employee, const Employee& e, const std::map<std::string, Shift>& shifts,
               const Table& clock) {
    Event ev;
    ev.employee = employee;
    ev.clockCode = rt::lib::trimmed(clock.text("CODTRA"));
    ev.shift = e.shift;
    auto s = shifts.find(e.shift);
    // A shift code that is blank or not among the defined shifts leaves both times empty, which
    // leads to the early return below.
    if (s != shifts.end()) {
        ev.from = s->second.from;
        ev.to = s->second.to;
    }
    ev.date = clock.date("FECHA");
    ev.event = rt::lib::trimmed(clock.text("EVENTO"));
    if (ev.from.empty() && ev.to.empty()) return ev;   // no shift: no time nor difference
    ev.time = rt::lib::trimmed(clock.text("HORA"));
    int at = payroll::minutesOfText(ev.time);
    // The arguments are ordered so that an early arrival and a late departure run the same way.
    // With a shift from 08:00 to 17:00, an entry at 07:50 passes 07:50 then 08:00, and an exit at
    // 17:10 passes 17:00 then 17:10: ten minutes forward in both cases.
    if (ev.event == kEntry && !ev.from.empty())
        ev.difference = payroll::timeDifferenceText(ev.date, at, ev.date, payroll::minutesOfText(ev.from));
    else if (ev.event != kEntry && !ev.to.empty())
        ev.difference = payroll::timeDifferenceText(ev.date, payroll::minutesOfText(ev.to), ev.date, at);
    return ev;
}

// The key must be built exactly as the FeHoCoEvn tag builds its own: date, time, clock code,
// event. The fixed widths of 8, 16 and 2 keep each part in its place when a value is short. It
// uses ev.time, the time as it will be stored, and not the clock's HORA, since the two differ for
// an event without a shift.
std::string storedKey(const Event& ev) {
    return dtosText(ev.date) + padRight(ev.time, 8) + padRight(ev.clockCode, 16) + padRight(ev.event, 2);
}

// CODTRA takes the payroll code and CODTRA2 the clock's. The fields used by storedKey must be
// written as they stand in the event, or the next import would not recognise the row.
void append(const Table& hours, const Event& ev) {
    hours.append();
    hours.put("CODTRA", Value::string(ev.employee));
    hours.put("CODTRA2", Value::string(ev.clockCode));
    hours.put("TNO", Value::string(ev.shift));
    hours.put("DE", Value::string(ev.from));
    hours.put("A", Value::string(ev.to));
    hours.put("FECHA", Value::date(ev.date));
    hours.put("EVN", Value::string(ev.event));
    hours.put("HORA", Value::string(ev.time));
    hours.put("DIF", Value::string(ev.difference));
}

bool clockOrTell() {
    if (clockInstalled()) return true;
    tellNotInstalled();
    return false;
}

// --- callable by name ---

// CREABASHRS(meter, ..., from, to) and BORRBASHRS(meter, ..., from, to): the last two
// arguments are the range.
std::pair<int64_t, int64_t> rangeArgs(rt::Frame& f) {
    // Arguments count from 1, so with four of them the range is arguments 3 and 4, whatever the
    // earlier ones hold. Fewer than two give 0 to 0, a range that contains no dated event.
    int n = static_cast<int>(f.count());
    return n >= 2 ? std::pair{payroll::dateOf(f.arg(n - 1)), payroll::dateOf(f.arg(n))} : std::pair<int64_t, int64_t>{0, 0};
}
Value fnCreaBasHrs(rt::Frame& f) {
    auto [from, to] = rangeArgs(f);
    // The caller gets the number of rows added, or -1 when a table could not be opened or
    // prepared.
    return Value::integer(importClockEvents(from, to));
}
Value fnBorrBasHrs(rt::Frame& f) {
    auto [from, to] = rangeArgs(f);
    return Value::integer(deleteClockEvents(from, to));
}

}  // namespace

// The environment variable overrides the default folder. The result ends in a separator, so
// callers simply add a file name: "D:\CLOCK" becomes "D:\CLOCK\".
std::string clockFolder() {
    std::string folder = rt::lib::trimmed(rt::lib::environmentVariable("NOMINA_CLOCK_FOLDER"));
    if (folder.empty()) folder = "\\VIZIVEDE";
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

// The presence of this one program file is the whole test; the clock's table may still be missing
// or empty.
bool clockInstalled() { return fileExists(clockFolder() + "comunica.exe"); }

void tellNotInstalled() {
    if (AttendanceScreen* screen = ui::screen<AttendanceScreen>()) return screen->notInstalled();
    msgInfo(rt::uiText<u8"El programa para Control Electrónico de Entradas y Salidas no se encuentra instalado en este "
                       u8"Computador.\nSi desea adquirirlo consulte con su distribuidor.">,
            kAttention);
}

// Returns the typed date if it has events, otherwise the one picked from the list, or 0 when the
// list is left.
int64_t settleEventDate(const std::vector<int64_t>& dates, int64_t typed) {
    if (std::binary_search(dates.begin(), dates.end(), typed)) return typed;
    ui::PickList list{"una fecha", {"Fecha"}, {}, 0};
    for (int64_t d : dates) {
        // The list opens on the last date not after the typed one. With dates on the 3rd, 10th and
        // 20th and the 12th typed, `start` goes to 0, then 1, and stays on the 10th; a date before
        // them all opens on the first row.
        if (d <= typed) list.start = static_cast<int>(list.rows.size());
        list.rows.push_back({payDateText(d)});
    }
    int chosen = ui::port().pickRow(list);
    return chosen >= 0 && static_cast<size_t>(chosen) < dates.size() ? dates[static_cast<size_t>(chosen)] : 0;
}

// Reports the first problem found, or an empty text when the ranges are in order. Times are
// compared as text, which works because the hours have two digits: "09:00:00" sorts before
// "10:00:00".
std::string reportRangeProblem(const AttendanceReportForm& f) {
    if (f.toDate < f.fromDate) return "La segunda fecha debe ser igual o mayor a la primera...";
    if (f.toTime < f.fromTime) return "La segunda hora debe ser igual o mayor a la primera...";
    if (rt::upperName(f.toCode) < rt::upperName(f.fromCode) || f.toEvent < f.fromEvent)
        return rt::uiText<u8"El segundo código debe ser igual o mayor al primero...">;
    return "";
}

// Both limits are included. The result is the number of events added, or -1 when the import could
// not start.
int importClockEvents(int64_t from, int64_t to) {
    if (!ensureHoursTable()) {
        refuseNotAlone();
        return -1;
    }
    // Opened together with its index file, so rows appended during the loop are found by later
    // searches and an event repeated in the clock is stored once.
    ScopedTable hours(hoursFile(), kHoursAlias, false, {hoursBag()});
    if (!hours.open()) {
        refuseNotAlone();
        return -1;
    }
    ScopedTable clock(clockFolder() + "Central.dbf", "CENTRAL", true);
    if (!clock.open()) return -1;
    std::map<std::string, Shift> shifts = definedShifts();
    std::map<std::string, Employee> employees = employeesOnFile();
    // The search with storedKey works on the active order, so this tag must be chosen before the
    // loop.
    hours->order(orderNamed(*hours, "FeHoCoEvn"));
    // The meter's total adds the employees to the clock records, but the loop advances by records
    // alone. With 50 employees and 200 records it reaches 200 of 250, and the call after the loop
    // fills the rest.
    int total = static_cast<int>(employees.size() + static_cast<size_t>(clock->recCount())), done = 0, added = 0;
    ui::port().meterOpen("", rt::uiText<u8"Importando datos del Periférico de Entradas-Salidas.....">, total);
    ui::port().meterText(kPleaseWait);
    // One pass over the clock: an event belongs to the employee whose code follows the prefix
    // exactly.
    const std::string prefix = kClockPrefix;
    for (clock->goTop(); !clock->eof(); clock->skip()) {
        ui::port().meterSet(++done, total);
        std::string code = rt::upperName(clock->text("CODTRA"));
        if (clock->deleted() || code.compare(0, prefix.size(), prefix) != 0) continue;
        // What follows the prefix must be an employee's whole code, so a longer code that merely
        // begins with one does not match.
        auto e = employees.find(code.substr(prefix.size()));
        int64_t date = clock->date("FECHA");
        if (e == employees.end() || date < from || date > to) continue;
        Event ev = eventFor(e->first, e->second, shifts, *clock);
        // An event already stored is skipped, so importing overlapping ranges adds just the new
        // ones.
        if (hours->seek(Value::string(storedKey(ev)))) continue;
        append(*hours, ev);
        ++added;
    }
    hours->commit();
    ui::port().meterSet(total, total);
    ui::port().meterClose();
    // The sound is optional: the function is called if the program defines it.
    callIfDefined("MSGBEEP");
    return added;
}

// Marks the rows in the range, both limits included, then removes them for good and rebuilds the
// index. Returns how many were removed, or -1 when the table is in use.
int deleteClockEvents(int64_t from, int64_t to) {
    ScopedTable hours(hoursFile(), kHoursAlias, false);
    if (!hours.open()) {
        refuseNotAlone();
        return -1;
    }
    int total = static_cast<int>(hours->recCount()), done = 0, removed = 0;
    ui::port().meterOpen("", "Borrando datos del Control de Entradas-Salidas.....", total);
    ui::port().meterText(kPleaseWait);
    for (hours->goTop(); !hours->eof(); hours->skip()) {
        int64_t date = hours->date("FECHA");
        if (!hours->deleted() && date >= from && date <= to) {
            hours->remove();
            ++removed;
        }
        ui::port().meterSet(++done, total);
    }
    // Packing drops the marked rows and renumbers those that remain, so an index built earlier no
    // longer points to the right records.
    hours->pack();
    hours->commit();
    ui::port().meterClose();
    // The tags follow the packed table.
    if (const tables::TableDef* def = tables::findTable(kHoursFile)) {
        // buildBag opens the table itself, so this exclusive opening must end first.
        hours.close();
        buildBag(hoursFile(), hoursBag(), def->tags);
    }
    return removed;
}

// Gives one row of six texts per event, in the order of the headings in runAttendanceReport. An
// unreadable table gives no rows.
std::vector<std::vector<std::string>> attendanceReportRows(const AttendanceReportForm& f) {
    std::vector<std::vector<std::string>> rows;
    ScopedTable hours(hoursFile(), "CONTHRSINF", true);
    if (!hours.open()) return rows;
    std::map<std::string, Employee> employees = employeesOnFile();
    std::string fromCode = rt::upperName(f.fromCode), toCode = rt::upperName(f.toCode);
    // Sorting uses the raw date, code and time kept here, since the cells hold formatted text and
    // a time cut to five characters.
    struct Line {
        int64_t date;
        std::string code, time;
        std::vector<std::string> cells;
    };
    std::vector<Line> lines;
    for (hours->goTop(); !hours->eof(); hours->skip()) {
        if (hours->deleted()) continue;
        int64_t date = hours->date("FECHA");
        std::string code = rt::upperName(hours->text("CODTRA")), time = rt::lib::trimmed(hours->text("HORA"));
        std::string event = rt::lib::trimmed(hours->text("EVN"));
        // The hours apply to each day separately: 08:00 to 12:00 over three days means those
        // mornings, not one unbroken stretch. An event stored without a time is listed when the
        // range starts at "00:00:00" and dropped when it starts at, say, "06:00:00".
        bool timeIn = time.empty() ? f.fromTime <= "00:00:00" : (time >= f.fromTime && time <= f.toTime);
        if (date < f.fromDate || date > f.toDate || !timeIn || code < fromCode || code > toCode || event < f.fromEvent ||
            event > f.toEvent)
            continue;
        auto e = employees.find(code);
        // An employee no longer on file, or without a name, is still listed by code.
        std::string worker = code;
        if (e != employees.end() && !e->second.name.empty()) worker += " " + e->second.name;
        std::string shift = rt::lib::trimmed(hours->text("TNO")) + " - De: " + hours->text("DE") + "  A: " + hours->text("A");
        lines.push_back({date, code, time,
                         {worker, shift, payDateText(date), event == kEntry ? "Entrada" : "Salida", time.substr(0, 5),
                          rt::lib::trimmed(hours->text("DIF"))}});
    }
    // Order 2 groups by employee, then date and time; other values group by date, then employee
    // and time. Events equal in all three keep their order in the table.
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        return f.order == 2 ? std::tie(a.code, a.date, a.time) < std::tie(b.code, b.date, b.time)
                            : std::tie(a.date, a.code, a.time) < std::tie(b.date, b.code, b.time);
    });
    for (Line& l : lines) rows.push_back(std::move(l.cells));
    return rows;
}

// The engine is looked up by name while the program runs, so this code builds without one; if none
// is defined, the operator is told and nothing is printed.
void printThroughReportEngine(const std::string& title, const std::vector<std::string>& headings,
                              const std::vector<std::vector<std::string>>& rows, bool preview) {
    if (!isDefined(kReportEngine)) {
        msgStop(rt::uiText<u8"El motor de informes no está disponible en este programa: \""> + title +
                    rt::uiText<u8"\" no se puede imprimir ni ver en pantalla.">,
                kAttention);
        return;
    }
    std::vector<Value> head, body;
    for (const std::string& h : headings) head.push_back(Value::string(h));
    for (const auto& r : rows) {
        std::vector<Value> cells;
        for (const std::string& c : r) cells.push_back(Value::string(c));
        body.push_back(Value::array(std::move(cells)));
    }
    // The engine receives title, headings, rows and the preview flag in this order, each row being
    // an array of its own.
    callIfDefined(kReportEngine, {Value::string(title), Value::array(std::move(head)), Value::array(std::move(body)),
                                  Value::logical(preview)});
}

void runImport() {
    if (!clockOrTell()) return;
    if (!ensureHoursTable()) return refuseNotAlone();
    {
        // Opened just to learn whether the table is free, so the operator hears of a conflict
        // before choosing dates. The block must close it again, because importClockEvents opens it
        // itself.
        ScopedTable alone(hoursFile(), "CONTHRSX", false);
        if (!alone.open()) return refuseNotAlone();
    }
    std::vector<int64_t> dates;
    {
        ScopedTable clock(clockFolder() + "Central.dbf", "CENTRAL", true);
        if (clock.open()) dates = datesOf(*clock, "FECHA");
    }
    // A clock table that cannot be opened and one without dated events both end here with the same
    // message.
    if (dates.empty()) {
        msgInfo(rt::uiText<u8"La base Central del Periférico Electrónico no contiene datos">, kAttention);
        return;
    }
    int64_t from = 0, to = 0;
    if (askEventRange(dates, from, to)) importClockEvents(from, to);
}

void runDeletion() {
    if (!clockOrTell()) return;
    if (!fileExists(hoursFile())) return tellEmpty();
    std::vector<int64_t> dates;
    {
        // The same opening proves the table is free and supplies the dates; it closes before
        // deleteClockEvents opens it anew.
        ScopedTable alone(hoursFile(), "CONTHRSX", false);
        if (!alone.open()) return refuseNotAlone();
        dates = datesOf(*alone, "FECHA");
    }
    if (dates.empty()) return tellEmpty();
    // Buttons count from 1 and "No" comes first, so only 2 goes on; another answer leaves the data
    // as it is.
    if (alert("Seguro desea borrar datos ?", {kNo, rt::uiText<u8"  &Sí  ">}, rt::uiText<u8"Atención">) != 2) return;
    int64_t from = 0, to = 0;
    if (askEventRange(dates, from, to)) deleteClockEvents(from, to);
}

void runAttendanceReport() {
    if (!clockOrTell()) return;
    std::vector<int64_t> dates;
    std::set<std::string> codes;
    {
        ScopedTable hours(hoursFile(), "CONTHRSINF", true);
        if (hours.open()) {
            dates = datesOf(*hours, "FECHA");
            // datesOf leaves the table at its end, so this second pass must start again from the
            // top.
            for (hours->goTop(); !hours->eof(); hours->skip())
                if (!hours->deleted()) codes.insert(rt::upperName(hours->text("CODTRA")));
        }
    }
    if (dates.empty()) return tellEmpty();
    AttendanceReportForm form;
    form.fromDate = dates.front();
    form.toDate = dates.back();
    // The set cannot be empty here: a date in `dates` comes from a row that is not deleted, and
    // such a row also put its code in `codes`.
    form.fromCode = *codes.begin();
    form.toCode = *codes.rbegin();
    AttendanceScreen* screen = ui::screen<AttendanceScreen>();
    if (!screen || !screen->askReport(form)) return;
    // The limits are checked after the form closes, so a wrong range ends the report and the
    // operator has to start it again.
    if (std::string problem = reportRangeProblem(form); !problem.empty()) return msgStop(problem, kAttention);
    std::vector<std::vector<std::string>> rows = attendanceReportRows(form);
    const std::string title = rt::uiText<u8"Listado de Entradas-Salidas receptadas por Periférico Electrónico">;
    const std::vector<std::string> headings = {"TRABAJADOR", "TURNO", "FECHA", "EVENTO", "HORA", "DIFER"};
    // Output 3 writes the text file, 2 shows a preview and other values print.
    if (form.output != 3) return printThroughReportEngine(title, headings, rows, form.output == 2);
    // One width per heading, so a new column needs an entry here too. They add up to 92, and the
    // space after each cell makes 98 before trailing blanks are cut.
    static constexpr size_t kWidths[] = {36, 28, 10, 7, 5, 6};
    std::string text = title + "\r\n\r\n";
    auto line = [&](const std::vector<std::string>& cells) {
        std::string l;
        for (size_t i = 0; i < cells.size(); ++i) l += padRight(cells[i], kWidths[i]) + " ";
        text += rt::lib::rightTrimmed(l) + "\r\n";
    };
    line(headings);
    for (const auto& r : rows) line(r);
    rt::lib::memoWrite(kAttendanceReportFile, text);
    msgInfo("Informe terminado, grabado en disco como \"ContHrs.txt\"", kAttention);
}

void registerAttendanceFunctions() {
    // Screens go through screenAction, while CREABASHRS and BORRBASHRS are registered directly
    // because they read arguments and return a count.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DEFTURNOS", screenAction<runShifts>},   {"IMPDTSELECT", screenAction<runImport>}, {"CREABASHRS", fnCreaBasHrs},
        {"BORRDTSHORS", screenAction<runDeletion>}, {"BORRBASHRS", fnBorrBasHrs},   {"INFCNTRHRS", screenAction<runAttendanceReport>},
        {"NOEXISTE", screenAction<tellNotInstalled>},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

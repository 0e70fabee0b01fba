// The novelties of a demo company: a sick leave and a suspension in the first period, an
// employee terminated in it with the settlement rows a termination leaves, severance
// advances, and the shift table with two shifts the first employees work.
#include <string>

#include "app/demo/demo.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/values.h"
#include "app/demo/demotables.h"
#include "app/shell/scopedtable.h"
#include "app/shell/tabledefs.h"
#include "runtime/runtime.h"

namespace app::demo {

namespace {

using rt::Value;

using rt::lib::text;

// Adds novelty, settlement, severance and shift rows to a company that already has employees.
// addNoveltyData passes a callback to addRows for each table; addRows opens the table, runs the
// callback, commits and rebuilds the bags. The calls are chained on ok, so the first failure skips
// the rest. The last step walks the employee table and marks rows found by code, so the employees
// must have been written before.
constexpr double kSettledSalary = 1800000;

// Rows added to a company table had alone, then its bags built again.
template <class Fill>
bool addRows(const std::string& folder, const char* file, std::string& error, Fill&& fill) {
    {
        // The inner block ends the table's scope before indexTable is called, which needs the
        // table for itself.
        ScopedTable t(folder + file, "DEMONOV", false);
        if (!t.open()) {
            error = std::string("no se pudo abrir ") + folder + file;
            return false;
        }
        fill(*t);
        t->commit();
    }
    const tables::TableDef* def = tables::findTable(file);
    return def && indexTable(*def, folder, error);
}

// The new record stays current afterwards, so a caller can put more fields on it, as the shift
// loop does.
void put(const Table& t, std::initializer_list<std::pair<const char*, Value>> fields) {
    t.appendAlone();
    for (const auto& [name, value] : fields) t.put(name, value);
}

// A novelty row of the first fortnight: one row, the novelty's start on it.
void novelty(const Table& t, const std::string& code, const char* type, const char* cls, const Value& start,
             const Value& end, int days, int employerDays, int year) {
    // FEC_INI, FEC_FIN and DESDE all take the start, and HASTA alone carries the end. The sick
    // leave has 8 January in the first three and 12 January in HASTA.
    put(t, {{"CODTRA", text(code)}, {"FECHCORTE", day(year, 1, 15)}, {"NOV_TIP", text(type)}, {"NOV_CLA", text(cls)},
            {"FEC_INI", start}, {"FEC_FIN", start}, {"DESDE", start}, {"HASTA", end},
            {"DIAS_TOT", Value::integer(days)}, {"DIAS_ACU", Value::integer(days)},
            {"DIAS_PAT", Value::integer(employerDays)}, {"MES", text("01")}, {"ANIO", text(std::to_string(year))},
            {"DIAREG", text(std::to_string(year) + "0102")}, {"HORAREG", text("08:00:00")}});
}

}  // namespace

bool addNoveltyData(const std::string& folder, int employees, std::string& error) {
    // Must come before addRows, which looks each file up in the shell's list to build its bags.
    attachModuleTables();
    // Employee 6 is the highest one used below. A smaller company gets no novelties, and that
    // counts as success.
    if (employees < 6) return true;
    const int year = rt::lib::yearOf(rt::lib::today());
    const std::string sick = employeeCode(2), suspended = employeeCode(4), settled = employeeCode(6);
    bool ok = addRows(folder, "NMVNOVED.TBL", error, [&](const Table& t) {
        // Days count both ends: the 8th to the 12th is 5 days, of which 3 go to DIAS_PAT, and the
        // suspension from the 10th to the 11th is 2.
        novelty(t, sick, "1", "11", day(year, 1, 8), day(year, 1, 12), 5, 3, year);
        novelty(t, suspended, "3", "32", day(year, 1, 10), day(year, 1, 11), 2, 0, year);
        novelty(t, settled, "2", "21", day(year, 1, 12), day(year, 1, 12), 0, 0, year);
    });
    ok = ok && addRows(folder, "NMLIQUID.DBF", error, [&](const Table& t) {
        // The settlement date, 12 January, is the same in the novelty, here and in the history row
        // below; change the three together.
        put(t, {{"CODTRA", text(settled)}, {"FEC_LIQ", day(year, 1, 12)}, {"FINI_PER", day(year, 1, 1)},
                {"FFIN_PER", day(year, 1, 15)}, {"COND_ANT", text("A")}});
    });
    ok = ok && addRows(folder, "NMHISLIQ.DBF", error, [&](const Table& t) {
        // SLDO_PER is the pay for the 12 days up to the settlement: 1800000 / 30 * 12 = 720000.
        put(t, {{"CODTRA", text(settled)}, {"FECH_LIQ", day(year, 1, 12)}, {"SUELDO", Value::number(kSettledSalary, 2)},
                {"SLDO_PER", Value::number(kSettledSalary / 30 * 12, 2)}});
    });
    ok = ok && addRows(folder, "NMVCESAN.TBL", error, [&](const Table& t) {
        put(t, {{"CODTRA", text(employeeCode(5))}, {"FEC_ANTI", day(year - 1, 9, 30)}, {"RESOLUC", text("R-001")},
                {"ANT_CES", Value::number(600000, 2)}, {"ANT_INT", Value::number(0, 2)}});
        put(t, {{"CODTRA", text(employeeCode(5))}, {"FEC_ANTI", day(year, 1, 5)}, {"RESOLUC", text("R-002")},
                {"ANT_CES", Value::number(400000, 2)}, {"ANT_INT", Value::number(48000, 2)}});
    });
    ok = ok && addRows(folder, "NMTURNOS.DBF", error, [&](const Table& t) {
        static constexpr const char* kDefined[][3] = {
            {"08:00", "17:00", "Laboral"}, {"06:00", "14:00", "Laboral"}, {"12:00", "13:00", "Almuerzo"}};
        // All 99 shift numbers get a row, padded to two digits, but only the first three get hours
        // and a type. A new entry in kDefined needs the limit of 3 below raised too.
        for (int i = 1; i <= 99; ++i) {
            put(t, {{"TURNO", text((i < 10 ? "0" : "") + std::to_string(i))}});
            if (i > 3) continue;
            t.put("DE", text(kDefined[i - 1][0]));
            t.put("A", text(kDefined[i - 1][1]));
            t.put("TIPO", text(kDefined[i - 1][2]));
        }
    });
    if (!ok) return false;
    // The settled employee's status, and the first employees' shifts.
    ScopedTable staff(folder + "NMCTATRA.DBF", "DEMOSTAFF", false);
    if (!staff.open()) {
        error = "no se pudo abrir " + folder + "NMCTATRA.DBF";
        return false;
    }
    for (staff->goTop(); !staff->eof(); staff->skip()) {
        std::string code = staff->text("CODTRA");
        if (code == settled) staff->put("COND_EMP", text("L"));
        // Employees 1 and 3 get shift 01, 2 and 4 get shift 02. The settled employee is number 6,
        // so the two marks do not meet on one row.
        for (int i = 1; i <= 4; ++i)
            if (code == employeeCode(i)) staff->put("TURNO", text(i % 2 ? "01" : "02"));
    }
    staff->commit();
    return true;
}

}  // namespace app::demo

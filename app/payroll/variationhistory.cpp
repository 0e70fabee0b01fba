// Formula functions over the posted history of variations and groups: VARIAC (the values
// posted over a range) and ACUMGRU (a concept's history summed over the members of a group).
// Each leaves the current work area, and the order and record of every table it moves, as it
// found them.
#include <string>

#include "app/payroll/history.h"
#include "app/payroll/journal.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/rowkeeper.h"
#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr int kFirstOrder = 1;   // NMASOCIA: CODGRUPO+CODTRA; NMCTATRA: CODTRA

Value amount(double d) { return Value::number(d, 2); }

// The field of the value number asked ("1" .. "5", as text or number; "1" when omitted);
// a field the table lacks raises the missing-field error.
std::string valueField(const Table& t, std::string_view prefix, const Value& n) {
    std::string digits = n.isNil() ? std::string("1")
                         : n.isNumber() ? std::to_string(n.asInt64())
                                        : rt::upperName(n.str());
    std::string field = std::string(prefix) + digits;
    if (!t.hasField(field))
        rt::raiseNamed(rt::eg::NoVar, 1003, "El campo no existe en la tabla", "VARIAC", {Value::string(field)});
    return field;
}

// VARIAC(concept, n, from, to): VARIAC_<n> of the concept's posted rows over the range.
Value fnVariac(rt::Frame& f) {
    Table history = Table::byAlias("NMHISTRA");
    if (!history.isOpen()) return amount(0);
    std::string field = valueField(history, "VARIAC_", f.arg(2));
    return amount(sumHistoryField(rt::upperName(f.arg(1).str()), field, dateOf(f.arg(3)), dateOf(f.arg(4))));
}

// ACUMGRU(group, concept, from, to): ACUMULAE of the concept summed over the group's members.
Value fnAcumGru(rt::Frame& f) {
    std::string group = rt::upperName(f.arg(1).str()), code = rt::upperName(f.arg(2).str());
    int64_t from = dateOf(f.arg(3)), to = dateOf(f.arg(4));
    Table employees = Table::byAlias("NMCTATRA");
    if (group.empty() || !employees.isOpen()) return amount(0);
    AreaKeeper keepArea;
    // The group links: the open table, or opened for the call (bounded, silent in automatic
    // mode) and closed afterwards.
    std::string file = pub::NMASOCIA.text(), index = pub::NMASCIX1.text();
    if ((file.empty() || index.empty()) && !Table::byAlias("NMASOCIA").isOpen()) return amount(0);
    TableForCall links("NMASOCIA", file, {index}, false, openBounded);
    const Table& members = *links;
    if (!members.isOpen()) return amount(0);
    RowKeeper keepLink(members), keepEmployee(employees);
    members.order(kFirstOrder);
    employees.order(kFirstOrder);
    double sum = 0;
    members.seek(Value::string(group), true);
    for (; !members.eof() && rt::upperName(members.text("CODGRUPO")) == group; members.skip()) {
        std::string employee = rt::upperName(members.text("CODTRA"));
        if (!employee.empty() && employees.seek(Value::string(employee)) && rt::upperName(employees.text("CODTRA")) == employee)
            sum += sumHistoryField(code, "IMPORTE", from, to);
    }
    return amount(sum);
}

}  // namespace

void registerVariationHistoryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"VARIAC", fnVariac}, {"ACUMGRU", fnAcumGru}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

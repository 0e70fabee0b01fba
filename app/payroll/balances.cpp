// ACTUAL: an instalment deducted from (or, in a reversal, given back to) an employee's
// balance field; the write goes through the balance journal.
#include <cmath>
#include <string>

#include "app/payroll/journal.h"
#include "app/payroll/paytable.h"
#include "app/payroll/payvars.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

using rt::Value;

// ACTUAL(instalment, balance): both texts evaluated on NMCTATRA; `balance` names the field.
Value fnActual(rt::Frame& f) {
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen()) return Value::number(0, 2);
    std::string field = upperTrimmed(f.arg(2).str());
    double instalment = 0, balance = 0;
    withArea(employees, [&] {
        instalment = rt::evalText(f.arg(1).str()).asDouble();
        balance = rt::evalText(field).asDouble();
        return 0;
    });
    double result = instalment, updated;
    if (logicalVar("REV_ACTUAL")) {
        Table history = Table::byAlias("NMHISTRA");
        updated = balance == 0 && history.isOpen() ? std::fabs(history.number("IMPORTE")) : balance + instalment;
    } else {
        updated = balance - instalment;
        if (updated < 0) {
            result = balance;
            updated = 0;
        }
    }
    // A balance that cannot be written stops the posting, which leaves the period incomplete.
    if (logicalVar("G_ACTSAL") && employees.hasField(field) &&
        !writeBalance(employees, "NMCTATRA", field, Value::number(updated, 2)))
        setPublic("ERROR", Value::integer(1));
    return Value::number(result, 2);
}

}  // namespace

void registerBalanceFunctions() { rt::runtime().symbols.defineApplication("ACTUAL", fnActual); }

}  // namespace app::payroll

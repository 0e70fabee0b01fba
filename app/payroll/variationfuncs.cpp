// VARACT: a value of the current employee's variation for a concept at the payroll date.
#include "app/shell/calendar.h"
#include "app/payroll/conceptviews.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// VARACT(code, n = "1") -> IMPORTEn of the variation of NMCTATRA's employee, the concept and
// G_FECHA; 0 when there is none.
Value fnVarAct(rt::Frame& f) {
    std::string code = f.arg(1).isString() ? rt::upperName(f.arg(1).str()) : std::string();
    int64_t n = f.arg(2).isNil() ? 1 : wholeNumberOf(f.arg(2));
    Table employees = Table::byAlias("NMCTATRA"), variations = Table::byAlias("NMTRATRA");
    if (n < 1 || n > 5 || code.empty() || !employees.isOpen() || !variations.isOpen()) return Value::number(0, 2);
    std::string key = employees.get("CODTRA").str() + padRight(code, 3) + dtosText(payDate());
    if (!variations.seek(Value::string(key))) return Value::number(0, 2);
    return Value::number(variations.number("IMPORTE" + std::to_string(n)), 2);
}

}  // namespace

void registerVariationFunctions() { rt::runtime().symbols.defineApplication("VARACT", fnVarAct); }

}  // namespace app::payroll

// Withholding tax: RETFTE4LIQ1(base), the tax of a base by the company's bracket table RETFT
// (NMVRETFT.TBL: BASICO, PORCENTAJE, VALOR, in tax units of VALOR_UVT), and RETFTE4LIQ2(amount),
// the formula variant that builds the month's base for the current employee first.
//
// The bracket table is read as a user table: when it is missing the tax is 0 and, during a
// posting, the operator is told once. Without a tax unit value there is nothing to convert
// the base with: the tax is 0 instead of a division by zero.
#include <algorithm>
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/history.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/usertable.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "app/payroll/withholding.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr double kExemptShare = 0.25;
constexpr double kExemptLimitUnits = 240;

struct Bracket {
    double basic = 0, rate = 0, value = 0;
};

double roundToThousands(double n) { return roundTo(n, -3); }

// The bracket of a base in tax units; all zero when the table is missing or the base lies
// below the first bracket. The key is the table's first field, or BASICO when the variable
// CAMPOCLA exists.
Bracket bracketOf(double units) {
    UserTable u("RETFT");
    if (!u.isOpen()) return {};
    Value named = rt::runtime().memvars.exists("CAMPOCLA") ? Value::string("BASICO") : Value();
    if (!u.findBracket(u.keyField(named), Value::number(units, 2))) return {};
    for (const char* f : {"BASICO", "PORCENTAJE", "VALOR"}) u.requireField(f);
    const Table& t = u.table();
    return {t.number("BASICO"), t.number("PORCENTAJE"), t.number("VALOR")};
}

// The tax of a base by the table; `used` receives the bracket.
double tableTax(double base, Bracket& used) {
    used = {};
    double unit = numberVar("VALOR_UVT");
    if (unit <= 0) return 0;
    double units = roundTo(base / unit, 2);
    used = bracketOf(units);
    if (used.basic == 0 && used.rate == 0 && used.value == 0) return 0;
    return roundToThousands(((units - used.basic) * used.rate + used.value) * unit);
}

Value fnRetFte4Liq1(rt::Frame& f) { return Value::number(tableWithholding(f.arg(1).asDouble()), 2); }

double monthHistory(const char* code, int month) {
    return sumHistoryFromMonth(code, month);
}

// RETFTE4LIQ2(amount): the employee's month (amount + salary HB0, net of the integral share
// + H01 + H02 + MONTO) less the pension and solidarity shares, the exempt quarter (at most
// 240 tax units) and DED4RTFTE; its tax by the table, or the employee's fixed percentage.
Value fnRetFte4Liq2(rt::Frame& f) {
    Table employee = Table::byAlias("NMCTATRA");
    if (!employee.isOpen()) return Value::integer(0);
    evaluateConceptAlone("A00", Evaluator::Single);
    int month = ymdOf(payDate()).m;
    double salary = monthHistory("HB0", month);
    if (rt::upperName(employee.text("SALINTG")) == "S") salary = roundTo(salary * (1 - employee.number("FACTPRST") / 100), 0);
    double accrued = f.arg(1).asDouble() + salary + monthHistory("H01", month) + monthHistory("H02", month) +
                     employee.number("MONTO");
    double notIncome = roundTo(accrued * numberVar("APTRPNS"), 0);
    if (employee.number("SUELDO") > 4 * numberVar("S_MINIMO")) notIncome += roundTo(accrued * numberVar("APTRFDO"), 0);
    double subtotal1 = accrued - notIncome;
    double subtotal2 = subtotal1 - std::min(subtotal1 * kExemptShare, kExemptLimitUnits * numberVar("VALOR_UVT"));
    double base = subtotal2 - employee.number("DED4RTFTE");
    auto amount = [](double d) { return Value::number(d, 2); };
    setPublic("TOTDVGDO", amount(accrued));
    setPublic("NORENTA", amount(notIncome));
    setPublic("SUBTOT1", amount(subtotal1));
    setPublic("SUBTOT2", amount(subtotal2));
    setPublic("BASERETFTE", amount(base));
    Bracket used;
    double tax = rt::upperName(employee.text("TIPORETFT")) == "2"
                     ? roundToThousands(base * employee.number("FFIJRETFT") / 100)
                     : tableTax(base, used);
    setPublic("ARETFTE", Value::array({amount(used.basic), amount(used.rate), amount(used.value)}));
    return amount(tax);
}

}  // namespace

double tableWithholding(double base) {
    Bracket b;
    return tableTax(base, b);
}

void registerWithholdingFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"RETFTE4LIQ1", fnRetFte4Liq1}, {"RETFTE4LIQ2", fnRetFte4Liq2}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

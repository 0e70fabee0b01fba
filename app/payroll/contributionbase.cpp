// PROMEDIBCLIQUID3333(employee): the employee's monthly contribution base averaged over the
// months before the current period: the last month for a fixed salary, the last twelve (from
// the hire date at the earliest) for a variable one.
//
// A month before the company's first period counts the base brought from before
// (BASEPREST + INGEXTIBC + INGOTRIBC); a later month counts its overtime and income
// (H00 + H01 + H02) scaled to 30 days by the days it worked (H11 - HM0). A month without
// worked days has no such figure: it is left out of the average instead of counting as 0,
// and with no month left the average is 0 without a division.
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/history.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/rowkeeper.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr int kByCode = 1;   // NMCTATRA: CODTRA

double historyOf(std::initializer_list<const char*> codes, int64_t from, int64_t to) {
    double sum = 0;
    for (const char* code : codes) sum += sumHistoryField(code, "IMPORTE", from, to);
    return sum;
}

double conceptValue(const char* code) {
    return evaluateConceptAlone(code, Evaluator::Single).value;
}

double baseBroughtForward(const Table& employee) {
    return employee.number("BASEPREST") + employee.number("INGEXTIBC") + employee.number("INGOTRIBC");
}

// The average over the months of [from, to] (whole months from `from`'s); 0 when no month
// has a figure.
double monthlyAverage(const Table& employee, int64_t from, int64_t to) {
    int64_t companyStart = dateVar(pub::G_FECHA_INI.name());
    double total = 0;
    int months = 0;
    for (int64_t first = firstOfMonth(from); from > 0 && first <= to; first = lastOfMonth(first) + 1) {
        int64_t last = lastOfMonth(first);
        if (companyStart > 0 && last < companyStart) {
            total += baseBroughtForward(employee);
            ++months;
            continue;
        }
        double worked = historyOf({"H11"}, first, last) - historyOf({"HM0"}, first, last);
        if (worked <= 0) continue;
        total += historyOf({"H00", "H01", "H02"}, first, last) / worked * 30;
        ++months;
    }
    return months > 0 ? roundTo(total / months, 0) : 0;
}

Value fnAveragedBase(rt::Frame& f) {
    Table employee = Table::byAlias("NMCTATRA");
    std::string code = rt::upperName(f.arg(1).str());
    if (!employee.isOpen() || code.empty()) return Value::integer(0);
    AreaKeeper keepArea;
    RowKeeper keepRow(employee);
    employee.order(kByCode);
    if (!employee.seek(Value::string(code)) || rt::upperName(employee.text("CODTRA")) != code) return Value::integer(0);
    conceptValue("A00");

    int64_t periodStart = dateVar("DFECINIPER");
    if (periodStart <= 0) periodStart = payDate();
    if (periodStart <= 0) return Value::integer(0);
    int64_t to = firstOfMonth(periodStart) - 1;
    int64_t from = firstOfMonth(to);
    if (rt::upperName(employee.text("TIPOSLDO")) == "V") {
        from = firstOfMonth(twelveMonthsBefore(to));
        int64_t hired = employee.date("FECHA_ING");
        if (hired > from) from = hired;
    }
    double average = monthlyAverage(employee, from, to);
    if (average != 0) return Value::number(average, 2);
    if (double brought = baseBroughtForward(employee); brought != 0) return Value::number(brought, 2);
    int64_t pay = payDate();
    double current = historyOf({"H00", "H01", "H02"}, firstOfMonth(pay), lastOfMonth(pay)) + employee.number("SUELDO") +
                     conceptValue("H01") + conceptValue("H02");
    return Value::number(current, 2);
}

}  // namespace

void registerContributionBaseFunctions() {
    rt::runtime().symbols.defineApplication("PROMEDIBCLIQUID3333", fnAveragedBase);
}

}  // namespace app::payroll

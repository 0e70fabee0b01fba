// Balance functions: ACTUAL (an employee's balance field), ACTUALPRM (loan rows) and
// AGREGAR_TA (rows of an output table). Every write made while posting goes through the
// balance journal, which the reversal replays.
#include <cmath>
#include <string>

#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/journal.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/remembered.h"
#include "app/shell/tableaccess.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/files.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// ACTUAL(instalment, balance): both texts evaluated on NMCTATRA; `balance` names the field.
Value fnActual(rt::Frame& f) {
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen()) return Value::number(0, 2);
    std::string field = rt::upperName(f.arg(2).str());
    double instalment = 0, balance = 0;
    withArea(employees, [&] {
        instalment = rt::evalText(f.arg(1).str()).asDouble();
        balance = rt::evalText(field).asDouble();
        return 0;
    });
    double result = instalment, updated;
    if (pub::REV_ACTUAL.logical()) {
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
    if (pub::G_ACTSAL.logical() && employees.hasField(field) &&
        !writeBalance(employees, "NMCTATRA.DBF", field, Value::number(updated, 2)))
        pub::ERROR_RAISED.set(Value::integer(1));
    return Value::number(result, 2);
}

// The loan table under PRESTAMO, opened when no area holds it (it stays open).
Table loans() {
    static const RememberedArea loanArea("PRESTAMO");
    Table t = loanArea.get();
    if (t.isOpen()) return t;
    AreaKeeper keep;
    std::string file = pub::NMPRESTM.text(), index = pub::NMPRESTX.text();
    if (file.empty() || !openTable("PRESTAMO", file, "S", index.empty() ? std::vector<std::string>{} : std::vector<std::string>{index}))
        return Table();
    return loanArea.get();
}

// The loan rows' fields, found once per open table: ACTUALPRM runs for every employee.
const RememberedField kLoanEmployee("CODTRA"), kLoanCutDate("FECHCORTE"), kLoanLastDue("FE_ULT_CTA"),
    kLoanInstalment("VLR_CUOTA"), kLoanBalance("SALDO_PRM");

double numberIn(const RememberedField& field, const Table& t) {
    Value v = field.of(t);
    return v.isNumber() ? v.asDouble() : 0.0;
}

// ACTUALPRM(): the employee's loan instalments due in the period, deducted from (or, in a
// reversal, given back to) the loan rows.
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnActualPrm(rt::Frame&) {
    static const RememberedArea employeesArea("NMCTATRA");
    static const RememberedField employeeCode("CODTRA");
    constexpr int kByEmployee = 1;
    Table employees = employeesArea.get();
    Table t = loans();
    if (!employees.isOpen() || !t.isOpen()) return Value::number(0, 2);
    const std::string employee(employeeCode.textBytes(employees));
    int64_t pay = payDate();
    bool reversing = pub::REV_ACTUAL.logical();
    // Whether balances are written: read once per call, through a handle (every employee comes here).
    static const PublicVar writesBalances("G_ACTSAL");
    const bool writing = writesBalances.get().asLogical();
    bool secondHalf = ymdOf(pay).d > 15;
    double fromHistory = 0;
    if (reversing) {
        Table history = Table::byAlias("NMHISTRA");
        if (history.isOpen()) fromHistory = std::fabs(history.number("IMPORTE"));
    }
    double result = 0;
    AreaKeeper keep;
    int64_t rec = t.recNo();
    // Setting the order drops the index position: set only when it is another.
    if (t.currentOrder() != kByEmployee) t.order(kByEmployee);
    t.seek(Value::string(employee), true);
    for (; !t.eof() && kLoanEmployee.textBytes(t) == employee; t.skip()) {
        if (kLoanCutDate.julianOf(t) > pay || kLoanLastDue.julianOf(t) < pay) continue;
        std::string freq = rt::upperName(t.text("FREQ_CUOTA"));
        if (!(freq == "Q" || (freq == "M" && secondHalf))) continue;
        double instalment = numberIn(kLoanInstalment, t), balance = numberIn(kLoanBalance, t);
        if (!reversing) {
            if (balance == 0) continue;
            double due = std::min(instalment, balance);
            result += due;
            if (due != 0 && writing) {
                int64_t at = t.recNo();
                if (!writeBalance(t, "NMPRESTM.DBF", "SALDO_PRM", Value::number(balance - due, 2)) ||
                    (t.goTo(at), !writeBalance(t, "NMPRESTM.DBF", "FE_ULT_DES", Value::date(pay))))
                    pub::ERROR_RAISED.set(Value::integer(1));
                t.goTo(at);
            }
        } else {
            double back = fromHistory == 0 ? 0
                        : balance == 0 ? (t.number("VL_ULT_CTA") != 0 ? t.number("VL_ULT_CTA") : instalment)
                        : fromHistory > instalment ? instalment : fromHistory;
            result = back;
            if (back != 0 && writing && balance < t.number("MONTO")) writeBalance(t, "NMPRESTM.DBF", "SALDO_PRM", Value::number(balance + back, 2));
        }
    }
    t.goTo(rec);
    return Value::number(result, 2);
}

// AGREGAR_TA(table, name1, value1, ..., name6, value6) -> 0: a row of the output table
// NMT<table>.TAB, while posting; the reversal deletes it again.
Value fnAgregarTa(rt::Frame& f) {
    if (!pub::G_ACTSAL.logical()) return Value::integer(0);
    std::string name = rt::upperName(f.arg(1).str());
    std::string file = pub::G_CAMINO.text() + "NMT" + name + ".TAB";
    std::string alias = "NMT" + name;
    if (name.empty() || !rt::lib::fileExists(file)) return Value::integer(0);
    AreaKeeper keep;
    if (!openTable(alias, file, "S", {})) return Value::integer(0);
    Table out = Table::byAlias(alias);
    if (addRecord(0)) {
        for (int i = 2; i + 1 <= f.count() && i <= 12; i += 2)
            if (f.arg(i).isString()) out.put(rt::upperName(f.arg(i).str()), f.arg(i + 1));
        out.commit();
        journalAppendedRow(out, "NMT" + name + ".TAB");
        out.unlock();
    }
    closeOpenedTable(alias);
    return Value::integer(0);
}

}  // namespace

void registerBalanceFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACTUAL", fnActual}, {"ACTUALPRM", fnActualPrm}, {"AGREGAR_TA", fnAgregarTa},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

// The loan screen: an employee's loans of a cut date, kept in NMPRESTM (PRESTAMO) for the
// posting to deduct instalment by instalment. Rows are compared by value (employee, cut
// date), never through a filter text, and a deletion removes the chosen row only.
#include "app/novelties/loansform.h"

#include <cmath>

#include "app/novelties/currentperiod.h"
#include "app/novelties/loanschedule.h"
#include "app/novelties/novelties.h"
#include "app/novelties/noveltystore.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/globals.h"
#include "app/payroll/payvars.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screenrun.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::novelties {

namespace {

using rt::Value;
using payroll::dateVar;

constexpr const char* kLoansAlias = "PRESTAMO";

// Looked up by alias at each use, so nothing here holds a table across a close; callers test
// isOpen before they read.
Table loansTable() { return Table::byAlias(kLoansAlias); }

// Upper-cased so that a code stored in lower case still matches the employee's code in refresh.
std::string loanCode(const Table& t) { return rt::upperName(t.text("CODTRA")); }

void refuseHeldLoan() {
    msgStop(rt::uiText<u8"Préstamo no grabado: el registro está en uso en otra terminal. Intente más tarde.">,
            kAttention);
}

// A loan with payments is kept as it is: `verb` "eliminados" or "modificados".
void refusePaid(const char* verb) {
    // The semicolons inside the text separate the lines of the message.
    alert(rt::uiText<u8"Préstamos que ya han tenido abonos o cancelaciones no pueden ser "> + std::string(verb) +
              rt::uiText<u8".;Si desea eliminarlo, por favor reverse la nómina hasta el período en que se;efectuó el préstamo.">,
          {kAccept}, kAttention);
}

bool hasPayments(const LoanLine& l) { return std::llround(l.balance * 100) != std::llround(l.amount * 100); }

// Only a leading M, in either case, means monthly; an empty or different text falls back to
// fortnightly, so a LoanLine read from a row carries just 'M' or 'Q'.
char frequencyOf(const std::string& text) { return !text.empty() && (text[0] == 'M' || text[0] == 'm') ? 'M' : 'Q'; }

// The record number goes along with the values, so a change or deletion can later find this very
// row even when the employee has several loans on the same cut date.
LoanLine loanLineOf(const Table& t) {
    return {t.recNo(),
            t.date("FECH_PRM"),
            t.number("MONTO"),
            t.number("VLR_CUOTA"),
            static_cast<int>(t.number("NUM_CUOTAS")),
            frequencyOf(t.text("FREQ_CUOTA")),
            t.number("SALDO_PRM")};
}

// "Dlg_Prestam2" for a new loan ('I') or a change of `from` ('M'): true when written.
bool editLoan(char action, const std::string& employee, const LoanLine& from, LoansScreen& screen) {
    // Tested before the dialog opens, on the values the caller read, to spare the operator typing
    // in vain; writeLoan tests again on the locked row.
    if (action == 'M' && hasPayments(from)) {
        refusePaid("modificados");
        return false;
    }
    LoanForm form;
    form.periodStart = dateVar("XDESDE");
    form.periodEnd = dateVar("XHASTA");
    // A new loan starts on the first day of the period, a date the check in save accepts as it
    // stands.
    form.date = form.periodStart;
    if (action == 'M') {
        form.date = from.date;
        form.amount = from.amount;
        form.instalment = from.instalment;
        form.frequency = from.frequency;
    }
    // The count is worked out again from the amounts instead of being taken from the row; for a
    // new loan both amounts are 0 and so is the count.
    loanAmountsTyped(form);
    // The callback captures the parameters by reference, so it must run only while this call
    // lasts, that is, within screen.edit. Returning false leaves the form open.
    form.save = [&](const LoanForm& f) {
        // Both ends of the period are accepted. The check lives here and not in writeLoan, so a
        // loan written through ACTUA_PRESTAM does not pass it.
        if (f.date < f.periodStart || f.date > f.periodEnd) {
            msgStop(rt::uiText<u8"La fecha del préstamo debe estar dentro del período en curso.">, kAttention);
            return false;
        }
        // Starting from the original line keeps its record number, which writeLoan needs to lock
        // the row of a change. The count and balance also carried over are not used there.
        LoanLine l = from;
        l.date = f.date;
        l.amount = f.amount;
        l.instalment = f.instalment;
        l.frequency = f.frequency;
        return writeLoan(action, employee, l);
    };
    return screen.edit(form);
}

// The row `record` deleted after the question; false on no, for a loan with payments, or when
// it is held elsewhere.
bool deleteLoan(const LoanLine& l) {
    if (hasPayments(l)) {
        refusePaid("eliminados");
        return false;
    }
    // The row is addressed by its record number, not by the table's current position;
    // refuseHeldLoan is handed over as the message for a row in use.
    return deleteRowAsked(loansTable(), l.record, "Seguro desea eliminar Registro ?", kAttention, refuseHeldLoan);
}

// --- callable by name ---

// ACT_PRESTM(action [, employee]): "I" for the employee (default XCODTRA), "M" and "B" on
// PRESTAMO's current row.
Value fnActPrestm(rt::Frame& f) {
    char action = actionLetter(f.arg(1));
    // An employee argument that is not text falls back to XCODTRA.
    std::string employee = rt::upperName(f.arg(2).isString() ? f.arg(2).str() : pub::XCODTRA.text());
    Table t = loansTable();
    if (!t.isOpen() || employee.empty()) return Value::logical(false);
    if (!currentPeriodOnly()) return Value::logical(false);
    // The row matters only to "M" and "B"; "I" works with the table at its end as well.
    bool onRow = !t.eof() && !t.deleted();
    // Deletion comes before the screen is looked up because it needs no loan form, so it also
    // works where no LoansScreen is present.
    if (action == 'B') return Value::logical(onRow && deleteLoan(loanLineOf(t)));
    LoansScreen* screen = ui::screen<LoansScreen>();
    if (!screen || (action == 'M' && !onRow) || (action != 'I' && action != 'M')) return Value::logical(false);
    // A change takes the employee from the row itself, whatever the second argument said; a new
    // loan takes the resolved employee and an empty line.
    return Value::logical(editLoan(action, onRow && action == 'M' ? loanCode(t) : employee,
                                   action == 'M' ? loanLineOf(t) : LoanLine{}, *screen));
}

// INGRESA_PRESTAMO(action): the loan dialog for XCODTRA ("I") or PRESTAMO's row ("M").
Value fnIngresaPrestamo(rt::Frame& f) {
    // Without an argument the action is "I", and further down every letter but "M" also leads to a
    // new loan.
    char action = f.has(1) ? actionLetter(f.arg(1)) : 'I';
    LoansScreen* screen = ui::screen<LoansScreen>();
    Table t = loansTable();
    if (!screen || !t.isOpen()) return Value::logical(false);
    if (action == 'M') return Value::logical(!t.eof() && editLoan('M', loanCode(t), loanLineOf(t), *screen));
    return Value::logical(editLoan('I', rt::upperName(pub::XCODTRA.text()), {}, *screen));
}

// ACTUA_PRESTAM(action, employee, date, amount, instalment, number, frequency, balance, cut
// date): "M" on PRESTAMO's current row.
Value fnActuaPrestam(rt::Frame& f) {
    Table t = loansTable();
    if (!t.isOpen()) return Value::logical(false);
    char action = actionLetter(f.arg(1));
    // For "M" the current row supplies the record number that writeLoan locks; the assignments
    // below then replace the date, amounts and frequency.
    LoanLine l = action == 'M' && !t.eof() ? loanLineOf(t) : LoanLine{};
    l.date = payroll::dateOf(f.arg(3));
    // An argument that is not a number becomes 0, which gives a count of 0 and makes writeLoan
    // refuse the loan.
    l.amount = f.arg(4).isNumber() ? f.arg(4).asDouble() : 0;
    l.instalment = f.arg(5).isNumber() ? f.arg(5).asDouble() : 0;
    l.frequency = frequencyOf(f.arg(7).isString() ? f.arg(7).str() : std::string("Q"));
    // Arguments 6, 8 and 9 are not read: writeLoan derives the number of instalments and the
    // balance, and the cut date is the payroll date for a new loan or stays as stored for a
    // change.
    return Value::logical(writeLoan(action, f.arg(2).isString() ? f.arg(2).str() : std::string(), l));
}

// The loan table and its index each fall back to a file in the company's folder when their public
// variable is empty; the other two tables have no such fallback.
std::vector<ScreenTable> loanScreenTables() {
    std::string company = pub::G_CAMINO.text();
    std::string loans = pub::NMPRESTM.text();
    std::string loansIndex = pub::NMPRESTX.text();
    return {{"NMFECNOM", pub::NMFECNOM.text(), {pub::NMFENOX1.text()}},
            {"NMCTATRA", pub::NMCTATRA.text(), {pub::NMCTTRX1.text()}},
            {kLoansAlias, loans.empty() ? company + "NMPRESTM.DBF" : loans,
             {loansIndex.empty() ? company + "NMPRESTX.CDX" : loansIndex}}};
}

}  // namespace

const char* frequencyWord(char frequency) { return frequency == 'M' ? "Mensual" : "Quincenal"; }

// An instalment above the amount must be caught here, because instalmentCount would round it up to
// one: 50.00 at 100.00 counts as 1 there but shows 0 on the form.
void loanAmountsTyped(LoanForm& f) {
    f.count = f.instalment > f.amount ? 0 : instalmentCount(f.amount, f.instalment);
}

bool writeLoan(char action, const std::string& employee, const LoanLine& l) {
    Table t = loansTable();
    if (!t.isOpen() || (action != 'I' && action != 'M')) return false;
    // The same rule as loanAmountsTyped, applied again because callers by name come here without a
    // form. It runs before the append or lock, so a refused loan leaves no blank row and no held
    // one.
    int count = l.instalment > l.amount ? 0 : instalmentCount(l.amount, l.instalment);
    if (count == 0) {
        msgStop(rt::uiText<u8"Préstamo no grabado: el número de cuotas es 0.\nLa cuota debe ser mayor que 0 y no mayor que el monto.">,
                kAttention);
        return false;
    }
    if (action == 'I') {
        if (!t.append()) {
            refuseHeldLoan();
            return false;
        }
        t.put("CODTRA", Value::string(rt::upperName(employee)));
        // Written for new loans only. Together with the employee's code it is what refresh
        // matches, so a change leaves the loan in the list where it was.
        t.put("FECHCORTE", Value::date(payroll::payDate()));
    } else {
        if (!lockRowWithinBound(t, l.record)) {
            refuseHeldLoan();
            return false;
        }
        // Payments posted since the list was read keep the loan as it is.
        if (hasPayments(loanLineOf(t))) {
            // The lock is released before the message, so the row is not held while the operator
            // reads it.
            t.unlock();
            refusePaid("modificados");
            return false;
        }
    }
    t.put("FECH_PRM", Value::date(l.date));
    t.put("MONTO", Value::number(l.amount, 2));
    t.put("VLR_CUOTA", Value::number(l.instalment, 2));
    t.put("NUM_CUOTAS", Value::integer(count));
    t.put("FREQ_CUOTA", Value::string(std::string(1, l.frequency)));
    // Resetting the balance to the amount is correct only because a loan with payments was turned
    // away above; it also keeps hasPayments false for this row.
    t.put("SALDO_PRM", Value::number(l.amount, 2));
    // 1000.00 at 300.00 stores 4 instalments and a last value of 100.00; 1000.00 at 250.00 also
    // stores 4, with a last value of 0 because the last one is a regular one.
    t.put("VL_ULT_CTA", Value::number(lastInstalmentValue(l.amount, l.instalment), 2));
    t.put("FE_ULT_CTA", Value::date(lastInstalmentDate(l.frequency, count, l.date, payroll::payType())));
    // The row is committed while still locked, so another terminal cannot take it between the
    // writing and the release.
    t.commit();
    t.unlock();
    Table::commitAll();
    return true;
}

// --- the screen's entry ---

bool LoansEntry::open() {
    setTablePaths();
    if (!payroll::openEmployeeEntryTables(loanScreenTables())) return false;
    takeFirstEmployee();
    loansTable().order(0);
    takeCurrentPeriod();
    // Comes last because the list depends on both the employee and the cut date set just above.
    refresh();
    return true;
}

void LoansEntry::close() {
    lines_.clear();
    Table::closeAll();
}

// The list is emptied first, so a closed table or a missing employee shows no loans instead of the
// previous employee's.
void LoansEntry::refresh() {
    lines_.clear();
    Table t = loansTable();
    if (!t.isOpen() || employee().empty()) return;
    int64_t cut = cutDate();
    // Goes through the whole table and compares each row by value; rows marked deleted are passed
    // over.
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && loanCode(t) == employee() && t.date("FECHCORTE") == cut) lines_.push_back(loanLineOf(t));
}

bool LoansEntry::add(LoansScreen& screen) {
    return inCurrentPeriod([&] { return !employee().empty() && editLoan('I', employee(), {}, screen); });
}

// The line number is checked before lines_ is indexed, so a number past the end returns false
// without opening the form.
bool LoansEntry::change(size_t line, LoansScreen& screen) {
    return inCurrentPeriod([&] { return line < lines_.size() && editLoan('M', employee(), lines_[line], screen); });
}

bool LoansEntry::remove(size_t line) {
    return inCurrentPeriod([&] { return line < lines_.size() && deleteLoan(lines_[line]); });
}

void runLoans() { runScreenOver<LoansScreen, LoansEntry, LoansEntryForm>(); }

void registerLoanFunctions() {
    registerLoanScheduleFunctions();
    static constexpr rt::NamedFunction kFunctions[] = {{"PRESTAMOS", screenAction<runLoans>},
                                                       {"ACT_PRESTM", fnActPrestm},
                                                       {"INGRESA_PRESTAMO", fnIngresaPrestamo},
                                                       {"ACTUA_PRESTAM", fnActuaPrestam}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

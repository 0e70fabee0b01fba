// The current period and the cut dates of the novelty and loan screens.
#include "app/novelties/currentperiod.h"

#include "app/novelties/codepick.h"
#include "app/novelties/noveltystore.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/periodpick.h"
#include "app/shell/boundedlock.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/trim.h"

namespace app::novelties {

using rt::Value;

// Keeps the period, cut date and employee that the novelty screens work on, and deletes their
// rows. The dates pass through public variables: XDESDE and XHASTA bound the current period, while
// DFECHNOV holds the cut date on show as text and starts at XHASTA, so takeCurrentPeriod has to
// run before a list is tested for being on the current period. A typed or picked employee or cut
// date ends in refresh(), which makes the list again. Deletions go from the question through the
// bounded lock to the removal.
void takeCurrentPeriod() {
    setPublic("XDESDE", Value::date(0));
    setPublic("XHASTA", Value::date(0));
    Table::byAlias("NMFECNOM").select();
    payroll::takeNextPeriod();
    payroll::putCurrentPeriod();
    setPublic("DFECHNOV", Value::string(payDateText(payroll::dateVar("XHASTA"))));
}

int64_t pickPostedCutDate() {
    Table dates = Table::byAlias("NMFECNOM");
    if (!dates.isOpen()) return payroll::dateVar("DFECHNOV");
    std::optional<payroll::PickedPeriod> picked = payroll::pickPeriodEnd(dates, Value::date(0), "Fecha Corte");
    // Leaving the pick without a choice also moves DFECHNOV, to the pay date; the earlier cut date
    // is not kept.
    int64_t cut = picked ? picked->end : payroll::payDate();
    setPublic("DFECHNOV", Value::string(payDateText(cut)));
    return cut;
}

void EmployeeOnList::takeEmployee() {
    Table t = Table::byAlias("NMCTATRA");
    employee_ = rt::upperName(t.text("CODTRA"));
    name_ = payroll::employeeFullName(t);
    id_ = rt::lib::trimmed(t.text("CEDULA"));
    setPublic("XCODTRA", Value::string(employee_));
}

// Does not call refresh(), unlike typeEmployee; an empty table leaves the three fields as they
// were.
void EmployeeOnList::takeFirstEmployee() {
    Table employees = Table::byAlias("NMCTATRA");
    employees.order(1);
    employees.goTop();
    if (!employees.eof()) takeEmployee();
}

void EmployeeOnList::typeEmployee(const std::string& code) {
    std::string taken = typedOrPickedCode("NMCTATRA", "CODTRA", 12, "SHOWCOD1", code, employee_);
    // The table may be left on another row when the current code is no longer on file, so its code
    // is compared before the name and id are read from it.
    if (!taken.empty() && rt::upperName(Table::byAlias("NMCTATRA").text("CODTRA")) == rt::upperName(taken)) takeEmployee();
    refresh();
}

void EmployeeOnList::pickEmployee() { typeEmployee(""); }

int64_t EmployeeOnCutDate::cutDate() const { return payroll::dateVar("DFECHNOV"); }

// Two empty dates would compare equal, hence the test above 0.
bool EmployeeOnCutDate::showsCurrentPeriod() const { return cutDate() > 0 && cutDate() == payroll::dateVar("XHASTA"); }

void EmployeeOnCutDate::pickCutDate() {
    pickPostedCutDate();
    refresh();
}

bool EmployeeOnCutDate::refuseOtherPeriod() { return currentPeriodOnly(); }

bool lockRowWithinBound(const Table& t, int64_t record) {
    if (!t.isOpen()) return false;
    t.goTo(record);
    // The row is tested before the lock, so one that is gone costs no wait. On true the lock stays
    // held and the caller must release it.
    return !t.eof() && !t.deleted() && lockWithinBound([&] { return t.lock(); });
}

bool deleteRowWithinBound(const Table& t, int64_t record) {
    if (!lockRowWithinBound(t, record)) return false;
    t.remove();
    // Written before the unlock, so the next station to lock the row finds it deleted.
    t.commit();
    t.unlock();
    return true;
}

bool deleteRowAsked(const Table& t, int64_t record, std::string_view question, std::string_view title,
                    void (*refuseHeld)()) {
    if (alert(question, {kNo, kYes}, title) != 2) return false;
    if (deleteRowWithinBound(t, record)) return true;
    refuseHeld();
    return false;
}

char actionLetter(const Value& v) {
    // A nil or numeric argument becomes empty text and so ' '; "borrar" gives 'B'.
    std::string a = v.isString() ? rt::upperName(v.str()) : std::string();
    return a.empty() ? ' ' : a[0];
}

}  // namespace app::novelties

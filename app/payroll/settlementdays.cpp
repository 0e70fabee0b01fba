// Day counts of a terminated employee's settlement, callable by name: salary, transport,
// severance, bonus and vacation days from the termination date DFECHRET and the current
// employee's hire date.
//
// Terms: the employee was hired "within the termination period" when the hire date lies
// after the start of DFECHRET's period and not after its end; counts "to the end" stop at
// DFECHRET (today when it is empty); the "February rule" applies to a hire date in February
// after the 15th, whose month is counted in real days.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periods.h"
#include "app/payroll/sources.h"
#include "app/shell/globals.h"
#include "app/shell/reporthooks.h"
#include "runtime/lib/datetext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Frame;
using rt::Value;

constexpr double kMaxBonusDays = 180;
constexpr double kMaxTransportDays = 30;

struct Termination {
    char type = 'Q';
    int64_t ret = 0;     // DFECHRET
    int64_t hire = 0;    // FECHA_ING
    int64_t end = 0;     // DFECHRET, or today
    int64_t periodStart = 0, periodEnd = 0;

    static Termination current() {
        Termination t;
        t.type = payType();
        t.ret = dateVar("DFECHRET");
        t.hire = dateOf(employeeRecord().field("FECHA_ING"));
        t.end = t.ret > 0 ? t.ret : rt::lib::localNow().julian;
        t.periodStart = periodStartOf(t.type, t.ret);
        t.periodEnd = periodEndOf(t.type, t.ret);
        return t;
    }
    bool inPeriod(int64_t d) const { return periodStart > 0 && periodStart < d && d <= periodEnd; }
    bool hiredWithin() const { return inPeriod(hire); }
    bool hiredBefore() const { return hire > 0 && hire < periodStart; }
    bool februaryRule() const {
        Ymd h = ymdOf(hire);
        return h.m == 2 && h.d > 15;
    }
    bool hiredInTerminationYear() const { return hire > 0 && ymdOf(hire).y == ymdOf(ret).y; }
    double daysFromHire() const { return static_cast<double>(ret - hire + 1); }
    // Real days to the end of the hire month, then commercial days to the end.
    double realHireMonthThenCommercial() const {
        int64_t monthEnd = lastOfMonth(hire);
        return static_cast<double>(monthEnd - hire + 1) + commercialDays(monthEnd + 1, end);
    }
    // The February rule's count, or `otherwise` when the hire was neither within nor before
    // the termination period.
    double februaryCount(double otherwise) const {
        if (hiredWithin()) return daysFromHire();
        if (hiredBefore()) return realHireMonthThenCommercial();
        return otherwise;
    }
};

// A one-letter code field or variable, trimmed and in upper case.
std::string codeOf(const Value& v) { return v.isString() ? rt::upperName(v.str()) : std::string(); }

Value count(double days) {
    if (days == std::floor(days)) return Value::integer(static_cast<int64_t>(days));
    return Value::number(days, 2);
}

bool fullPeriodTermination(int64_t ret) {
    Ymd r = ymdOf(ret);
    return (r.m == 2 && r.d >= 28) || r.d >= 30;
}

// DIASSUELDOPER() -> salary days of the termination period. A hire within the period is
// paid from the hire date, never more than a whole period.
Value fnDiasSueldoPer(Frame&) {
    Termination t = Termination::current();
    double days;
    if (fullPeriodTermination(t.ret)) {
        days = t.type == 'Q' ? 15 : 30;
    } else {
        int64_t from = dateVar("XDESDE");
        if (from <= 0) from = t.periodStart;
        days = static_cast<double>(t.ret - from + 1);
    }
    int64_t periodStart = dateVar("DFECINIPER");
    if (periodStart > 0 && t.hire > periodStart)
        days = std::min(t.daysFromHire(), static_cast<double>(nominalDays(t.type)));
    return count(std::max(days, 0.0));
}

double daysElapsed(const Termination& t) {
    if (t.hiredWithin()) return t.daysFromHire();
    if (t.februaryRule() && t.hiredBefore()) return t.realHireMonthThenCommercial();
    int64_t ownStart = periodStartOf(t.type, t.hire), ownEnd = periodEndOf(t.type, t.hire);
    if (ownStart > 0 && ownEnd >= t.hire && t.hire > ownStart)
        return static_cast<double>(ownEnd - t.hire + 1) + commercialDays(ownEnd + 1, t.end);
    return commercialDays(t.hire, t.end);
}

// DIASTRANSCURR() -> days from hire to termination.
Value fnDiasTranscurr(Frame&) { return count(daysElapsed(Termination::current())); }

// TOTDIASSUBTR4SLDO() -> days for salary and transport allowance; sets NTRANSPS.
Value fnTotDiasSubTr4Sldo(Frame&) {
    Termination t = Termination::current();
    Ymd h = ymdOf(t.hire), r = ymdOf(t.ret);
    double days;
    if (t.hire > 0 && h.y == r.y && h.m == r.m) {
        days = t.februaryRule() ? t.februaryCount(commercialDays(t.hire, t.end))
               : t.hiredWithin() ? t.daysFromHire()
                                 : commercialDays(t.hire, t.end);
    } else {
        int64_t from = pub::LINGRESOINMES.logical() ? t.hire
                       : pub::LDESCQUINC.logical()  ? t.periodStart
                                                   : firstOfMonth(t.ret);
        days = commercialDays(from, t.ret);
    }
    days = std::max(std::min(days, kMaxTransportDays) - pub::NDIASNTR2.number(), 0.0);

    double allowance = 0;
    EmployeeRecord& employee = employeeRecord();
    bool livesOut = codeOf(employee.field("SITVIVE")) == "N";
    double salary = employee.field("SUELDO").asDouble();
    if (salary < 2 * pub::S_MINIMO.number() && livesOut) {
        double full = pub::SUB_TRANS.number();
        allowance = std::clamp(std::round(full / 30 * days), 0.0, std::max(full, 0.0));
    }
    pub::NTRANSPS.set(count(allowance));
    return count(days);
}

// TOTDIAS4CESAN() -> severance days; also NDIASCES.
Value fnTotDias4Cesan(Frame&) {
    Termination t = Termination::current();
    double days = t.hiredWithin() ? t.daysFromHire() : commercialDays(dateVar("DFECCESINI"), t.end);
    if (t.hiredInTerminationYear() && t.februaryRule()) days = t.februaryCount(days);
    Value result = count(days);
    pub::NDIASCES.set(result);
    return result;
}

// TOTDIAS4PRIMA() -> bonus days; also NDIASPRIMA. For employees hired before the company's
// start the library script "Inf023z2.rpo" supplies the count in NDIASPRIMA.
Value fnTotDias4Prima(Frame&) {
    Termination t = Termination::current();
    int64_t companyStart = dateVar(pub::G_FECHA_INI.name());
    double days;
    if (companyStart > 0 && t.hire > 0 && t.hire < companyStart) {
        days = runScript("Inf023z2.rpo") ? pub::NDIASPRIMA.number() : 0;
    } else if (t.hiredWithin()) {
        days = t.daysFromHire();
    } else {
        int64_t from = dateVar("DINIPRIMA");
        days = from > periodStartOf(t.type, from) ? bonusDays(from, t.end) : commercialDays(from, t.end);
    }
    days = std::min(days, kMaxBonusDays);
    if (t.hiredInTerminationYear() && codeOf(pub::NPERIODO.get()) == "1" && t.februaryRule())
        days = t.februaryCount(days);
    Value result = count(days);
    pub::NDIASPRIMA.set(result);
    return result;
}

// TOTDIAS4VACAC() -> vacation days from the last vacation DFECULTVC; also NDIASTRBVC.
// The February rule counts the hire month when the count starts in it.
Value fnTotDias4Vacac(Frame&) {
    Termination t = Termination::current();
    int64_t last = dateVar("DFECULTVC"), next = dateVar("DFECPRXVC");
    double days;
    if (t.inPeriod(last)) {
        days = static_cast<double>((next > 0 ? next : t.end) - last + 1);
    } else if (last > periodStartOf(t.type, last)) {
        days = commercialDays(last, t.end);
    } else {
        days = commercialDays(last, next);
    }
    if (t.februaryRule() && monthIndex(last) == monthIndex(t.hire)) days = t.februaryCount(days);
    Value result = count(std::max(days, 0.0));
    pub::NDIASTRBVC.set(result);
    return result;
}

// AJUSTAMESM10() -> day adjustment of the hire month when the hire falls in the current period.
Value fnAjustaMesM10(Frame&) {
    char type = payType();
    int64_t hire = dateOf(employeeRecord().field("FECHA_ING"));
    Ymd h = ymdOf(hire);
    bool applies = type == 'M' || (type == 'Q' && h.d > 15);
    if (!applies || hire <= dateVar("DFECINIPER") || hire > dateVar("DFECFINPER")) return Value::integer(0);
    if (h.m == 2) return Value::integer(divisibleLeap(h.y) ? 1 : 2);
    if (realMonthDays(h.y, h.m) == 31) return Value::integer(-1);
    return Value::integer(0);
}

}  // namespace

void registerSettlementDayFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DIASSUELDOPER", fnDiasSueldoPer}, {"DIASTRANSCURR", fnDiasTranscurr},
        {"TOTDIASSUBTR4SLDO", fnTotDiasSubTr4Sldo}, {"TOTDIAS4CESAN", fnTotDias4Cesan},
        {"TOTDIAS4PRIMA", fnTotDias4Prima}, {"TOTDIAS4VACAC", fnTotDias4Vacac}, {"AJUSTAMESM10", fnAjustaMesM10},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

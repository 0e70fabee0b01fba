// Period functions callable by name: cut dates, period bounds, the current and the next
// period, nominal days and the days of the current period for the current employee.
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/globals.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periods.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/sources.h"
#include "app/shell/globals.h"
#include "app/shell/mainframe.h"
#include "app/shell/publics.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

using rt::Frame;
using rt::Value;

Value date(int64_t jd) { return Value::date(jd); }

// FECHCORTE(d) -> the cut date of d's period.
Value fnFechCorte(Frame& f) { return date(cutDate(payType(), dateOf(f.arg(1)))); }

// INIPERFECH(d), FINPERFECH(d) -> the bounds of d's period.
Value fnIniPerFech(Frame& f) { return date(periodStartOf(payType(), dateOf(f.arg(1)))); }
Value fnFinPerFech(Frame& f) { return date(periodEndOf(payType(), dateOf(f.arg(1)))); }

// PUTINIFIN([d]): DFECINIPER, DFECFINPER := the period ending on d (default G_FECHA); for
// open periods only the start moves.
Value fnPutIniFin(Frame& f) {
    putCurrentPeriod(f.has(1) ? std::optional<int64_t>(dateOf(f.arg(1))) : std::nullopt);
    return Value();
}

// PERIODVIRT(): the caller's XDESDE, XHASTA := the period of G_FECHA (open periods: XDESDE only).
Value fnPeriodVirt(Frame&) {
    char type = payType();
    Period p = periodEndingOn(type, payDate());
    pub::XDESDE.setInCaller(date(p.start));
    if (type != 'O') pub::XHASTA.setInCaller(date(p.end));
    return Value();
}

// FULLFECNOM([any]): the caller's XDESDE, XHASTA := the next period to post; with an
// argument the period is also offered after the posted ones.
// The next period put in XDESDE and XHASTA through `put`, then offered when asked.
void takeNextPeriodWith(bool offer, void (*put)(std::string_view, Value)) {
    char type = payType();
    LastPeriodSource& source = lastPeriodSource();
    std::optional<Period> last = source.lastPosted();
    Period next;
    if (!last) {
        next = periodEndingOn(type, payDate());
    } else {
        int64_t lastPostedEnd = dateVar("ULTHASTA");
        next = periodAfter(type, last->end, lastPostedEnd > 0 ? lastPostedEnd : last->end);
    }
    put("XDESDE", date(next.start));
    put("XHASTA", date(next.end));
    if (offer) source.offerNext(next);
}

// FULLFECNOM([cFull]): the caller's XDESDE and XHASTA.
Value fnFullFecNom(Frame& f) {
    takeNextPeriodWith(f.count() >= 1, setCallerVar);
    return Value();
}

// TOTDIASPERIODO() -> nominal days of the company's period.
Value fnTotDiasPeriodo(Frame&) { return Value::integer(nominalDays(payType())); }

// PUTDYSPER() -> days of the current period for the employee current in NMCTATRA.
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnPutDysPer(Frame&) { return Value::integer(currentPeriodDays()); }

// QUINCE() -> whether G_FECHA falls on the 1st to the 15th.
Value fnQuince(Frame&) {
    Ymd t = ymdOf(payDate());
    return Value::logical(t.d >= 1 && t.d <= 15);
}

// SUMAQUINCENAS(d, n) -> from d's period end, n times the next day's period end.
Value fnSumaQuincenas(Frame& f) {
    static const int64_t lastDate = dayOf(9999, 12, 31);
    char type = payType();
    int64_t end = periodEndOf(type, dateOf(f.arg(1)));
    int64_t n = f.arg(2).asInt64();
    for (int64_t i = 0; i < n && end > 0 && end < lastDate; ++i) end = periodEndOf(type, end + 1);
    return date(end);
}


// ACTFECHBAR(): CELTIPNOM := the payroll type's word; the main bar's texts are repainted.
Value fnActFechBar(Frame&) {
    showPayTypeOnBar();
    return Value();
}

// A variable of the current function: its own or a visible one, else a new private of it.
void putHere(std::string_view name, Value v) { rt::runtime().memvars.assign(name, std::move(v)); }

}  // namespace

void putCurrentPeriod(std::optional<int64_t> end) {
    char type = payType();
    Period p = periodEndingOn(type, end ? *end : payDate());
    pub::DFECINIPER.set(date(p.start));
    if (type != 'O') pub::DFECFINPER.set(date(p.end));
}

void takeNextPeriod(bool offer) { takeNextPeriodWith(offer, putHere); }

int currentPeriodDays() {
    Period current{currentPeriodStart(), currentPeriodEnd()};
    int64_t hire = dateOf(employeeRecord().field("FECHA_ING"));
    return periodDaysForHire(payType(), current, payDate(), hire);
}

void showPayTypeOnBar() {
    std::string word = payTypeWord(payType());
    pub::CELTIPNOM.set(Value::string(word));
    repaintToolbar(pub::G_EMPRESA.get(), pub::G_FECHA.get(), Value::string(word));
}

void registerPeriodFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"FECHCORTE", fnFechCorte}, {"INIPERFECH", fnIniPerFech}, {"FINPERFECH", fnFinPerFech},
        {"PUTINIFIN", fnPutIniFin}, {"PERIODVIRT", fnPeriodVirt}, {"FULLFECNOM", fnFullFecNom},
        {"TOTDIASPERIODO", fnTotDiasPeriodo}, {"PUTDYSPER", fnPutDysPer}, {"QUINCE", fnQuince},
        {"SUMAQUINCENAS", fnSumaQuincenas}, {"ACTFECHBAR", fnActFechBar},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

// Day-count functions callable by name: commercial counts, month steps, working days,
// holidays, time differences and the vacation days earned before the first period.
#include <cmath>
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/holidays.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periods.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/sources.h"
#include "app/shell/globals.h"
#include "runtime/lib/datetext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

using rt::Frame;
using rt::Value;

int64_t dateArg(const Frame& f, int i) { return dateOf(f.arg(i)); }

// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnDiasComerc(Frame& f) { return Value::integer(commercialDays(dateArg(f, 1), dateArg(f, 2))); }
Value fnDiasPrima(Frame& f) { return Value::integer(bonusDays(dateArg(f, 1), dateArg(f, 2))); }

// Puts a result in the variable argument i names: by reference, or by its name as text.
void putResult(Frame& f, int i, const Value& v) {
    if (f.isRef(i)) {
        f.setRef(i, v);
    } else if (f.arg(i).isString() && !f.arg(i).str().empty()) {
        setCallerVar(f.arg(i).str(), v);
    }
}

// TIEMPO(d1, d2, y, m, dd) -> 0; y, m, dd := years, months and days as two-digit texts.
Value fnTiempo(Frame& f) {
    Span s = timeBetween(dateArg(f, 1), dateArg(f, 2));
    putResult(f, 3, Value::string(zeroPadded(s.years, 2)));
    putResult(f, 4, Value::string(zeroPadded(s.months, 2)));
    putResult(f, 5, Value::string(zeroPadded(s.days, 2)));
    return Value::integer(0);
}

Value fnNTotTime(Frame& f) { return Value::string(durationWords(f.arg(1).asInt64())); }

Value fnResta12Meses(Frame& f) { return Value::date(twelveMonthsBefore(dateArg(f, 1))); }

// SUMAMESES(d, n [, x, k]); x is not used.
Value fnSumaMeses(Frame& f) {
    return Value::date(addMonths(dateArg(f, 1), f.arg(2).asInt64(), f.arg(4).asInt64()));
}

// CALCWKDY(d, n [, six]); six defaults to LWKSABADO.
Value fnCalcWkDy(Frame& f) {
    bool six = f.arg(3).isLogical() ? f.arg(3).asLogical() : pub::LWKSABADO.logical();
    return Value::integer(workingDaySpan(dateArg(f, 1), f.arg(2).asInt64(), six));
}

Value fnEsDiaF(Frame& f) { return Value::logical(HolidayCalendar::ofCompany().isHoliday(dateArg(f, 1))); }

Value fnNDiasFer(Frame& f) {
    return Value::integer(HolidayCalendar::ofCompany().countBetween(dateArg(f, 1), dateArg(f, 2)));
}

// NDIAFERM(month [, year]) -> holidays of the month (year default G_FECHA's; a two-digit
// year by SET EPOCH).
Value fnNDiaFerM(Frame& f) {
    int64_t year = f.has(2) ? wholeNumberOf(f.arg(2)) : ymdOf(payDate()).y;
    if (year >= 0 && year < 100) {
        int epoch = rt::runtime().settings.epoch;
        year += (epoch / 100) * 100;
        if (year < epoch) year += 100;
    }
    int64_t first = firstOfMonth(year, wholeNumberOf(f.arg(1)));
    if (first == 0) return Value::integer(0);
    return Value::integer(HolidayCalendar::ofCompany().countBetween(first, lastOfMonth(first)));
}

// DIFTIEMPO(d1, t1, d2, t2) -> "shh:mm" from (d1, t1) to (d2, t2); 0 for bad arguments.
Value fnDifTiempo(Frame& f) {
    rt::lib::LocalNow now = rt::lib::localNow();
    const Value& d1 = f.arg(1);
    if (!d1.isDate() || d1.julian() <= 0) return Value::integer(0);
    if (f.has(2) && !f.arg(2).isString()) return Value::integer(0);
    if (f.has(3) && !f.arg(3).isDate()) return Value::integer(0);
    if (f.has(4) && !f.arg(4).isString()) return Value::integer(0);
    int t1 = f.has(2) ? minutesOfText(f.arg(2).str()) : 0;
    int64_t d2 = f.has(3) ? f.arg(3).julian() : now.julian;
    int t2 = f.has(4) ? minutesOfText(f.arg(4).str()) : static_cast<int>(now.msOfDay / 60000);
    return Value::string(timeDifferenceText(d1.julian(), t1, d2, t2));
}

Value fnTDayTrbAnt(Frame&) { return Value::number(vacationDaysBeforeCompany(), 3); }

}  // namespace

double vacationDaysBeforeCompany() {
    char type = payType();
    Period p = periodEndingOn(type, payDate());
    if (p.end <= 0) p.end = payDate();
    int64_t companyStart = dateVar(pub::G_FECHA_INI.name());
    if (companyStart < p.start || companyStart > p.end || p.start <= 0) return 0;
    EmployeeRecord& employee = employeeRecord();
    int64_t hire = dateOf(employee.field("FECHA_ING"));
    int64_t lastDay = p.start - 1;
    if (hire <= 0 || lastDay < hire) return 0;
    int64_t previousVacation = dateOf(employee.field("FVAC_ANT"));
    int64_t from = (lastDay - hire > 365 && previousVacation > 0) ? previousVacation : hire;
    double days = commercialDays(from, lastDay);
    double earned = std::round(days * 15.0 / 360.0 * 1000.0) / 1000.0;
    return earned;
}

void registerDayCountFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DIASCOMERC", fnDiasComerc}, {"DIASPRIMA", fnDiasPrima}, {"TIEMPO", fnTiempo}, {"NTOTTIME", fnNTotTime},
        {"RESTA12MESES", fnResta12Meses}, {"SUMAMESES", fnSumaMeses}, {"CALCWKDY", fnCalcWkDy}, {"ESDIAF", fnEsDiaF},
        {"NDIASFER", fnNDiasFer}, {"NDIAFERM", fnNDiaFerM}, {"DIFTIEMPO", fnDifTiempo}, {"TDAYTRBANT", fnTDayTrbAnt},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

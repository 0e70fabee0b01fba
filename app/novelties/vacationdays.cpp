// CALCUVACAC and CALCFULLPERINVAC.
#include "app/novelties/vacationdays.h"

#include <algorithm>
#include <cmath>

#include "app/novelties/noveltycodes.h"
#include "app/novelties/noveltyrows.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/history.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/table.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::novelties {

namespace {

using rt::Value;
using payroll::commercialDays;

// Computes the service period, earned days, working days and calendar days of a vacation.
// computeVacation reads the current employee's row and the period's public variables, settles the
// previous vacation and the service end, and only then sums the days not worked, because that sum
// needs both dates. vacationDays turns the gathered facts into counts, and computeVacation
// publishes the dates and the earned days. NMCTATRA must be open on the right employee beforehand.
constexpr int kYearDays = 360;
// With a year of 360 days this earns one vacation day for every 24 days of service.
constexpr double kDaysPerYear = 15;

// Halves round away from zero: 14.5 gives 15.
int roundedDays(double d) { return static_cast<int>(std::round(d)); }

// The same day `years` later, the month's last day when that day does not exist.
int64_t yearsLater(int64_t d, int years) {
    Ymd t = ymdOf(d);
    int day = std::min(t.d, realMonthDays(t.y + years, t.m));
    return dayOf(t.y + years, t.m, day);
}

// The employee's D10 variation of the payroll date's cut (NMTRATRA, order 1).
double periodDaysOff(const Table& variations, const std::string& employee) {
    AreaKeeper keep;
    variations.order(1);
    // The key is the code padded to 12 characters, the concept and the date, so the padding must
    // match the index.
    std::string key = padRight(employee, 12) + "D10" + dtosText(payroll::payDate());
    return variations.seek(Value::string(key)) ? variations.number("IMPORTE1") : 0;
}

// The posted period that holds `day`, {0, 0} when none.
std::pair<int64_t, int64_t> postedPeriodHolding(int64_t day) {
    TableForCall held("NMFECNOM", textVar("NMFECNOM"), {}, true);
    if (!held.isOpen()) return {0, 0};
    const Table& t = *held;
    int64_t rec = t.recNo();
    std::pair<int64_t, int64_t> found{0, 0};
    // The scan does not stop at a match, so with overlapping periods the last row read wins.
    for (t.goTop(); !t.eof(); t.skip())
        if (t.date("FECHA_DES") <= day && t.date("FECHA_HAS") >= day) found = {t.date("FECHA_DES"), t.date("FECHA_HAS")};
    // The record is put back only when the table was already open before this call.
    if (!held.openedHere()) t.goTo(rec);
    return found;
}

double h10(int64_t from, int64_t to) { return payroll::sumHistoryField("H10", "IMPORTE", from, to); }

Value fnCalcuVacac(rt::Frame& f) {
    std::optional<VacationDays> v = computeVacation(codeText(f.arg(1)), payroll::dateOf(f.arg(2)));
    f.setRef(3, Value::integer(v ? v->working : 0));
    f.setRef(4, Value::integer(v ? v->calendar : 0));
    return Value::logical(v.has_value());
}

// CALCFULLPERINVAC(start, calendar days) -> whether the vacation covers the current period
// (XDESDE .. XHASTA).
Value fnCalcFullPerInVac(rt::Frame& f) {
    return Value::logical(coversWholePeriod(payroll::dateOf(f.arg(1)), static_cast<int>(f.arg(2).asInt64()),
                                            payroll::dateVar("XDESDE"), payroll::dateVar("XHASTA")));
}

}  // namespace

int64_t previousVacationDate(int64_t hire, int64_t lastVacationField, int64_t start) {
    // Exactly 360 days still counts from the hire date.
    if (commercialDays(hire, start) > kYearDays && lastVacationField > 0) return lastVacationField;
    return hire;
}

int64_t serviceEndDate(int64_t previousVacation, int64_t start) {
    int n = commercialDays(previousVacation, start);
    // 720 days already select two years, and 1080 still do. From 1 January 2022 to a start of 10
    // March 2024 is about 790 days, so two years: the anniversary is 1 January 2024 and the
    // service ends on 31 December 2023.
    int years = n < 720 ? 1 : n <= 1080 ? 2 : n <= 1440 ? 3 : n <= 1800 ? 4 : 5;
    return std::min(start, yearsLater(previousVacation, years) - 1);
}

VacationDays vacationDays(const VacationFacts& f, int64_t previousVacation, int64_t serviceEnd) {
    VacationDays v;
    v.previousVacation = previousVacation;
    v.serviceEnd = serviceEnd;
    int service = commercialDays(previousVacation, serviceEnd);
    // For 360 days of service with 12 not worked, 348 * 15 / 360 = 14.5, which rounds to 15.
    v.earned = roundedDays((service - f.daysNotWorked) * kDaysPerYear / kYearDays);
    Ymd end = ymdOf(serviceEnd);
    // One day is added so that both ends count. A service end on 28 February adds 3, filling the
    // month to 30 days: from the 16th, 12 + 3 = 15.
    int lastDay = end.m == 2 && end.d >= 28 ? 3 : 1;
    // Accrued days, less the share for days not worked, plus the share from the period's start to
    // the service end. With 10 accrued, 24 not worked and 1 to 15 March: 10 - 1 + 0.625 = 9.625,
    // so 10. A service end before the period's start makes the last term negative and lowers the
    // result.
    v.working = roundedDays(f.accrued - f.daysNotWorked * kDaysPerYear / kYearDays +
                      static_cast<double>(serviceEnd - f.periodStart + lastDay) * kDaysPerYear / kYearDays);
    bool shortFixedTerm = f.fixedTerm && commercialDays(f.hire, f.start) < kYearDays;
    // Service under 180 days gives no working days, except on a fixed-term contract with less than
    // 360 days from hire to start.
    if (!shortFixedTerm && service < kYearDays / 2) v.working = 0;
    if (f.cls == "52") v.calendar = v.working;
    else v.calendar = v.working > 0 ? static_cast<int>(payroll::workingDaySpan(f.start, v.working, f.sixDayWeek)) : 0;
    return v;
}

std::optional<VacationDays> computeVacation(const std::string& cls, int64_t start) {
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen() || start <= 0) return std::nullopt;
    VacationFacts f;
    f.cls = cls;
    f.start = start;
    f.hire = employees.date("FECHA_ING");
    f.lastVacationField = employees.date("FVAC_ANT");
    f.fixedTerm = rt::upperName(employees.text("CLSCONT")) == "F";
    f.periodStart = payroll::dateVar("DFECINIPER");
    f.sixDayWeek = logicalVar("LWKSABADO");
    int64_t companyStart = payroll::dateVar(pub::G_FECHA_INI.name());
    bool companyStartsNow = companyStart >= f.periodStart && companyStart <= payroll::dateVar("DFECFINPER");
    // When the company's start date falls in the current period, both ends included, the accrued
    // days come from the computation and not from DIASACVC.
    f.accrued = companyStartsNow ? withArea(employees, [] { return payroll::vacationDaysBeforeCompany(); })
                                 : employees.number("DIASACVC");
    int64_t previous = previousVacationDate(f.hire, f.lastVacationField, start);
    int64_t serviceEnd = serviceEndDate(previous, start);
    {
        AreaKeeper keep;
        TableForCall history("NMHISTRA", textVar("NMHISTRA"),
                             {textVar("NMHITRX1"), textVar("NMHITRX2"), textVar("NMHITRX3"), textVar("NMHITRX4")}, false);
        TableForCall variations("NMTRATRA", textVar("NMTRATRA"), {textVar("NMTRTRX1")}, false);
        if (!history.isOpen() || !variations.isOpen()) {
            msgStop(rt::uiText<u8"Caray Fichero del Histórico o Variaciones en uso en otra terminal">, kAttention);
            return std::nullopt;
        }
        f.daysNotWorked = h10(previous, serviceEnd) + periodDaysOff(*variations, employees.get("CODTRA").str());
        // When the service ended before the current period, the H10 amounts of the whole posted
        // period holding that end are added too.
        if (f.periodStart > serviceEnd) {
            auto [from, to] = postedPeriodHolding(serviceEnd);
            if (from > 0) f.daysNotWorked += h10(from, to);
        }
    }
    VacationDays v = vacationDays(f, previous, serviceEnd);
    // The earlier returns do not reach these lines, so after a failure the publics keep their
    // former values.
    setPublic("DFECULTVC", Value::date(v.previousVacation));
    setPublic("DFECPRXVC", Value::date(v.serviceEnd));
    setPublic("NDIASVACAC", Value::integer(v.earned));
    return v;
}

void registerVacationDayFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CALCUVACAC", fnCalcuVacac}, {"CALCFULLPERINVAC", fnCalcFullPerInVac},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

// The figures of a settlement, callable by name: CALCDIAS4CESAN, CALCDIASTRBINMES,
// PROMEDCESAN4LIQ, CHECAANTICPCES4LIQ, PROMEDPRIMA4LIQ, PROMEDVACAC4LIQ, GRBPRM12MESANTH01,
// GRBPRM12MESANTH02, PROM12MESANTH01 and PROM12MESANTH02.
//
// Monthly figures scale a month's salary HA0 to 30 days by its days worked and not worked
// (H11 + H10); a month without such rows has no figure: the vacation base leaves it out of
// its total and of its month count, instead of counting it as 0.
#include "app/novelties/settlementfigures.h"

#include <algorithm>
#include <vector>

#include "app/payroll/concepts.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/history.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periods.h"
#include "app/shell/calendar.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "runtime/lib/datetext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::novelties {

namespace {

using namespace payroll;
using rt::Value;

// withholdingOf exempts the smaller of this share and kExemptLimitUnits tax units. With a unit of
// 40,000 the cap is 9,600,000, reached when subtotal1 is 38,400,000.
constexpr double kExemptShare = 0.25;
constexpr double kExemptLimitUnits = 240;
constexpr double kCommercialYear = 360;
constexpr double kMonthDays = 30;

// The system's division: 0 when the divisor is 0.
double ratio(double a, double b) { return b == 0 ? 0 : a / b; }

Table employeeRow() { return Table::byAlias("NMCTATRA"); }
// A closed NMCTATRA reads as 0 here and as an empty date in employeeDate. Neither moves the table,
// so the caller must already stand on the employee's row.
double employeeNumber(const char* field) {
    Table e = employeeRow();
    return e.isOpen() ? e.number(field) : 0;
}
int64_t employeeDate(const char* field) {
    Table e = employeeRow();
    return e.isOpen() ? e.date(field) : 0;
}

double history(std::initializer_list<const char*> codes, int64_t from, int64_t to) {
    double sum = 0;
    for (const char* c : codes) sum += historyAmount(c, from, to);
    return sum;
}
// The current period's value of a concept, as a settlement evaluates it.
double current(const char* code) { return payroll::evaluateConceptAlone(code, payroll::Evaluator::Settlement).value; }

// A month's salary scaled to 30 days by its days worked and not worked (0 without days).
double monthSalary(int64_t first, int64_t last) {
    // For example, HA0 of 900,000 over 12 days worked and 6 not worked is 50,000 a day, so
    // 1,500,000 for the month.
    return whole(ratio(historyAmount("HA0", first, last), history({"H11", "H10"}, first, last)) * kMonthDays);
}

// An empty termination date counts up to today.
int64_t endOfCount(int64_t r) { return r > 0 ? r : rt::lib::localNow().julian; }

// The hire and termination facts the day counts share.
struct Hire {
    // Type and hire date are read once, when the object is built. The raw r stays beside end
    // because the period tests use r, while the commercial counts run to end, which is today when
    // r is empty.
    char type = payType();
    int64_t date = employeeDate("FECHA_ING");
    int64_t r = 0, end = 0;
    Hire(int64_t ret) : r(ret), end(endOfCount(ret)) {}
    // True when the hire falls in r's own payroll period but after its first day. A hire on the
    // first day gives false, and the commercial count is then used unless another case applies.
    bool within() const {
        int64_t from = periodStartOf(type, r), to = periodEndOf(type, r);
        return from > 0 && from < date && date <= to;
    }
    bool before() const { return date > 0 && date < periodStartOf(type, r); }
    bool february() const {
        Ymd h = ymdOf(date);
        return h.m == 2 && h.d > 15;
    }
    // Both ends count, so a hire and termination on the same day give 1.
    double fromHire() const { return static_cast<double>(r - date + 1); }
    // Calendar days to the end of the hire month, commercial days from the next month on. A hire
    // on 20 February of a 28-day month gives 9 days before the commercial part starts on 1 March.
    double realHireMonthThenCommercial() const {
        int64_t monthEnd = lastOfMonth(date);
        return static_cast<double>(monthEnd - date + 1) + commercialDays(monthEnd + 1, end);
    }
};

// The first month of a twelve-month window ending on r: a year back when the service since
// `since` passes 360 days, else `since`'s month.
int64_t windowStart(int64_t since, int64_t r) {
    // Exactly 360 days of service still starts at the month of `since`; only a longer service
    // moves the start to a year back.
    return commercialDays(since, r) > kCommercialYear ? firstOfMonth(twelveMonthsBefore(r)) : firstOfMonth(since);
}

template <class Each>
void forEachMonth(int64_t from, int64_t r, Each&& each) {
    // Months are visited whole, r's included: from 15 March to 10 May the callback gets March,
    // April and all of May. An empty `from` visits nothing.
    for (int64_t first = firstOfMonth(from); from > 0 && first > 0 && first <= r; first = lastOfMonth(first) + 1)
        each(first, lastOfMonth(first));
}

bool beforeCompanyStart(int64_t monthEnd) {
    // The month that contains the start date does not count as before it, and without a start date
    // no month does.
    int64_t start = dateVar(pub::G_FECHA_INI.name());
    return start > 0 && monthEnd < start;
}

// DFECINIPER taken as r's period start while the vacation base is worked out, back however
// the work ends.
class PeriodStartFor {
public:
    explicit PeriodStartFor(int64_t r) : saved_(var("DFECINIPER")) {
        setPublic("DFECINIPER", Value::date(periodStartOf(payType(), r)));
    }
    ~PeriodStartFor() { setPublic("DFECINIPER", saved_); }
    // A copy would write the saved value back a second time, possibly over a later one.
    PeriodStartFor(const PeriodStartFor&) = delete;
    PeriodStartFor& operator=(const PeriodStartFor&) = delete;

private:
    Value saved_;
};

struct Advance {
    int64_t date = 0;
    double amount = 0;
};

// The employee's severance advances of `year` in table order, those with an amount only.
std::vector<Advance> advancesOf(int year) {
    std::vector<Advance> out;
    Table advances = Table::byAlias("CESANTIA");
    Table e = employeeRow();
    if (!advances.isOpen() || !e.isOpen()) return out;
    std::string employee = rt::upperName(e.text("CODTRA"));
    AreaKeeper keep;
    int order = advances.currentOrder();
    int64_t rec = advances.recNo();
    // Order 0 walks the rows as they lie in the table. settleAdvances builds its spans in this
    // same sequence, so the order of the result matters. The caller's order and row are put back
    // after the loop.
    advances.order(0);
    for (advances.goTop(); !advances.eof(); advances.skip()) {
        if (advances.deleted() || rt::upperName(advances.text("CODTRA")) != employee) continue;
        int64_t date = advances.date("FEC_ANTI");
        double amount = advances.number("ANT_CES");
        if (amount > 0 && ymdOf(date).y == year) out.push_back({date, amount});
    }
    advances.order(order);
    advances.goTo(rec);
    return out;
}

int yearOfPeriodEnd() {
    // The period's end decides the year; the pay date stands in only when DFECFINPER is empty.
    int64_t end = dateVar("DFECFINPER");
    return ymdOf(end > 0 ? end : payDate()).y;
}

// Days not worked (H10) of the periods that cover [from, to].
double notWorkedCovering(int64_t from, int64_t to) {
    char type = payType();
    // The span is widened to whole payroll periods, so the days not worked of a partly covered
    // period count in full. With fortnightly periods, 10 to 20 March would read from 1 to 31
    // March. A bound without a period keeps its own date.
    int64_t a = periodStartOf(type, from), b = periodEndOf(type, to);
    return historyAmount("H10", a > 0 ? a : from, b > 0 ? b : to);
}

// --- callable by name ---

double numberArg(rt::Frame& f, int n) { return f.arg(n).isNumber() ? f.arg(n).asDouble() : 0; }

Value fnCalcDias4Cesan(rt::Frame& f) { return amountValue(severanceDays(dateOf(f.arg(1)))); }
Value fnCalcDiasTrbInMes(rt::Frame& f) { return amountValue(daysWorkedInMonth(dateOf(f.arg(1)), numberArg(f, 2))); }
Value fnPromedCesan4Liq(rt::Frame& f) {
    // Only the base is returned; the advances and interest of the same call are left in
    // A4ANTICCES.
    return amountValue(severanceBase(dateOf(f.arg(1)), numberArg(f, 2), numberArg(f, 3), numberArg(f, 4)));
}
Value fnChecaAnticpCes4Liq(rt::Frame& f) {
    settleAdvances(dateOf(f.arg(1)), numberArg(f, 2), numberArg(f, 3), numberArg(f, 4), numberArg(f, 5));
    return var("A4ANTICCES");
}
Value fnPromedPrima4Liq(rt::Frame& f) { return amountValue(bonusBase(dateOf(f.arg(1)))); }
Value fnPromedVacac4Liq(rt::Frame& f) { return amountValue(vacationBase(dateOf(f.arg(1)))); }
Value fnGrbPrm12MesAntH01(rt::Frame& f) {
    // A missing or non-numeric amount becomes 0 and still replaces r's month, because the pointer
    // passed is not null. PROM12MESANTH01 and PROM12MESANTH02 pass null, so that month is read
    // like the others.
    double amount = numberArg(f, 2);
    return amountValue(twelveMonthAverage(dateOf(f.arg(1)), true, &amount));
}
Value fnGrbPrm12MesAntH02(rt::Frame& f) {
    double amount = numberArg(f, 2);
    return amountValue(twelveMonthAverage(dateOf(f.arg(1)), false, &amount));
}
Value fnProm12MesAntH01(rt::Frame&) { return amountValue(twelveMonthAverage(dateVar("DFECHRET"), true, nullptr)); }
Value fnProm12MesAntH02(rt::Frame&) { return amountValue(twelveMonthAverage(dateVar("DFECHRET"), false, nullptr)); }

}  // namespace

double whole(double n) { return roundTo(n, 0); }
rt::Value amountValue(double d) { return rt::Value::number(d, 2); }
double historyAmount(const char* code, int64_t from, int64_t to) { return sumHistoryField(code, "IMPORTE", from, to); }

bool integralSalary() {
    Table e = employeeRow();
    return e.isOpen() && rt::upperName(e.text("SALINTG")) == "S";
}

double integralShare(double amount) {
    // With FACTPRST at 30, an amount of 1,000,000 gives 700,000. Without an integral salary the
    // amount goes back unrounded.
    return integralSalary() ? whole(amount * (1 - employeeNumber("FACTPRST") / 100)) : amount;
}

double severanceDays(int64_t r) {
    Hire h(r);
    int64_t yearStart = dayOf(yearOfPeriodEnd(), 1, 1);
    // Severance counts from 1 January of the period's year, or from the hire date when that is
    // later.
    int64_t start = std::max(h.date, yearStart);
    double days;
    int64_t ownStart = periodStartOf(h.type, start), ownEnd = periodEndOf(h.type, start);
    if (h.within()) {
        days = h.fromHire();
    } else if (ownStart > 0 && start > ownStart && ownEnd >= start) {
        // The start falls inside its payroll period, so that period counts in calendar days and
        // the rest in commercial ones. A start on 20 March in a period ending on 31 March gives 12
        // days plus the commercial count from 1 April.
        days = static_cast<double>(ownEnd - start + 1) + commercialDays(ownEnd + 1, h.end);
    } else {
        days = commercialDays(start, h.end);
    }
    // This replaces the count above for a hire after 15 February in r's year. A hire on 16
    // February that opens its period would otherwise be counted commercially from that day; here a
    // 28-day February gives 13 days.
    if (h.date > 0 && ymdOf(h.date).y == ymdOf(r).y && h.february())
        days = h.within() ? h.fromHire() : h.realHireMonthThenCommercial();
    return days;
}

double daysWorkedInMonth(int64_t r, double notWorked) {
    Hire h(r);
    Ymd hire = ymdOf(h.date), ret = ymdOf(r);
    double days;
    if (h.date > 0 && hire.y == ret.y && hire.m == ret.m) {
        if (h.within()) days = h.fromHire();
        else if (h.february() && h.before()) days = h.realHireMonthThenCommercial();
        else days = commercialDays(h.date, h.end);
    } else {
        // Reached when the hire month is not r's month. The hire is compared with the pay date's
        // month, which can differ from r's.
        bool hiredThisMonth = h.date > 0 && monthIndex(h.date) == monthIndex(payDate());
        days = commercialDays(hiredThisMonth ? h.date : firstOfMonth(r), r);
    }
    // The cap of 30 comes before the days not worked are taken off: 31 days with 2 not worked give
    // 28, not 29. The result never goes below 0.
    return std::max(std::min(days, kMonthDays) - notWorked, 0.0);
}

double severanceBase(int64_t r, double days, double notWorked, double transport, AdvancesAndInterest* advances) {
    int64_t pay = payDate();
    Ymd g = ymdOf(pay);
    double published = numberVar("NPCONCEPH01") + numberVar("NPCONCEPH02");
    int64_t first1 = firstOfMonth(pay);
    // The latest month is the full SUELDO plus extras, not a salary scaled by days. NPCONCEPH01
    // and NPCONCEPH02 add the published extras to those already in the history.
    double month1 = employeeNumber("SUELDO") + history({"H01", "H02"}, first1, lastOfMonth(pay)) + published;
    auto olderMonth = [](int64_t first) {
        int64_t last = lastOfMonth(first);
        return monthSalary(first, last) + history({"H01", "H02"}, first, last);
    };
    // The day before the first of a month lies in the previous month, so this also steps back
    // correctly over a new year.
    int64_t first2 = firstOfMonth(first1 - 1), first3 = firstOfMonth(first2 - 1);
    double month2 = olderMonth(first2), month3 = olderMonth(first3);
    int divisor = 1 + (month2 != 0 ? 1 : 0) + (month3 != 0 ? 1 : 0);
    double threeMonths = divisor == 1 ? month1 : divisor == 2 ? (month1 + month2) / 2 : (month1 + month2 + month3) / 3;

    int64_t yearStart = dayOf(g.y, 1, 1), monthEnd = lastOfMonth(pay);
    int64_t hire = employeeDate("FECHA_ING");
    int fromMonth = hire > 0 && ymdOf(hire).y == g.y ? ymdOf(hire).m : 1;
    // Both end months count: hired in March with a pay date in June gives 6 - 3 + 1 = 4.
    int months = g.m - fromMonth + 1;
    double yearDays = history({"H11", "H10"}, yearStart, monthEnd) + current("H11") + current("H10");
    // Salary is averaged by days and extras by months. HA0 of 9,000,000 over 180 days gives
    // 1,500,000, and extras of 600,000 over 6 months give 100,000, so the figure is 1,600,000.
    double yearFigure = whole(ratio(historyAmount("HA0", yearStart, monthEnd) + current("HA0"), yearDays) * kMonthDays) +
                        whole(ratio(history({"H01", "H02"}, yearStart, monthEnd) + published, months));
    // An average that differs from the latest month shows that the pay varied, and the year's
    // figure is then used. With 1,300,000 now and 1,000,000 in each of the two months before, the
    // average is 1,100,000, so the year decides.
    double base = threeMonths != month1 ? yearFigure : threeMonths;
    // This runs whether or not the caller asks for `advances`, because it also publishes
    // A4ANTICCES. It needs the final base, so it must stay after the choice above.
    AdvancesAndInterest settledAdvances = settleAdvances(r, base, days, notWorked, transport);
    if (advances) *advances = settledAdvances;
    return base;
}

AdvancesAndInterest settleAdvances(int64_t r, double base, double days, double notWorked, double transport) {
    double b = base + transport, t = 12 * numberVar("INT_CESANT");
    int year = yearOfPeriodEnd();
    // The first accrual leaves out the days not worked and closes the last span. The second keeps
    // them and is the limit that the advances paid are compared with.
    double accruedAtEnd = whole(b * (days - notWorked) / kCommercialYear);
    double accruedWhole = whole(b * days / kCommercialYear);
    bool yearEnd = r == dayOf(ymdOf(payDate()).y, 12, 31);
    AdvancesAndInterest result;
    double accrued = 0;
    int64_t spanStart = dayOf(year, 1, 1);
    std::vector<Advance> advances = advancesOf(year);
    // Each advance closes a span that earns interest on the balance carried in plus what the span
    // accrued. With b 3,600,000, 90 days worked and t 0.12, c is 900,000 and the interest 27,000.
    // After an advance of 500,000 the next span carries 400,000.
    for (const Advance& a : advances) {
        int64_t spanEnd = std::min(a.date, r);
        double worked = commercialDays(spanStart, spanEnd) - notWorkedCovering(spanStart, spanEnd);
        double c = whole((yearEnd ? accruedWhole : b) * worked / kCommercialYear);
        // Taken before the totals below change, so an advance lowers the balance of later spans
        // only.
        double carried = accrued - result.paid;
        result.interest += whole((carried + c) * t * worked / kCommercialYear);
        accrued += c;
        result.paid += a.amount;
        // The next span opens the day after the advance, so no day earns interest twice.
        spanStart = a.date + 1;
    }
    if (advances.empty()) {
        double worked = days - notWorked;
        // With b 3,600,000, 180 days worked and t 0.12, the accrual is 1,800,000 and its interest
        // over half a year 108,000.
        result.interest = whole(b * worked / kCommercialYear * t * worked / kCommercialYear);
    } else if (result.paid < accruedWhole) {
        // The last span, from the day after the last advance to r, earns interest only while the
        // advances paid are below accruedWhole.
        double worked = commercialDays(spanStart, r) - notWorkedCovering(spanStart, r);
        double carried = accrued - result.paid, remaining = accruedAtEnd - accrued;
        result.interest += whole((carried + remaining) * t * worked / kCommercialYear);
    }
    // Readers of the array depend on its order: advances paid first, interest second.
    setPublic("A4ANTICCES", Value::array({amountValue(result.paid), amountValue(result.interest)}));
    return result;
}

double bonusBase(int64_t r) {
    int64_t pay = payDate();
    Ymd g = ymdOf(pay);
    int64_t semester = dayOf(g.y, ymdOf(r).m < 7 ? 1 : 7, 1);
    int64_t hire = employeeDate("FECHA_ING");
    bool hiredThisMonth = hire > 0 && monthIndex(hire) == monthIndex(pay);
    int64_t start = hire > semester || hiredThisMonth ? hire : semester;
    // The current period's days and HA0 are evaluated and added to the history's, in the divisor
    // and the dividend alike, so the daily rate stays consistent.
    double days = history({"H11", "H10"}, start, r) + current("H11") + current("H10");
    double salary = whole(ratio(historyAmount("HA0", start, r) + current("HA0"), days) * kMonthDays);
    int64_t periodStart = periodStartOf(payType(), start);
    if (periodStart <= 0) periodStart = start;
    // Both end months count: from July to a pay date in September is 3. A count of 0 or less is
    // passed on as 0, and the extras then add nothing.
    double months = static_cast<double>(monthIndex(pay) - monthIndex(start) + 1);
    double others = history({"H01", "H02"}, periodStart, r) + numberVar("NPCONCEPH01") + numberVar("NPCONCEPH02");
    return salary + whole(ratio(others, months > 0 ? months : 0));
}

double vacationBase(int64_t r) {
    // Must be alive before the months are walked, since the listed concepts of r's month are
    // evaluated while DFECINIPER holds this date.
    PeriodStartFor periodStart(r);
    int64_t hire = employeeDate("FECHA_ING");
    int64_t last = hire;
    // The previous vacation is the starting point only after more than 360 days of service;
    // otherwise the window starts from the hire.
    if (int64_t previous = employeeDate("FVAC_ANT"); previous > 0 && commercialDays(hire, r) > kCommercialYear)
        last = previous;
    int64_t companyStart = dateVar(pub::G_FECHA_INI.name());
    double total = 0;
    int months = 0;
    forEachMonth(windowStart(last, r), r, [&](int64_t first, int64_t monthEnd) {
        if (monthIndex(first) == monthIndex(r)) {
            double listed = payroll::sumListedConceptsAlone("A02+A03+A30+A05");
            total += employeeNumber("SUELDO") + listed + historyAmount("H02", first, monthEnd);
        } else if (beforeCompanyStart(monthEnd)) {
            // Before the company's start the employee's own fields stand in for the history:
            // BASEPREST, then SUELDO, then HA0 of the start month, each tried only when the one
            // before is 0.
            double salary = employeeNumber("BASEPREST");
            if (salary == 0) salary = employeeNumber("SUELDO");
            if (salary == 0) salary = historyAmount("HA0", firstOfMonth(companyStart), lastOfMonth(companyStart));
            total += salary + employeeNumber("INGOTRIBC");
        } else {
            double days = history({"H11", "H10"}, first, monthEnd);
            // Leaves the callback before the month is counted: with 2 such months out of 12, the
            // total is divided by 10.
            if (days == 0) return;   // no figure for the month
            total += whole(historyAmount("HA0", first, monthEnd) / days * kMonthDays) + historyAmount("H02", first, monthEnd);
        }
        ++months;
    });
    return months > 0 ? whole(total / months) : 0;
}

double twelveMonthAverage(int64_t r, bool extras, const double* currentAmount) {
    int64_t hire = employeeDate("FECHA_ING");
    double total = 0;
    int months = 0;
    forEachMonth(windowStart(hire, r), r, [&](int64_t first, int64_t monthEnd) {
        if (currentAmount && monthIndex(first) == monthIndex(r))
            total += *currentAmount;
        else if (beforeCompanyStart(monthEnd))
            total += employeeNumber(extras ? "INGEXTIBC" : "INGOTRIBC");
        else
            total += historyAmount(extras ? "H01" : "H02", first, monthEnd);
        // Unlike in vacationBase, a month without rows still counts: 1,200,000 earned in only two
        // months of twelve averages 100,000.
        ++months;
    });
    return months > 0 ? whole(total / months) : 0;
}

Withholding withholdingOf(const WithholdingInput& in, const std::function<double(double)>& byTable) {
    Withholding w;
    // The salary decides whether the fund applies, but the amount is taken from the contribution
    // base. A salary of exactly four minimums pays nothing.
    w.fund = in.salary > 4 * in.minimum ? whole(in.ibc * in.fundRate) : 0;
    w.notTaxable = whole(in.ibc * in.pensionRate) + w.fund;
    w.subtotal1 = in.ibc - w.notTaxable;
    w.subtotal2 = w.subtotal1 - std::min(w.subtotal1 * kExemptShare, kExemptLimitUnits * in.taxUnit);
    w.base = w.subtotal2 - in.deductions;
    // The fixed rate rounds to thousands: a base of 5,123,000 at 3.5 percent is 179,305, so
    // 179,000. `byTable` is called only without a fixed rate, and its result is kept as given.
    w.tax = in.fixedRate ? roundTo(w.base * in.rate / 100, -3) : byTable(w.base);
    return w;
}

void registerSettlementFigureFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CALCDIAS4CESAN", fnCalcDias4Cesan},       {"CALCDIASTRBINMES", fnCalcDiasTrbInMes},
        {"PROMEDCESAN4LIQ", fnPromedCesan4Liq},     {"CHECAANTICPCES4LIQ", fnChecaAnticpCes4Liq},
        {"PROMEDPRIMA4LIQ", fnPromedPrima4Liq},     {"PROMEDVACAC4LIQ", fnPromedVacac4Liq},
        {"GRBPRM12MESANTH01", fnGrbPrm12MesAntH01}, {"GRBPRM12MESANTH02", fnGrbPrm12MesAntH02},
        {"PROM12MESANTH01", fnProm12MesAntH01},     {"PROM12MESANTH02", fnProm12MesAntH02},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

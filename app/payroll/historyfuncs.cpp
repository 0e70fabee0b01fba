// Formula functions over the payroll history: of the current employee ACUMULAE, ACUMULAM,
// ACUMULAU, SUMACUM_E, SUMACUM_M, SUMACUM_U, SUMPREVPER, TOTAL, ASIG_DEDU, ASIGNCNS and
// DEDUCCNS; of every employee ACUMCON. Each leaves the current work area, and the history's
// order, as it found them.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/history.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/remembered.h"
#include "app/shell/publics.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr int kByEmployeeConcept = 1;   // CODTRA+CODCON+DTOS(DESDE)
constexpr int kByEmployeePeriod = 2;    // CODTRA+DTOS(DESDE)+CODCON
constexpr int kByConceptPeriod = 3;     // CODCON+DTOS(DESDE)

// The history table in the order asked, the previous order and area back afterwards. Deleted
// rows (a reversed period's, until the history is packed) are seen by the seek and skipped by
// the scan itself: a seek that had to pass them would walk every reversed row after the key.
// The order is set only when it is another: setting it drops the index position, and a seek
// from where the last one left off (the next concept of the same employee) reads the leaf it
// stands on instead of descending again, while nothing in the index has changed since.
class HistoryScan {
public:
    HistoryScan(std::string_view alias, int order) : t_(historyTable(alias)) {
        if (!t_.isOpen()) return;
        saved_ = t_.currentOrder();
        if (saved_ != order) t_.order(order);
        rt::runtime().settings.deleted = false;
    }
    ~HistoryScan() {
        rt::runtime().settings.deleted = hideDeleted_;
        // Asked, not assumed: code run during the scan may have set another order of the history.
        if (t_.isOpen() && t_.currentOrder() != saved_) t_.order(saved_);
    }
    HistoryScan(const HistoryScan&) = delete;
    HistoryScan& operator=(const HistoryScan&) = delete;
    const Table& table() const { return t_; }

private:
    static Table historyTable(std::string_view alias) {
        static const RememberedArea history("NMHISTRA");
        return history.getFor(alias);
    }
    AreaKeeper keep_;
    bool hideDeleted_ = rt::runtime().settings.deleted;
    Table t_;
    int saved_ = 0;
};

// The history's fields, found once per open table: these functions run for every employee.
const RememberedField kEmployeeField("CODTRA"), kConceptField("CODCON"), kFromField("DESDE"), kUntilField("HASTA"),
    kAmountField("IMPORTE");

std::string currentEmployee() {
    static const RememberedArea employeesArea("NMCTATRA");
    // Its own remembered place: sharing the history's would look the field up again at every
    // switch between the two tables.
    static const RememberedField employeeCode("CODTRA");
    Table employees = employeesArea.get();
    return employees.isOpen() ? std::string(employeeCode.textBytes(employees)) : std::string();
}

// Whether the row's stored concept code, blanks around dropped and in upper case, is `code`:
// compared byte by byte, so no text is made per row.
bool sameConcept(std::string_view storedCode, std::string_view code) {
    const std::string_view stored = rt::lib::trimRight(rt::lib::trimLeft(storedCode));
    return std::equal(stored.begin(), stored.end(), code.begin(), code.end(),
                      [](char s, char c) { return rt::picture::upper(s) == c; });
}

// Whether the row `h` stands on is one of `code` of `employee`.
bool sameRow(const Table& h, const std::string& employee, const std::string& code) {
    return !h.eof() && kEmployeeField.textBytes(h) == employee && sameConcept(kConceptField.textBytes(h), code);
}

double amountOf(const Table& h, std::string_view field) {
    Value v = field == "IMPORTE" ? kAmountField.of(h) : h.get(field);
    return v.isNumber() ? v.asDouble() : 0.0;
}

// The orders' keys: [CODTRA+]CODCON+DTOS(DESDE), the code in its three places (no employee
// for the order by concept and period).
std::string conceptKey(std::string_view employee, std::string_view code, int64_t from) {
    constexpr size_t kCodeWidth = 3;
    const std::string_view kept = code.substr(0, kCodeWidth);
    std::string key;
    key.reserve(employee.size() + kCodeWidth + 8);   // one allocation: the date's 8 digits last
    key.append(employee).append(kept).append(kCodeWidth - kept.size(), ' ').append(dtosText(from));
    return key;
}

// Rows of one concept of `employee` (the current employee's stored code, asked once by each
// function however many concepts it sums) from the first on or after `from`, while `keep` holds.
// The scan, in the order by employee and concept, is opened once by each function for all the
// concepts it sums.
template <class Keep>
double sumConcept(const HistoryScan& scan, const std::string& employee, const std::string& code, int64_t from,
                  Keep&& keep, std::string_view field = "IMPORTE") {
    const Table& h = scan.table();
    if (!h.isOpen()) return 0;
    h.seek(Value::string(conceptKey(employee, code, from)), true);
    double sum = 0;
    for (; sameRow(h, employee, code); h.skip())
        if (!h.deleted()) {
            if (!keep(h)) break;
            sum += amountOf(h, field);
        }
    return sum;
}

// The sums of one concept's rows, one kind each, serving the function of one code and the
// function of a list alike: each(scan, employee, code).

// The rows from `from` while HASTA is not after `to`, summing `field`.
struct RangeSum {
    int64_t from, to;
    std::string_view field = "IMPORTE";
    double operator()(const HistoryScan& scan, const std::string& employee, const std::string& code) const {
        return sumConcept(scan, employee, code, from,
                          [to = to](const Table& h) { return kUntilField.julianOf(h) <= to; }, field);
    }
};

int yearOfPayDate() { return ymdOf(payDate()).y; }

// The rows of the pay year from `month` on.
struct MonthSum {
    int month;
    double operator()(const HistoryScan& scan, const std::string& employee, const std::string& code) const {
        int64_t from = dayOf(yearOfPayDate(), month, 1);
        return sumConcept(scan, employee, code, from,
                          [month = month](const Table& h) { return ymdOf(kFromField.julianOf(h)).m >= month; });
    }
};

// The rows of the pay year's month of the last posted period (ULTDESDE).
struct LastMonthSum {
    double operator()(const HistoryScan& scan, const std::string& employee, const std::string& code) const {
        int month = ymdOf(dateVar("ULTDESDE")).m;
        if (month == 0) return 0;
        int64_t from = dayOf(yearOfPayDate(), month, 1);
        int64_t to = (month == 12 ? dayOf(yearOfPayDate() + 1, 1, 1) : dayOf(yearOfPayDate(), month + 1, 1)) - 1;
        return sumConcept(scan, employee, code, from, [to](const Table& h) { return kFromField.julianOf(h) <= to; });
    }
};

std::string aliasArg(rt::Frame& f, int n) {
    std::string a = f.arg(n).isString() ? rt::upperName(f.arg(n).str()) : std::string();
    return a.empty() ? std::string("NMHISTRA") : a;
}

int monthArg(const Value& v) { return static_cast<int>(wholeNumberOf(v)); }

Value amount(double d) { return Value::number(d, 2); }

// The current employee's rows of each code, summed by `each(scan, employee, code)` over one
// scan of the history by employee and concept. The codes come ready: reading a list may run
// the error handler, which must not find the history's order or deleted rows switched, nor
// close the table, under an open scan.
template <class Each>
double sumEmployeeConcepts(std::string_view alias, std::span<const std::string> codes, Each&& each) {
    const std::string employee = currentEmployee();
    const HistoryScan scan(alias, kByEmployeeConcept);
    double sum = 0;
    for (const std::string& code : codes) sum += each(scan, employee, code);
    return sum;
}

template <class Each>
double sumOneConcept(std::string_view alias, const std::string& code, Each&& each) {
    return sumEmployeeConcepts(alias, std::span(&code, 1), std::forward<Each>(each));
}

// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnAcumulaE(rt::Frame& f) {
    const std::string code = rt::upperName(f.arg(1).str());
    const int64_t from = dateOf(f.arg(2)), to = dateOf(f.arg(3));
    return amount(sumOneConcept(aliasArg(f, 4), code, RangeSum{from, to}));
}
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnAcumulaM(rt::Frame& f) {
    const std::string code = rt::upperName(f.arg(1).str());
    const int month = monthArg(f.arg(2));
    return amount(sumOneConcept("NMHISTRA", code, MonthSum{month}));
}
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnAcumulaU(rt::Frame& f) {
    const std::string code = rt::upperName(f.arg(1).str());
    return amount(sumOneConcept("NMHISTRA", code, LastMonthSum{}));
}

Value fnSumAcumE(rt::Frame& f) {
    const int64_t from = dateOf(f.arg(2)), to = dateOf(f.arg(3));
    const std::vector<std::string> codes = conceptList(f.arg(1).str(), "SUMACUM_E");
    return amount(sumEmployeeConcepts(aliasArg(f, 4), codes, RangeSum{from, to}));
}
Value fnSumAcumM(rt::Frame& f) {
    const int month = monthArg(f.arg(2));
    const std::vector<std::string> codes = conceptList(f.arg(1).str(), "SUMACUM_M");
    return amount(sumEmployeeConcepts("NMHISTRA", codes, MonthSum{month}));
}
Value fnSumAcumU(rt::Frame& f) {
    const std::vector<std::string> codes = conceptList(f.arg(1).str(), "SUMACUM_U");
    return amount(sumEmployeeConcepts("NMHISTRA", codes, LastMonthSum{}));
}

// Whether a posted period starts on `start` (NMFECNOM open, or opened for the look).
bool periodStartsOn(int64_t start) {
    static const RememberedArea periodsArea("NMFECNOM");
    static const RememberedField periodStart("FECHA_DES");
    Table periods = periodsArea.get();
    if (!periods.isOpen()) return false;
    AreaKeeper keep;
    int64_t rec = periods.recNo();
    bool found = periods.seek(Value::string(dtosText(start))) && periodStart.of(periods).julian() == start;
    periods.goTo(rec);
    return found;
}

// SUMPREVPER(list): the listed concepts over the month's earlier days, when the period is not
// the month's first. The months are compared before the posted periods are sought: the seek
// only matters when they agree.
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnSumPrevPer(rt::Frame& f) {
    int64_t start = currentPeriodStart();
    Ymd pay = ymdOf(payDate()), before = ymdOf(start - 1);
    if (start <= 0 || before.m != pay.m || before.y != pay.y || !periodStartsOn(start)) return amount(0);
    int64_t from = dayOf(pay.y, pay.m, 1), to = start - 1;
    const std::vector<std::string> codes = conceptList(f.arg(1).str(), "SUMPREVPER");
    return amount(sumEmployeeConcepts("NMHISTRA", codes, RangeSum{from, to}));
}

// TOTAL(from, to): the A and D rows of the employee's period from `from`.
// Listed as never reading NMCONCEP nor running a text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnTotal(rt::Frame& f) {
    int64_t from = dateOf(f.arg(1)), to = dateOf(f.arg(2));
    const std::string employee = currentEmployee();
    if (postingRun().active) {
        static const RememberedArea historyArea("NMHISTRA");
        if (std::optional<double> kept = postingRun().totals.total(historyArea.get(), employee, from, to))
            return amount(*kept);
    }
    HistoryScan scan("NMHISTRA", kByEmployeePeriod);
    const Table& h = scan.table();
    if (!h.isOpen()) return amount(0);
    h.seek(Value::string(employee + dtosText(from)), true);
    double sum = 0;
    for (; !h.eof() && kEmployeeField.textBytes(h) == employee; h.skip()) {
        if (h.deleted()) continue;
        if (kUntilField.of(h).julian() > to) break;
        const TotalStep step = totalStep(kConceptField.textBytes(h));
        if (step == TotalStep::Stop) break;
        if (step == TotalStep::Add) sum += amountOf(h, "IMPORTE");
    }
    return amount(sum);
}

// ACUMCON(code, from, to [, criterion]): every employee's rows of the concept from `from` while
// HASTA is not after `to`, those for which the criterion holds on the history row. The
// criterion compiles once per text (the compiler's cache); a criterion that moves the history
// (another history function) finds it back where it was.
Value fnAcumCon(rt::Frame& f) {
    std::string code = rt::upperName(f.arg(1).str());
    int64_t from = dateOf(f.arg(2)), to = dateOf(f.arg(3));
    std::string criterion = f.arg(4).isString() ? f.arg(4).str() : std::string();
    // The range as every date-range function shows it to what it calls: the criterion sees it.
    rt::Memvars& vars = rt::runtime().memvars;
    vars.declarePrivate("DESDE_EL", f.arg(2));
    vars.declarePrivate("HASTA_EL", f.arg(3));
    vars.declarePrivate("FDESDE_EL", Value::date(from));
    vars.declarePrivate("FHASTA_EL", Value::date(to));
    HistoryScan scan("NMHISTRA", kByConceptPeriod);
    const Table& h = scan.table();
    if (!h.isOpen()) return amount(0);
    Value test = rt::upperName(criterion).empty() ? Value() : rt::compileBlock(criterion);
    h.select();
    double sum = 0;
    h.seek(Value::string(conceptKey("", code, from)), true);
    for (; !h.eof() && rt::upperName(h.text("CODCON")) == code; h.skip()) {
        if (h.deleted()) continue;
        if (h.date("HASTA") > to) break;
        double importe = h.number("IMPORTE");
        if (!test.isNil()) {
            int64_t rec = h.recNo();
            bool counts = rt::runtime().evalBlock(test).asLogical();
            h.select();
            h.order(kByConceptPeriod);
            h.goTo(rec);
            if (!counts) continue;
        }
        sum += importe;
    }
    return amount(sum);
}

// The current employee's rows of the first period posted on or after `from` whose code
// starts with `letter`, while HASTA is not after `to`.
double periodSum(char letter, int64_t from, int64_t to) {
    HistoryScan scan("NMHISTRA", kByEmployeePeriod);
    const Table& h = scan.table();
    if (!h.isOpen()) return 0;
    std::string employee = currentEmployee();
    h.seek(Value::string(employee + dtosText(from)), true);
    while (!h.eof() && h.get("CODTRA").str() == employee && h.deleted()) h.skip();
    if (h.eof() || h.get("CODTRA").str() != employee) return 0;
    int64_t period = h.date("DESDE");
    double sum = 0;
    for (; !h.eof() && h.get("CODTRA").str() == employee && h.date("DESDE") == period; h.skip()) {
        if (h.deleted()) continue;
        if (h.date("HASTA") > to) break;
        std::string code = rt::upperName(h.text("CODCON"));
        if (!code.empty() && code[0] == letter) sum += h.number("IMPORTE");
    }
    return sum;
}

// DESDE_EL or HASTA_EL, the range of the calling date-range function.
int64_t callerRange(const char* name) {
    bool found = false;
    Value v = rt::runtime().memvars.get(name, &found);
    return dateOf(found ? v : rt::raiseNoVariable(name));
}

// ASIG_DEDU(letter): over the caller's DESDE_EL .. HASTA_EL.
Value fnAsigDedu(rt::Frame& f) {
    std::string letter = rt::upperName(f.arg(1).str());
    int64_t from = callerRange("DESDE_EL"), to = callerRange("HASTA_EL");
    return amount(letter.empty() ? 0 : periodSum(letter[0], from, to));
}
Value fnAsignCns(rt::Frame& f) { return amount(periodSum('A', dateOf(f.arg(1)), dateOf(f.arg(2)))); }
Value fnDeducCns(rt::Frame& f) { return amount(periodSum('D', dateOf(f.arg(1)), dateOf(f.arg(2)))); }

}  // namespace

double sumHistoryField(const std::string& code, std::string_view field, int64_t from, int64_t to) {
    return sumOneConcept("NMHISTRA", code, RangeSum{from, to, field});
}

double sumHistoryFromMonth(const std::string& code, int month) {
    return sumOneConcept("NMHISTRA", code, MonthSum{month});
}

void registerHistoryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACUMULAE", fnAcumulaE}, {"ACUMULAM", fnAcumulaM}, {"ACUMULAU", fnAcumulaU}, {"SUMACUM_E", fnSumAcumE},
        {"SUMACUM_M", fnSumAcumM}, {"SUMACUM_U", fnSumAcumU}, {"SUMPREVPER", fnSumPrevPer}, {"TOTAL", fnTotal},
        {"ACUMCON", fnAcumCon}, {"ASIG_DEDU", fnAsigDedu}, {"ASIGNCNS", fnAsignCns}, {"DEDUCCNS", fnDeducCns},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

// Vacation formula functions: the vacation-day balance (ACTUALVC, ACTUCAMPACVC), the
// previous-vacation date (ACCTATRAVC), NO_VACAC and CHECKVACAC.
//
// Every balance write goes through writeBalance: the row locked within bounds, the value it
// held journalled while a posting runs (the reversal puts it back from the journal), and a
// lock refused stops the posting through ERROR, which leaves the period incomplete.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/history.h"
#include "app/payroll/journal.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/posting.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/tableaccess.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr const char* kVacationAlias = "VACAC";
constexpr const char* kVacationFile = "nmvVacac.tbl";
constexpr const char* kEmployeeFile = "NMCTATRA.DBF";

// The vacation table under VACAC for one call: opened exclusively (bounded, with the access
// layer's retry question) unless this program holds it open already, and closed again. A
// company without the table has no vacation rows.
class VacationTable {
public:
    VacationTable() {
        t_ = Table::byAlias(kVacationAlias);
        if (t_.isOpen()) return;
        std::string company = pub::G_CAMINO.text();
        if (!fileExists(company + kVacationFile)) {
            absent_ = true;
            return;
        }
        std::vector<std::string> bags;
        if (fileExists(company + "nmvVacac.cdx")) bags.push_back(company + "nmvVacac.cdx");
        AreaKeeper keep;
        if (!openBounded(kVacationAlias, company + kVacationFile, "E", bags)) return;
        t_ = Table::byAlias(kVacationAlias);
        owned_ = true;
        indexed_ = !bags.empty();
    }
    ~VacationTable() {
        if (owned_) closeOpenedTable(kVacationAlias);
    }
    VacationTable(const VacationTable&) = delete;
    VacationTable& operator=(const VacationTable&) = delete;

    bool usable() const { return absent_ || t_.isOpen(); }
    bool isOpen() const { return t_.isOpen(); }
    const Table& table() const { return t_; }
    // Sought by CODTRA+DTOS(FECHNOV) when the index was set here, else read whole.
    bool indexed() const { return indexed_; }

private:
    Table t_;
    bool absent_ = false, owned_ = false, indexed_ = false;
};

struct VacationRow {
    int64_t rec = 0, taken = 0, serviceFrom = 0, serviceTo = 0;   // FECHNOV, PERDESDE, PERHASTA
    double earned = 0, used = 0;                                     // DAYACUM, DAYUSAD
};

// The employee's vacation rows in FECHNOV order.
std::vector<VacationRow> rowsOf(const VacationTable& vac, const std::string& employee) {
    std::vector<VacationRow> rows;
    if (!vac.isOpen()) return rows;
    const Table& t = vac.table();
    if (vac.indexed()) {
        t.order(1);
        t.seek(Value::string(employee), true);
    } else {
        t.goTop();
    }
    for (; !t.eof(); t.skip()) {
        if (t.get("CODTRA").str() != employee) {
            if (vac.indexed()) break;
            continue;
        }
        rows.push_back({t.recNo(), t.date("FECHNOV"), t.date("PERDESDE"), t.date("PERHASTA"), t.number("DAYACUM"),
                        t.number("DAYUSAD")});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const VacationRow& a, const VacationRow& b) { return a.taken < b.taken; });
    return rows;
}

bool sameDays(double a, double b) { return std::fabs(a - b) < 0.005; }

// A service period of whole years: 360, 720, 1080 or 1440 commercial days, or 1800 and more.
bool wholeYears(int64_t from, int64_t to) {
    int days = commercialDays(from, to);
    return days == 360 || days == 720 || days == 1080 || days == 1440 || days >= 1800;
}

// What the period's vacation rows say: the last one, the days used, and whether its service
// period closes now (every earned day used in a period of whole years).
struct VacationFacts {
    bool found = false;
    VacationRow last;
    double daysUsed = 0;
    bool closes = false;
};

VacationFacts factsOf(const std::vector<VacationRow>& rows) {
    VacationFacts f;
    int64_t from = dateVar("DFECINIPER"), to = dateVar("DFECFINPER"), pay = payDate();
    int inPeriod = 0;
    double usedInPeriod = 0;
    for (const VacationRow& r : rows)
        if (r.taken >= from && r.taken <= to) {
            ++inPeriod;
            usedInPeriod += r.used;
            f.last = r;
            f.found = true;
        }
    if (!f.found) return f;
    double usedInService = 0;
    for (const VacationRow& r : rows)
        if (r.serviceFrom == f.last.serviceFrom && r.taken <= pay) usedInService += r.used;
    bool whole = wholeYears(f.last.serviceFrom, f.last.serviceTo);
    bool allUsed = sameDays(usedInService, f.last.earned);
    f.daysUsed = allUsed && whole && inPeriod > 1 ? usedInPeriod : f.last.used;
    f.closes = f.last.earned > 0 && allUsed && whole;
    return f;
}

double sumOfH10(int64_t from, int64_t to) {
    return sumHistoryField("H10", "IMPORTE", from, to);
}

// IMPORTE1 of the employee's D10 variation cut on the payroll date.
double daysOffVariation(const std::string& employee) {
    Table variations = Table::byAlias("NMTRATRA");
    if (!variations.isOpen()) return 0;
    AreaKeeper keep;
    int64_t rec = variations.recNo();
    double v = variations.seek(Value::string(employee + "D10" + dtosText(payDate()))) ? variations.number("IMPORTE1") : 0;
    variations.goTo(rec);
    return v;
}

// The posted period that holds `day`: its bounds, {0, 0} when none (NMFECNOM opened for the
// look when no area holds it).
std::pair<int64_t, int64_t> postedPeriodHolding(int64_t day) {
    AreaKeeper keep;
    TableForCall held("NMFECNOM", textVar("NMFECNOM"), {}, true);
    const Table& periods = *held;
    if (!periods.isOpen()) return {0, 0};
    int64_t rec = periods.recNo();
    std::pair<int64_t, int64_t> found{0, 0};
    for (periods.goTop(); !periods.eof(); periods.skip())
        if (periods.date("FECHA_DES") <= day && periods.date("FECHA_HAS") >= day)
            found = {periods.date("FECHA_DES"), periods.date("FECHA_HAS")};
    if (!held.openedHere()) periods.goTo(rec);
    return found;
}

// Days lost from the service period: the days not worked in it, its D10 variation and, when
// the current period starts after the next service period began, the days not worked in the
// posted period where it began; 15 per 360.
double lostDays(const std::string& employee, const VacationRow& last) {
    double off = sumOfH10(last.serviceFrom, last.serviceTo) + daysOffVariation(employee);
    int64_t nextStart = last.serviceTo + 1;
    if (dateVar("DFECINIPER") > nextStart) {
        auto [from, to] = postedPeriodHolding(nextStart);
        if (from > 0) off += sumOfH10(from, to);
    }
    return roundTo(off * 15 / 360, 0);
}

// An argument given as a text evaluated on the employee's row, or as a number.
double valueOn(const Table& employees, const Value& arg) {
    if (!arg.isString()) return arg.asDouble();
    return withArea(employees, [&] { return rt::evalText(arg.str()).asDouble(); });
}

// A balance write while G_ACTSAL is true; a refused lock stops the posting.
bool writeWhileActive(const Table& t, const char* file, std::string_view field, const Value& v) {
    if (!pub::G_ACTSAL.logical() || !t.hasField(field)) return true;
    if (writeBalance(t, file, field, v)) return true;
    setPublic("ERROR", Value::integer(1));
    return false;
}

enum class VacationCall { Balance, NewBalanceOnly };   // ACTUALVC, ACTUCAMPACVC

// ACTUALVC(days, balance) and ACTUCAMPACVC(days, balance).
Value vacationBalance(rt::Frame& f, VacationCall kind) {
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen()) return Value::number(0, 3);
    double days = roundTo(valueOn(employees, f.arg(1)), 3);
    std::string field = f.arg(2).isString() ? rt::upperName(f.arg(2).str()) : std::string();
    double balance = valueOn(employees, f.arg(2));
    bool reversing = kind == VacationCall::Balance && logicalVar("REV_ACTUAL");
    std::string employee = employees.get("CODTRA").str();

    VacationTable vac;
    if (!vac.usable()) {
        if (pub::G_ACTSAL.logical()) setPublic("ERROR", Value::integer(1));
        return Value::number(days, 3);
    }
    VacationFacts facts = factsOf(rowsOf(vac, employee));
    double accrued = employees.number("DIASACVC");
    double updated;
    bool ok = true;
    if (reversing) {
        Table history = Table::byAlias("NMHISTRA");
        updated = balance == 0 && history.isOpen() ? std::fabs(history.number("IMPORTE")) : balance + days;
        if (facts.closes) {
            vac.table().goTo(facts.last.rec);
            ok = writeWhileActive(employees, kEmployeeFile, "FVAC_ANT", Value::date(vac.table().date("ANTFVACANT")));
            updated = vac.table().number("ANTDIAACVC");
        }
    } else {
        updated = kind == VacationCall::Balance ? balance - days : days;
        if (facts.closes) {
            const Table& t = vac.table();
            Value previous = Value::date(employees.date("FVAC_ANT"));
            t.goTo(facts.last.rec);
            ok = writeWhileActive(t, kVacationFile, "ANTDIAACVC", Value::number(accrued, 2)) &&
                 writeWhileActive(t, kVacationFile, "ANTFVACANT", previous) &&
                 writeWhileActive(employees, kEmployeeFile, "FVAC_ANT", Value::date(facts.last.serviceTo + 1));
            double period = commercialDays(dateVar("DFECINIPER"), dateVar("DFECFINPER"));
            updated = accrued - facts.daysUsed - lostDays(employee, facts.last) + roundTo(period * 15 / 360, 3);
        }
    }
    if (kind == VacationCall::NewBalanceOnly) return Value::number(updated, 3);
    if (ok && !field.empty()) writeWhileActive(employees, kEmployeeFile, field, Value::number(updated, 3));
    return Value::number(days, 3);
}

Value fnActualVc(rt::Frame& f) { return vacationBalance(f, VacationCall::Balance); }
Value fnActuCampAcVc(rt::Frame& f) { return vacationBalance(f, VacationCall::NewBalanceOnly); }

// ACCTATRAVC(date) -> 0: on the operator's yes, the date becomes the employee's FVAC_ANT.
// In automatic mode nobody is there to answer: the answer is yes, and the posting's journal
// gives the old date back if the period is reversed.
Value fnAcctAtraVc(rt::Frame& f) {
    int64_t date = dateOf(f.arg(1));
    bool yes = automaticMode() ||
               alert("Desea actualizar campo FVac_Ant,;\"Fecha Vacaciones Anteriores\" ?", {kNo, rt::uiText<u8"  &Sí  ">},
                     rt::uiText<u8"Atención">) == 2;
    Table employees = Table::byAlias("NMCTATRA");
    if (yes && employees.isOpen() && employees.hasField("FVAC_ANT") &&
        !writeBalance(employees, kEmployeeFile, "FVAC_ANT", Value::date(date)) && pub::G_ACTSAL.logical())
        setPublic("ERROR", Value::integer(1));
    return Value::integer(0);
}

// NO_VACAC() -> whether the period's vacation days (concept HV8) fall short of its days.
Value fnNoVacac(rt::Frame&) { return Value::logical(vacationShortOfPeriod()); }

// CHECKVACAC(from, to) -> 1 when a one-day enjoyed-vacation novelty of from's month, between
// from and to, covers its period to the end; else 2.
Value fnCheckVacac(rt::Frame& f) {
    int64_t from = dateOf(f.arg(1)), to = dateOf(f.arg(2));
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen() || from == 0) return Value::integer(2);
    std::string employee = employees.get("CODTRA").str();
    std::string month = zeroPadded(ymdOf(from).m, 2);
    AreaKeeper keep;
    std::string file = textVar("NMVNOVED");
    if (file.empty()) file = pub::G_CAMINO.text() + "nmvNoved.tbl";
    TableForCall held("NOVEDAD", file, {}, true);
    const Table& novelties = *held;
    if (!novelties.isOpen()) return Value::integer(2);
    int64_t rec = novelties.recNo();
    bool found = false;
    for (novelties.goTop(); !novelties.eof() && !found; novelties.skip()) {
        int64_t start = novelties.date("FEC_INI");
        found = novelties.get("CODTRA").str() == employee && novelties.text("NOV_TIP") == "5" &&
                novelties.text("NOV_CLA") == "51" && novelties.text("MES") == month && start > 0 &&
                start == novelties.date("FEC_FIN") && start >= from && start <= to &&
                novelties.get("LINCPARFVC").asLogical();
    }
    if (!held.openedHere()) novelties.goTo(rec);
    return Value::integer(found ? 1 : 2);
}

}  // namespace

bool vacationShortOfPeriod() {
    double vacationDays = evaluateConceptAlone("HV8", Evaluator::Single).value;
    return vacationDays < dateVar("DFECFINPER") - dateVar("DFECINIPER") + 1;
}

void registerVacationFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACTUALVC", fnActualVc}, {"ACTUCAMPACVC", fnActuCampAcVc}, {"ACCTATRAVC", fnAcctAtraVc},
        {"NO_VACAC", fnNoVacac}, {"CHECKVACAC", fnCheckVacac},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

// The settlement of a terminated employee (LIQUIDACION): the figures worked out first, then
// every row it writes locked (the employee's, and on a change the settlement and detail rows
// of the date before the change) before anything is written, so that a row held by another
// terminal refuses the whole settlement and leaves the tables as they were.
#include "app/novelties/settlement.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/novelties/settlementfigures.h"
#include "app/payroll/concepts.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/history.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/rowkeeper.h"
#include "app/shell/boundedlock.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "runtime/lib/arrays.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"
#include "app/payroll/withholding.h"

namespace app::novelties {

namespace {

using namespace payroll;
using rt::Value;

// These two arrays are summed code by code, once from the history and once from the current
// novelties. A02 is in neither, because commissions have figures of their own.
constexpr const char* kOvertime[] = {"A15", "A16", "A17", "A18", "A19", "A20", "A21", "A25"};
constexpr const char* kOtherIncome[] = {"A03", "A04", "A05", "A06", "A07", "A30"};
// These lists go whole to sumListedConceptsAlone and are not the arrays above in another form:
// this one adds A22 and A04 to the overtime codes, and the next takes in A02 but leaves out A04,
// A06 and A07.
constexpr const char* kExtrasList = "A15+A16+A17+A18+A19+A20+A21+A25+A22+A04";
constexpr const char* kIncomeList = "A02+A03+A30+A05";
// The order the employee table needs before it is searched by code.
constexpr int kEmployeeByCode = 1;

// novelty and settled run a concept code through different evaluators, so they cannot be swapped:
// compute takes A02 from the first and H01 from the second.
double novelty(const char* code) { return payroll::evaluateConceptAlone(code, payroll::Evaluator::Novelty).value; }
double settled(const char* code) { return payroll::evaluateConceptAlone(code, payroll::Evaluator::Settlement).value; }
double listed(const char* list) { return payroll::sumListedConceptsAlone(list); }

// Turns names of path variables into the paths they hold, in the same order, and leaves out those
// with no text.
std::vector<std::string> pathsOf(std::initializer_list<const char*> vars) {
    std::vector<std::string> out;
    for (const char* v : vars)
        if (std::string p = textVar(v); !p.empty()) out.push_back(p);
    return out;
}

// The tables of a settlement: borrowed when open, else opened for it and closed again.
struct SettlementTables {
    TableForCall employees{"NMCTATRA", textVar("NMCTATRA"), pathsOf({"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}),
                           false};
    TableForCall concepts{"NMCONCEP", textVar("NMCONCEP"), pathsOf({"NMCOCEX1"}), false};
    TableForCall variations{"NMTRATRA", textVar("NMTRATRA"), pathsOf({"NMTRTRX1"}), false};
    TableForCall history{"NMHISTRA", textVar("NMHISTRA"), pathsOf({"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}),
                         false};
    // Loans and advances are not among the tables open() asks for. A settlement goes on without
    // the loans table, and outstandingLoans then gives 0.
    TableForCall loans{"PRESTAMO", textVar("NMPRESTM"), pathsOf({"NMPRESTX"}), true};
    TableForCall advances{"CESANTIA", pub::G_CAMINO.text() + "nmvCesan.tbl", {pub::G_CAMINO.text() + "nmvCesan.cdx"}, true};
    TableForCall settlements{"LIQUIDAC", textVar("NMLIQUID"), pathsOf({"NMLIQUIX"}), false};
    TableForCall details{"HISTLIQ", textVar("NMHISLIQ"), pathsOf({"NMHISLIX"}), false};

    bool open() const {
        return employees.isOpen() && concepts.isOpen() && variations.isOpen() && history.isOpen() &&
               settlements.isOpen() && details.isOpen();
    }
};

// Codes are compared in this normalised form, so the other side of a comparison must have gone
// through upperName as well.
std::string codeOf(const Table& t) { return rt::upperName(t.text("CODTRA")); }

// The period's days not worked: the D10 variation cut on the payroll date.
double periodNotWorked(const Table& variations, const std::string& employee) {
    // The scan moves the table's current row, hence the keeper.
    RowKeeper keep(variations);
    int64_t cut = payDate();
    for (variations.goTop(); !variations.eof(); variations.skip())
        if (!variations.deleted() && codeOf(variations) == employee && rt::upperName(variations.text("CODCON")) == "D10" &&
            variations.date("CORTE") == cut)
            return variations.number("IMPORTE1");
    // The first matching row decides, as rows are not added up. An employee without one has no
    // days off in the period.
    return 0;
}

double outstandingLoans(const TableForCall& loans, const std::string& employee) {
    if (!loans.isOpen()) return 0;
    const Table& t = *loans;
    RowKeeper keep(t);
    double sum = 0;
    // A balance of either sign counts, so a negative one lowers the sum.
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && codeOf(t) == employee && t.number("SALDO_PRM") != 0) sum += t.number("SALDO_PRM");
    return sum;
}

// The record of the employee's row dated `date` in `dateField`; 0 when there is none.
int64_t rowDated(const Table& t, const std::string& employee, const char* dateField, int64_t date) {
    // The first match in table order is returned. Record numbers start at 1, which leaves 0 free
    // to mean that no row was found.
    RowKeeper keep(t);
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && codeOf(t) == employee && t.date(dateField) == date) return t.recNo();
    return 0;
}

// The figures of the settlement; the transport allowance of the detail row and the days it
// is paid for are kept apart, a change keeping the stored allowance.
struct Figures {
    // On a change, store replaces this with the allowance already in the detail row before the
    // month's share is worked out from it.
    double transport = 0;
    double monthDays = 0;
    std::vector<std::pair<const char*, double>> detail;   // HISTLIQ's amounts but the allowance
};

// Works out the figures for a termination on date r without writing to a table. It does set public
// variables and evaluate concepts, so the order of its steps matters. Amounts named "so far" come
// from the history since the first of the month, and their partners come from the current
// novelties.
Figures compute(const SettlementTables& tables, const Table& employee, int64_t r) {
    std::string code = codeOf(employee);
    int64_t periodStart = dateVar("DFECINIPER"), periodEnd = dateVar("DFECFINPER");
    int64_t monthStart = firstOfMonth(periodStart), pay = payDate();
    double salary = employee.number("SUELDO"), minimum = numberVar("S_MINIMO");
    bool livesOut = rt::upperName(employee.text("SITVIVE")) == "N";
    Figures f;
    // The allowance needs a salary strictly under twice the minimum and an employee marked "N".
    // With a minimum of 1,000,000, a salary of 1,999,999 qualifies and 2,000,000 does not.
    f.transport = salary < 2 * minimum && livesOut ? numberVar("SUB_TRANS") : 0;

    // The list is blanked and A00 is run before the other concepts are evaluated.
    setPublic("LISTA_CON", Value::string(" "));
    payroll::invokeSettlementConcept("A00");

    double commissionsSoFar = historyAmount("A02", monthStart, r), commissions = novelty("A02");
    double overtimeSoFar = 0, overtime = 0, othersSoFar = 0, others = 0;
    // The comma keeps both additions inside the loop, which has no braces.
    for (const char* c : kOvertime) overtimeSoFar += historyAmount(c, monthStart, r), overtime += novelty(c);
    for (const char* c : kOtherIncome) othersSoFar += historyAmount(c, monthStart, r), others += novelty(c);
    setPublic("NPCONCEPH01", amountValue(listed(kExtrasList)));
    setPublic("NPCONCEPH02", amountValue(listed(kIncomeList)));

    double periodOff = periodNotWorked(*tables.variations, code);
    // Days off this period are added to those the history holds for the month.
    double monthOff = historyAmount("H10", monthStart, r) + periodOff;
    f.monthDays = daysWorkedInMonth(r, monthOff);
    // Someone hired during the period counts from the hiring date, not from the period's start.
    double periodDays = commercialDays(std::max(employee.date("FECHA_ING"), periodStart), r) - periodOff;

    // With a salary of 3,000,000 and 13 days to pay, this is 3,000,000 / 30 * 13 = 1,300,000
    // before integralShare is applied.
    double periodSalary = integralShare(whole(salary / 30 * periodDays));
    double periodIncome = periodSalary + settled("H01") + settled("H02") + employee.number("MONTO");
    double monthIncome = integralShare(historyAmount("HB0", monthStart, r)) + historyAmount("H01", monthStart, r) +
                         historyAmount("H02", monthStart, r);
    // The contribution base joins this period's income with what the history already holds for the
    // month. The shares further down are taken from it.
    double ibc = periodIncome + monthIncome;

    double severanceDaysOfYear = severanceDays(r);
    double yearOff = historyAmount("H10", dayOf(ymdOf(periodEnd).y, 1, 1), pay) + periodOff;
    if (r < periodStart || r > periodEnd) yearOff += periodOff;

    AdvancesAndInterest advances;
    // severanceBase also fills advances, so it must run before paid and interest are read.
    double base = severanceBase(r, severanceDaysOfYear, yearOff, f.transport, &advances);
    // An integral salary earns no severance, and advances are not subtracted then. Otherwise, with
    // base plus allowance at 1,800,000, 180 days, none off, and 200,000 advanced: 1,800,000 / 360
    // * 180 - 200,000 = 700,000.
    double severance = integralSalary()
                           ? 0
                           : whole((base + f.transport) / 360 * (severanceDaysOfYear - yearOff)) - advances.paid;

    WithholdingInput in;
    in.ibc = ibc;
    in.salary = salary;
    in.minimum = minimum;
    in.pensionRate = numberVar("APTRPNS");
    in.fundRate = numberVar("APTRFDO");
    in.taxUnit = numberVar("VALOR_UVT");
    in.deductions = employee.number("DED4RTFTE");
    in.fixedRate = rt::upperName(employee.text("TIPORETFT")) == "2";
    in.rate = employee.number("FFIJRETFT");
    // The base passes through amountValue before the table is consulted, so the lookup sees it as
    // a stored amount would be.
    Withholding tax = withholdingOf(in, [](double b) {
        return payroll::tableWithholding(amountValue(b).asDouble());
    });

    double daysOfPeriod = payroll::currentPeriodDays();
    // Days off are added back, so this covers the days present and absent alike: 1,500,000 over 15
    // days, with 13 worked and 2 off, gives the full 1,500,000. A period of no days gives 0
    // instead of a division by zero.
    double periodBase = daysOfPeriod == 0 ? 0 : whole(settled("A00") / daysOfPeriod * (periodDays + periodOff));
    // The month's other income includes commissions here, for the twelve-month average, whereas
    // OTROS_MES below leaves them out.
    double overtimeMonth = overtimeSoFar + overtime, incomeMonth = othersSoFar + others + commissionsSoFar + commissions;
    // Takes the rate from the named variable and applies it to the contribution base, rounding
    // with whole.
    auto share = [ibc](const char* rate) { return whole(ibc * numberVar(rate)); };
    // The names are fields of HISTLIQ, and store writes the pairs as they stand. Amounts from the
    // D25, D26 and D27 novelties change sign on the way, so a novelty of -10,000 is stored as
    // 10,000.
    f.detail = {
        {"SUELDO", salary},
        {"SLDIBC_MES", ibc},
        {"SLDO_PER", periodBase},
        {"COMIS_PER", commissions},
        {"COMIS_MES", commissionsSoFar + commissions},
        {"HOREXT_PER", overtime},
        {"HOREXT_MES", overtimeMonth},
        {"OTROS_PER", others},
        {"OTROS_MES", othersSoFar + others},
        {"PROM_CESAN", base},
        {"PROM_PRIMA", bonusBase(r)},
        {"PROM_VACAC", vacationBase(r)},
        {"PRM_HE_AA", twelveMonthAverage(r, true, &overtimeMonth)},
        {"PRM_OI_AA", twelveMonthAverage(r, false, &incomeMonth)},
        {"DED_SIND", -(novelty("D25") + novelty("D26"))},
        {"DED_OTROS", -novelty("D27")},
        {"DED_TR_EPS", share("APTREPS")},
        {"DED_PA_EPS", share("APPAEPS")},
        {"DED_TR_PNS", share("APTRPNS")},
        {"DED_PA_PNS", share("APPAPNS")},
        {"DED_RTF", tax.tax},
        {"DED_FDO", tax.fund},
        {"DSNTRB_PER", periodOff},
        {"DSNTRB_MES", monthOff},
        {"VR_CESAN", severance},
        {"VR_CJCMPS", share("APPACJAC")},
        {"VR_INTCES", advances.interest},
        {"VR_RGSPRF", share("APPAARP")},
        {"VR_SENA", share("APPASEN")},
        {"VR_ICBF", share("APPAICBF")},
        {"VR_PRESTM", outstandingLoans(tables.loans, code)},
    };
    return f;
}

// The rows a settlement writes, locked before anything is written. A row its caller holds
// already (a record or a file lock of its own) stays the caller's; the locks taken here are
// given back when the settlement ends.
class HeldRows {
public:
    ~HeldRows() {
        // Runs on each way out of store, after the commits when it succeeds. Unlocking works on
        // the current area, so withArea selects the table's own first.
        for (const auto& [t, rec] : taken_)
            withArea(t, [rec = rec] { rt::tables::current::unlockRecord(rec); });
    }
    bool lock(const Table& t, int64_t rec) {
        t.goTo(rec);
        // A row held beforehand is not noted in taken_, so the destructor leaves the caller's lock
        // in place.
        if (heldAlready(t, rec)) return true;
        if (!lockWithinBound([&] { return t.lock(); })) return false;
        taken_.emplace_back(t, rec);
        return true;
    }
    bool append(const Table& t) {
        // Read before the append, to tell a file lock the caller already had from the lock that
        // comes with the new row.
        bool ownLock = t.fileLocked();
        if (!t.append()) return false;
        appended_.emplace_back(t, t.recNo());
        if (!ownLock) taken_.emplace_back(t, t.recNo());
        return true;
    }
    // The rows appended so far taken back (marked deleted).
    void undoAppends() {
        // Removal acts on the current row, so the table goes to the record first. The locks remain
        // in taken_ until the destructor gives them back.
        for (const auto& [t, rec] : appended_) {
            t.goTo(rec);
            t.remove();
        }
        appended_.clear();
    }

private:
    // The record locked by this area already, or the whole table.
    static bool heldAlready(const Table& t, int64_t rec) {
        // A lock on the whole file covers the record, so the list of locked records need not be
        // searched.
        if (t.fileLocked()) return true;
        const std::vector<int64_t> locked = withArea(t, [] { return rt::tables::current::lockedRecords(); });
        return std::find(locked.begin(), locked.end(), rec) != locked.end();
    }
    // taken_ holds what must be unlocked and appended_ what undoAppends must remove. A new row is
    // usually in both.
    std::vector<std::pair<Table, int64_t>> taken_, appended_;
};

// A row held elsewhere: the operator told which, nothing written.
SettlementOutcome refuseBusy(const char* what) {
    // Returns Busy so that store can report and leave in one statement.
    msgStop(std::string(rt::uiText<u8"Liquidación no grabada: ">) + what +
                rt::uiText<u8" en uso en otra terminal. Intente más tarde.">,
            rt::uiText<u8"Atención">);
    return SettlementOutcome::Busy;
}

SettlementOutcome store(const SettlementTables& tables, const Table& employee, const Termination& in, Figures& f) {
    const Table& settlements = *tables.settlements;
    const Table& details = *tables.details;
    std::string code = codeOf(employee);
    bool change = in.previous > 0;
    // Stays 0 for a new termination, and also for a change whose earlier row is not found. In both
    // cases a row is appended below.
    int64_t settlementRow = change ? rowDated(settlements, code, "FEC_LIQ", in.previous) : 0;
    int64_t detailRow = change ? rowDated(details, code, "FECH_LIQ", in.previous) : 0;
    int64_t employeeRec = employee.recNo();

    HeldRows rows;
    const char* kDetails = rt::uiText<u8"el histórico de liquidaciones">;
    // A change does not write the employee's row, so it needs no lock on it.
    if (!change && !rows.lock(employee, employeeRec)) return refuseBusy(rt::uiText<u8"la ficha del trabajador">);
    if (settlementRow > 0 && !rows.lock(settlements, settlementRow)) return refuseBusy(rt::uiText<u8"la liquidación">);
    if (detailRow > 0 && !rows.lock(details, detailRow)) return refuseBusy(kDetails);
    // Existing rows are locked before new ones are appended, so a busy row is met while there is
    // still nothing to take back.
    if (settlementRow == 0 && !rows.append(settlements)) return refuseBusy(rt::uiText<u8"la tabla de liquidaciones">);
    if (detailRow == 0 && !rows.append(details)) {
        // The settlement row may have been appended just before, and it must not stay without its
        // detail row. If an existing row was locked instead, this does nothing.
        rows.undoAppends();
        return refuseBusy(kDetails);
    }
    // An append leaves the table on its new row, so the current record number is the one wanted.
    if (settlementRow == 0) settlementRow = settlements.recNo();
    if (detailRow == 0) {
        detailRow = details.recNo();
    } else {
        details.goTo(detailRow);
        // Must come before S_TRNS_MES is written, which is worked out from this allowance.
        f.transport = details.number("SUB_TRANSP");
    }

    settlements.goTo(settlementRow);
    // An empty code marks a freshly appended row. COND_ANT takes the employee's condition here,
    // before it becomes "L" below; a change finds the code filled in and keeps the condition first
    // saved.
    if (settlements.text("CODTRA").empty()) {
        settlements.put("CODTRA", employee.get("CODTRA"));
        employee.goTo(employeeRec);
        settlements.put("COND_ANT", employee.get("COND_EMP"));
    }
    settlements.put("FEC_LIQ", Value::date(in.date));
    settlements.put("FINI_PER", Value::date(dateVar("DFECINIPER")));
    settlements.put("FFIN_PER", Value::date(dateVar("DFECFINPER")));

    details.goTo(detailRow);
    details.put("CODTRA", employee.get("CODTRA"));
    details.put("FECH_LIQ", Value::date(in.date));
    details.put("SUB_TRANSP", amountValue(f.transport));
    // An allowance of 120,000 with 20 days in the month gives 120,000 / 30 * 20 = 80,000.
    details.put("S_TRNS_MES", amountValue(whole(f.transport / 30 * f.monthDays)));
    for (const auto& [field, value] : f.detail) details.put(field, amountValue(value));

    if (!change) {
        employee.goTo(employeeRec);
        employee.put("COND_EMP", Value::string("L"));
    }
    // The tables are committed while the locks are still held, since rows is destroyed after the
    // return.
    for (const Table* t : {&settlements, &details, &employee}) t->commit();
    return SettlementOutcome::Stored;
}

bool doneInThisStore() {
    // Without the variable, a settlement is not limited to one run. With it, 1 means still to do
    // and another number means done; settleTermination sets it to 2 after storing.
    if (!rt::runtime().memvars.exists("NVECESLIQ")) return false;
    Value times = var("NVECESLIQ");
    return times.isNumber() && times.asInt64() != 1;
}

// LIQUIDARETIRO(action, date, date before): "I" a new termination, "M" a change of the
// termination dated `date before`; the employee is the one current in NMCTATRA (XCODTRA
// when that table is not open).
Value fnLiquidaRetiro(rt::Frame& f) {
    Termination t;
    Table employees = Table::byAlias("NMCTATRA");
    // At the end of the table there is no current employee, so XCODTRA is used then too.
    t.employee = employees.isOpen() && !employees.eof() ? codeOf(employees) : textVar("XCODTRA");
    t.date = dateOf(f.arg(2));
    bool change = f.arg(1).isString() && rt::upperName(f.arg(1).str()) == "M";
    // A previous date of 0 is how store recognises a new termination. Anything but "M" as the
    // action counts as one.
    t.previous = change ? dateOf(f.arg(3)) : 0;
    SettlementOutcome outcome = settleTermination(t);
    // A settlement already done counts as success. Busy rows, tables that did not open and an
    // unknown employee all give false.
    return Value::logical(outcome == SettlementOutcome::Stored || outcome == SettlementOutcome::AlreadyDone);
}

}  // namespace

SettlementOutcome settleTermination(const Termination& in) {
    if (doneInThisStore()) return SettlementOutcome::AlreadyDone;
    // The keepers are undone in reverse order: the employee's row is put back while the table is
    // still open, then the tables are let go, and the work area comes last.
    AreaKeeper keepArea;
    SettlementTables tables;
    if (!tables.open()) return SettlementOutcome::NotOpened;
    const Table& employee = *tables.employees;
    RowKeeper keepEmployee(employee);
    employee.order(kEmployeeByCode);
    std::string code = rt::upperName(in.employee);
    // The code is compared again after the seek, so that a row is accepted only on an exact match.
    if (code.empty() || !employee.seek(Value::string(code)) || codeOf(employee) != code)
        return SettlementOutcome::NoEmployee;
    employee.select();
    // The date is published and the employee's area selected before compute starts evaluating
    // concepts.
    setPublic("DFECHRET", Value::date(in.date));
    Figures figures = compute(tables, employee, in.date);
    SettlementOutcome outcome = store(tables, employee, in, figures);
    // The mark is updated only where the variable already exists, and a refused settlement leaves
    // it alone so that it can be tried again.
    if (outcome == SettlementOutcome::Stored && rt::runtime().memvars.exists("NVECESLIQ"))
        setPublic("NVECESLIQ", Value::integer(2));
    return outcome;
}

void registerSettlementFunctions() {
    // Makes the settlement callable by name from the application's expressions. The table is
    // static, so it outlives this call.
    static constexpr rt::NamedFunction kFunctions[] = {{"LIQUIDARETIRO", fnLiquidaRetiro}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

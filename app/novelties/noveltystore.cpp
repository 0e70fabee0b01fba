// ACTUA_NOV1, ACTUA_NOV2 and the deletion of a novelty, each all or nothing.
#include "app/novelties/noveltystore.h"

#include <optional>
#include <string_view>

#include "app/novelties/noveltycodes.h"
#include "app/novelties/noveltyrows.h"
#include "app/novelties/terminationjournal.h"
#include "app/novelties/vacationdays.h"
#include "app/payroll/concepts.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/shell/boundedlock.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::novelties {

namespace {

using rt::Value;
using payroll::dateVar;

// Writes, rewrites and deletes a novelty across NOVEDAD and, by class, VACAC, the settlement
// tables and the employee's row. storeNovelty and deleteNovelty both check the period, find the
// tables by alias, take their locks through one Claims object and only then write, so the tables
// must already be open. A novelty can span several NOVEDAD rows with no number of their own:
// employee, type, class, start and the stamp of the last save hold them together, and the same
// stamp links the vacation row. Most helpers move a table's current record and leave it there for
// the caller to read, write or delete.
constexpr const char* kNoveltiesName = "Novedades (nmvNoved.tbl)";
constexpr const char* kVacationsName = "Vacaciones (nmvVacac.tbl)";
constexpr const char* kSettlementsName = "Liquidaciones (NMLIQUID.DBF)";
constexpr const char* kSettlementHistoryName = rt::uiText<u8"Histórico de Liquidaciones (NMHISLIQ.DBF)">;
constexpr const char* kEmployeesName = "Trabajadores (NMCTATRA.DBF)";

// The locks of one change, taken before its first write and let go when it ends. A refusal
// lets every lock taken so far go and tells the operator which table is busy.
class Claims {
public:
    // Copying is ruled out because each copy's destructor would release the same locks again.
    Claims() = default;
    ~Claims() { releaseAll(); }
    Claims(const Claims&) = delete;
    Claims& operator=(const Claims&) = delete;

    bool file(const Table& t, std::string_view what) {
        if (lockWithinBound([&] { return t.lockFile(); })) {
            files_.push_back(t);
            return true;
        }
        return refuse(what);
    }
    // The table's current record.
    bool record(const Table& t, std::string_view what) {
        // Locks whichever record is current, so the caller has to seek the right row first.
        if (lockWithinBound([&] { return t.lock(); })) {
            records_.push_back(t);
            return true;
        }
        return refuse(what);
    }

private:
    // The locks go before the message appears, so other terminals are not held up while the
    // operator reads it. The result is false in every case, which lets file() and record() return
    // it directly.
    bool refuse(std::string_view what) {
        releaseAll();
        msgStop(rt::uiText<u8"La tabla de "> + std::string(what) + rt::uiText<u8" está en uso en otra terminal."> +
                    rt::uiText<u8"\nNo se guardó ningún cambio; intente de nuevo.">,
                kAttention);
        return false;
    }
    // Emptying both lists matters after a refusal: the destructor runs this again later and must
    // find nothing left to unlock.
    void releaseAll() {
        for (const Table& t : records_) t.unlock();
        for (const Table& t : files_) t.unlockFile();
        records_.clear();
        files_.clear();
    }
    std::vector<Table> files_, records_;
};

// Text forms of the moment of saving, written to DIAREG and HORAREG. They are part of the key by
// which a novelty's rows are found again.
struct Stamp {
    std::string date, time;
};

// The clock is read once, so date and time belong to the same instant even around midnight.
Stamp stampNow() {
    rt::lib::LocalNow now = rt::lib::localNow();
    return {dtosText(now.julian), rt::lib::timeText(now.msOfDay, false)};
}

// The table open under `alias`; the operator told when it is not.
std::optional<Table> openAlias(const char* alias, std::string_view what) {
    Table t = Table::byAlias(alias);
    if (t.isOpen()) return t;
    msgStop(rt::uiText<u8"La tabla de "> + std::string(what) + " no está abierta.", kAttention);
    return std::nullopt;
}

// The employee's row current in NMCTATRA.
bool seekEmployee(const Table& employees, const std::string& employee) {
    AreaKeeper keep;
    employees.order(1);
    // The code is sought in upper case and padded to 12 characters: "ab1" becomes "AB1" and nine
    // spaces. The comparison afterwards confirms that the row reached is really this employee's.
    return employees.seek(Value::string(padRight(rt::upperName(employee), 12))) &&
           sameCode(employees, "CODTRA", employee);
}

// The first row for which `match` holds, current; false at the end.
template <class Match>
bool findRow(const Table& t, Match&& match) {
    // A plain walk from the top in the table's current order. On success the matching row stays
    // current, which callers rely on when they write or remove it next.
    for (t.goTop(); !t.eof(); t.skip())
        if (match(t)) return true;
    return false;
}

// LIQUIDAC's row of the employee's termination on `date`.
bool findSettlement(const Table& settlements, const std::string& employee, int64_t date) {
    return findRow(settlements, [&](const Table& t) { return sameCode(t, "CODTRA", employee) && t.date("FEC_LIQ") == date; });
}

// The period amounts a vacation row keeps: A01, D00, D01 (A00 evaluated first).
struct VacationAmounts {
    double transport = 0, health = 0, pension = 0;
};

// Evaluates the concepts against the current NMCTATRA row, so the employee must be sought first.
// An empty result means one of the three extra tables could not be opened, and the operator has
// been told.
std::optional<VacationAmounts> vacationAmounts(const Table& employees) {
    AreaKeeper keep;
    TableForCall history("NMHISTRA", textVar("NMHISTRA"),
                         {textVar("NMHITRX1"), textVar("NMHITRX2"), textVar("NMHITRX3"), textVar("NMHITRX4")}, false);
    TableForCall concepts("NMCONCEP", textVar("NMCONCEP"), {textVar("NMCOCEX1")}, false);
    TableForCall variations("NMTRATRA", textVar("NMTRATRA"), {textVar("NMTRTRX1")}, false);
    if (!history.isOpen() || !concepts.isOpen() || !variations.isOpen()) {
        msgStop(rt::uiText<u8"alguno de estos tres ficheros, Histórico, Conceptos o Variaciones, se encuentra en uso "
                           u8"en otra terminal">,
                kAttention);
        return std::nullopt;
    }
    employees.select();
    auto value = [](const char* code) {
        return payroll::evaluateConceptAlone(code, payroll::Evaluator::Single).value;
    };
    setPublic("LISTA_CON", Value::string(" "));
    // A00's result is dropped; what counts is that it runs ahead of A01, D00 and D01.
    value("A00");
    VacationAmounts a;
    // With LDESCQUINC on and a vacation that is not short of the period, A01 is not evaluated at
    // all and the transport amount is 0.
    bool noTransport = logicalVar("LDESCQUINC") && !payroll::vacationShortOfPeriod();
    a.transport = noTransport ? 0 : value("A01");
    a.health = value("D00");
    a.pension = value("D01");
    return a;
}

// One novelty row (ACTUA_NOV2's fields by type) on the current, locked record.
void writeRow(const Table& t, const Novelty& n, const PeriodRow& r, bool first, const Stamp& stamp,
              const std::optional<VacationDays>& vacation) {
    // The cut is the end of this row's own period, so a novelty running from March into April
    // files its rows under MES "03" and "04".
    Ymd cut = ymdOf(r.cut);
    t.put("CODTRA", Value::string(rt::upperName(n.employee)));
    t.put("FECHCORTE", Value::date(r.cut));
    t.put("NOV_TIP", Value::string(n.type));
    t.put("NOV_CLA", Value::string(n.cls));
    // Only the first row carries FEC_INI; storeNovelty recognises it by that when it rewrites a
    // novelty. FEC_FIN, despite its name, holds the novelty's start on every row, and keyOfRow,
    // noveltyOfRow and belongsTo read the start from there.
    t.put("FEC_INI", Value::date(first ? n.start : 0));
    t.put("FEC_FIN", Value::date(n.start));
    t.put("MES", Value::string(zeroPadded(cut.m, 2)));
    t.put("ANIO", Value::string(zeroPadded(cut.y, 4)));
    t.put("DIAREG", Value::string(stamp.date));
    t.put("HORAREG", Value::string(stamp.time));
    t.put("DESDE", Value::date(r.from));
    t.put("HASTA", Value::date(r.to));
    // DIAS_TOT repeats the whole novelty's days on its rows, while DIAS_ACU starts from the days
    // of this row alone. The branches below adjust both by type and class.
    int total = n.days, days = r.days, employer = 0;
    double base = 0;
    if (n.type == "1") {
        employer = r.employerDays;
        base = n.base;
        t.put("COD_NOV", Value::string(n.diagnosis));
        t.put("SERIE", Value::string(n.series));
        t.put("RADICA", Value::string(n.filing));
    } else if (n.type == "2" || n.type == "4") {
        // Terminations and transfers take no days in the period; class "21" alone keeps its total.
        total = n.cls == "21" ? n.days : 0;
        days = 0;
    } else if (n.cls == "52" || n.cls == "53") {
        // These classes have a single row, which carries all the days even past the period's end:
        // 10 days with 4 left in the period store 10 in DIAS_ACU and DIAS_PAT, though HASTA stays
        // at the period's end.
        days = employer = n.days;
    } else {
        // Here DIAS_PAT holds working days, on the first row only, so that adding up the rows does
        // not count them twice.
        employer = first ? n.workingDays : 0;
    }
    t.put("DIAS_TOT", Value::integer(total));
    t.put("DIAS_ACU", Value::integer(days));
    t.put("DIAS_PAT", Value::integer(employer));
    t.put("VALOR", Value::number(base, 2));
    t.put("FECULTVAC", Value::date(first && isVacation(n.cls) && vacation ? vacation->previousVacation : 0));
    t.put("LINCPARFVC", Value::logical(first && n.cls == "51" && n.wholePeriod));
}

// The vacation row of a first row of class "51" or "52", on the current, locked record.
void writeVacationRow(const Table& t, const Novelty& n, const VacationDays& v, const VacationAmounts& a,
                      const Stamp& stamp) {
    // Class "51" uses up working days; class "52" uses the novelty's days.
    int used = n.cls == "51" ? n.workingDays : n.days;
    bool whole = n.cls == "51" && n.wholePeriod;
    t.put("CODTRA", Value::string(rt::upperName(n.employee)));
    t.put("FECHCORTE", Value::date(payroll::payDate()));
    t.put("FECHNOV", Value::date(n.start));
    t.put("NOV_CLA", Value::string(n.cls));
    t.put("DESDE", Value::date(n.start));
    t.put("HASTA", Value::date(n.start + n.days));
    t.put("PERDESDE", Value::date(v.previousVacation));
    t.put("PERHASTA", Value::date(v.serviceEnd));
    t.put("DAYACUM", Value::number(v.earned, 2));
    t.put("DAYUSAD", Value::number(used, 2));
    t.put("DAYSLDO", Value::number(v.earned - n.workingDays, 2));
    // The three amounts are kept only for class "51" with the whole period chosen; otherwise zeros
    // are written, which also clears old amounts when an existing row is rewritten.
    t.put("SUB_TRANS", Value::number(whole ? a.transport : 0, 2));
    t.put("EPS", Value::number(whole ? a.health : 0, 2));
    t.put("PENSION", Value::number(whole ? a.pension : 0, 2));
    t.put("DIAREG", Value::string(stamp.date));
    t.put("HORAREG", Value::string(stamp.time));
}

// The vacation row of a stored novelty: employee, class, start and stamp.
bool findVacationRow(const Table& vacations, const NoveltyKey& k) {
    return findRow(vacations, [&](const Table& t) {
        return sameCode(t, "CODTRA", k.employee) && t.text("NOV_CLA") == k.cls && t.date("FECHNOV") == k.start &&
               t.text("DIAREG") == k.stampDate && t.text("HORAREG") == k.stampTime;
    });
}

// The termination's settlement undone: COND_EMP back from COND_ANT, the settlement row and its
// history row deleted. Every lock is held already.
void removeSettlement(const Table& settlements, const Table& history, const Table& employees, const NoveltyKey& k) {
    if (findSettlement(settlements, k.employee, k.start)) {
        // COND_ANT is read while the settlement row is still current, so the status has to go back
        // before that row is removed.
        if (seekEmployee(employees, k.employee)) employees.put("COND_EMP", Value::string(settlements.text("COND_ANT")));
        settlements.remove();
    }
    // Looked for separately, so a history row goes even when LIQUIDAC had no row for the date.
    if (findSettlementHistory(history, k.employee, k.start)) history.remove();
}

// The settlement's tables and the employee's row, locked for a termination.
struct ClaimedSettlement {
    Table settlements, history, employees;
};

// The locks go into the caller's Claims and so last until its change ends. A busy table here also
// releases the NOVEDAD and VACAC locks taken earlier, and the caller must stop on an empty result.
std::optional<ClaimedSettlement> claimSettlement(Claims& claims, const Table& employees, const std::string& employee) {
    std::optional<Table> settlements = openAlias("LIQUIDAC", kSettlementsName);
    std::optional<Table> history = openAlias("HISTLIQ", kSettlementHistoryName);
    if (!settlements || !history) return std::nullopt;
    if (!claims.file(*settlements, kSettlementsName) || !claims.file(*history, kSettlementHistoryName)) return std::nullopt;
    // An employee no longer on file has no row to lock (nor a status to put back).
    if (seekEmployee(employees, employee) && !claims.record(employees, kEmployeesName)) return std::nullopt;
    return ClaimedSettlement{*settlements, *history, employees};
}

// The pending note of a termination entered; the operator told when it cannot be written.
bool notePending(const Table& employees, const Novelty& n, const Stamp& stamp) {
    // COND_EMP is read before the settlement function runs, so the note keeps the status the
    // employee had until then.
    std::string status = seekEmployee(employees, n.employee) ? employees.text("COND_EMP") : std::string();
    if (notePendingTermination({rt::upperName(n.employee), n.start, stamp.date, stamp.time, status})) return true;
    msgStop(rt::uiText<u8"No se puede registrar el retiro: no se pudo escribir en la carpeta de la empresa.">, kAttention);
    return false;
}

// The function gets "I" for a new termination and "M" when the novelty was one already, then the
// new date and the earlier one. Moving a termination from day 100 to day 105 passes "M", 105, 100;
// a new one passes "I", 105 and an empty date. `changing` may be null as long as wasTermination is
// false.
bool callSettlement(const Table& employees, const Novelty& n, const NoveltyKey* changing, bool wasTermination) {
    seekEmployee(employees, n.employee);
    int64_t before = wasTermination ? changing->start : 0;
    setPublic("DFECANTLIQ", Value::date(before));
    setPublic("NVECESLIQ", Value::integer(1));
    AreaKeeper keep;
    employees.select();
    Value done = rt::runtime().call(kSettlementFunction, {Value::string(wasTermination ? "M" : "I"), Value::date(n.start),
                                                          Value::date(before)});
    // Only a logical false counts as a refusal; a result of any other type is taken as done.
    return !(done.isLogical() && !done.asLogical());
}

}  // namespace

// Letter case is ignored on both sides, since rows are stored in upper case but the code asked for
// may not be.
bool sameCode(const Table& t, const char* field, const std::string& want) {
    return rt::upperName(t.text(field)) == rt::upperName(want);
}

// The start comes from FEC_FIN, so every row of a split novelty gives the same key.
NoveltyKey keyOfRow(const Table& t) {
    return {t.text("CODTRA"), t.text("NOV_TIP"), t.text("NOV_CLA"), t.date("FEC_FIN"), t.text("DIAREG"), t.text("HORAREG")};
}

// Expects the novelty's first row to be current: working days and the whole-period choice are
// stored only there, and a later row would give 0 and false.
Novelty noveltyOfRow(const Table& t) {
    Novelty n;
    n.employee = t.text("CODTRA");
    n.type = t.text("NOV_TIP");
    n.cls = t.text("NOV_CLA");
    n.start = t.date("FEC_FIN");
    n.days = static_cast<int>(t.number("DIAS_TOT"));
    n.workingDays = static_cast<int>(t.number("DIAS_PAT"));
    // A class "11" leave spreads its employer days over its rows, so they are added up again: 2
    // days stored as 1 and 1 come back as 2.
    n.employerDays = n.cls == "11" ? employerDaysOf(n.employee, n.start) : static_cast<int>(t.number("DIAS_PAT"));
    n.base = t.number("VALOR");
    n.diagnosis = t.text("COD_NOV");
    n.series = t.text("SERIE");
    n.filing = t.text("RADICA");
    n.wholePeriod = t.get("LINCPARFVC").isLogical() && t.get("LINCPARFVC").asLogical();
    return n;
}

// The stamp tells apart two novelties of the same employee, type, class and start that were saved
// at different times.
bool belongsTo(const Table& t, const NoveltyKey& k) {
    return sameCode(t, "CODTRA", k.employee) && t.text("NOV_TIP") == k.type && t.text("NOV_CLA") == k.cls &&
           t.date("FEC_FIN") == k.start && t.text("DIAREG") == k.stampDate && t.text("HORAREG") == k.stampTime;
}

bool currentPeriodOnly(int64_t start) {
    int64_t from = dateVar("XDESDE"), to = dateVar("XHASTA");
    // Two conditions must hold: the cut date on show is the end of the current period, and the
    // start lies within it, both ends included. A start of 0 skips the second one, and an empty
    // XHASTA refuses everything.
    bool current = to > 0 && dateVar("DFECHNOV") == to;
    bool inside = start == 0 || (start >= from && start <= to);
    if (current && inside) return true;
    alert(rt::uiText<u8"No puede Incluír, Modificar o Borrar datos de períodos diferentes al actual">, {kAccept},
          rt::uiText<u8"Atención">);
    return false;
}

bool findSettlementHistory(const Table& history, const std::string& employee, int64_t date) {
    AreaKeeper keep;
    // When the active order's key begins with CODTRA, only the employee's own run of rows is read,
    // ending at the first other code. Without such an order the whole table is walked.
    if (history.currentOrder() > 0 && history.orderKey(history.currentOrder()).rfind("CODTRA", 0) == 0) {
        history.seek(Value::string(padRight(rt::upperName(employee), 12)), true);
        for (; !history.eof() && sameCode(history, "CODTRA", employee); history.skip())
            if (history.date("FECH_LIQ") == date) return true;
        return false;
    }
    return findRow(history, [&](const Table& t) { return sameCode(t, "CODTRA", employee) && t.date("FECH_LIQ") == date; });
}

int employerDaysOf(const std::string& employee, int64_t start) {
    Table t = Table::byAlias("NOVEDAD");
    if (!t.isOpen()) return 0;
    AreaKeeper keep;
    // noveltyOfRow calls this halfway through reading a row of the same table. Without the return
    // to this record, its remaining fields would be read from wherever the walk ended.
    int64_t rec = t.recNo();
    double sum = 0;
    for (t.goTop(); !t.eof(); t.skip())
        if (sameCode(t, "CODTRA", employee) && t.text("NOV_TIP") == "1" && t.text("NOV_CLA") == "11" &&
            t.date("FEC_FIN") == start)
            sum += t.number("DIAS_PAT");
    t.goTo(rec);
    return static_cast<int>(sum);
}

// A null `changing` stores a new novelty; otherwise it names the rows to replace, by the values
// they had before the edit.
bool storeNovelty(const Novelty& n, const NoveltyKey* changing) {
    if (!currentPeriodOnly(n.start)) return false;
    std::optional<Table> novelties = openAlias("NOVEDAD", kNoveltiesName);
    std::optional<Table> employees = openAlias("NMCTATRA", kEmployeesName);
    if (!novelties || !employees) return false;
    if (!seekEmployee(*employees, n.employee)) return false;
    AreaKeeper keepArea;
    bool termination = isTermination(n.cls);
    bool wasTermination = changing && isTermination(changing->cls);
    // Checked up front, because a termination cannot be completed without this function.
    if (termination && !isDefined(kSettlementFunction)) {
        msgStop(rt::uiText<u8"No se puede calcular la liquidación del retiro: la función "> +
                    std::string(kSettlementFunction) + rt::uiText<u8" no está disponible.">,
                kAttention);
        return false;
    }
    // Everything computed before anything is locked or written.
    std::vector<PeriodRow> rows =
        splitIntoPeriods({n.type, n.cls, n.start, n.days, n.employerDays, payroll::payType(), dateVar("XHASTA")});
    std::optional<VacationDays> vacation;
    std::optional<VacationAmounts> amounts;
    if (isVacation(n.cls)) {
        seekEmployee(*employees, n.employee);
        vacation = computeVacation(n.cls, n.start);
        if (!vacation) return false;
        // Sought again because vacationAmounts works on the current employee row, which
        // computeVacation may have moved.
        seekEmployee(*employees, n.employee);
        amounts = vacationAmounts(*employees);
        if (!amounts) return false;
    }
    // A change from a vacation to another class needs VACAC as well, since the old vacation row
    // has to go.
    bool keepsVacation = isVacation(n.cls) || (changing && isVacation(changing->cls));
    std::optional<Table> vacations;
    if (keepsVacation && !(vacations = openAlias("VACAC", kVacationsName))) return false;

    // Declared outside the branches so that the locks last through the commits and are released on
    // every return. The order is NOVEDAD, VACAC, then the settlement tables, as in deleteNovelty.
    Claims claims;
    if (!claims.file(*novelties, kNoveltiesName)) return false;
    if (vacations && !claims.file(*vacations, kVacationsName)) return false;
    std::optional<ClaimedSettlement> settlement;
    if (termination || wasTermination) {
        settlement = claimSettlement(claims, *employees, n.employee);
        if (!settlement) return false;
    }
    // Only a change to another kind of novelty undoes the settlement here. A termination that
    // stays one is passed to the settlement function with its earlier date.
    if (wasTermination && !termination) removeSettlement(settlement->settlements, settlement->history, *employees, *changing);
    // One stamp serves all rows of this save, the vacation row included. A change therefore gives
    // the novelty a new key, and the old one should not be used afterwards.
    Stamp stamp = stampNow();
    // A termination entered is noted as pending until every table is committed.
    bool noted = termination && !changing;
    if (noted && !notePending(*employees, n, stamp)) return false;
    if (termination && !callSettlement(*employees, n, changing, wasTermination)) {
        // A refused settlement leaves no termination to finish, so its note must not stay behind.
        if (noted) clearPendingTermination();
        return false;
    }
    if (noted) crashPoint("retiro");
    const Table& t = *novelties;
    bool rewroteFirst = false;
    if (changing) {
        for (t.goTop(); !t.eof(); t.skip()) {
            if (!belongsTo(t, *changing)) continue;
            // The old first row is reused and the other old rows are deleted. Going from three
            // rows to two rewrites one, deletes two and appends one below.
            if (t.date("FEC_INI") > 0 && !rewroteFirst) {
                writeRow(t, n, rows.front(), true, stamp, vacation);
                rewroteFirst = true;
            } else {
                t.remove();
            }
        }
    }
    // Starts at 1 when the first row was rewritten above, and at 0 for a new novelty or when no
    // old row carried FEC_INI.
    for (size_t i = rewroteFirst ? 1 : 0; i < rows.size(); ++i) {
        t.append();
        writeRow(t, n, rows[i], i == 0, stamp, vacation);
    }
    if (vacations) {
        // The search uses the old key, stamp included, and leaves the row current. It is then
        // overwritten if the novelty is still a vacation, or removed if it no longer is; a
        // vacation without a row gets one appended.
        bool found = changing && findVacationRow(*vacations, *changing);
        if (vacation) {
            if (!found) vacations->append();
            writeVacationRow(*vacations, n, *vacation, *amounts, stamp);
        } else if (found) {
            vacations->remove();
        }
        vacations->commit();
    }
    t.commit();
    // The note is cleared after the last commit, so a run that stops earlier still leaves it to be
    // found.
    if (noted) clearPendingTermination();
    return true;
}

bool deleteNovelty(const NoveltyKey& key) {
    if (!currentPeriodOnly()) return false;
    std::optional<Table> novelties = openAlias("NOVEDAD", kNoveltiesName);
    std::optional<Table> employees = openAlias("NMCTATRA", kEmployeesName);
    if (!novelties || !employees) return false;
    AreaKeeper keepArea;
    // Unlike storeNovelty, a deletion goes ahead when VACAC is not open, and then leaves the
    // vacation row alone.
    Table vacations = isVacation(key.cls) ? Table::byAlias("VACAC") : Table();
    Claims claims;
    if (!claims.file(*novelties, kNoveltiesName)) return false;
    if (vacations.isOpen() && !claims.file(vacations, kVacationsName)) return false;
    if (isTermination(key.cls)) {
        std::optional<ClaimedSettlement> settlement = claimSettlement(claims, *employees, key.employee);
        if (!settlement) return false;
        // Runs only once every lock is held, so a busy table stops the deletion before anything
        // has changed.
        removeSettlement(settlement->settlements, settlement->history, *employees, key);
    }
    const Table& t = *novelties;
    // The walk covers the whole table because a split novelty has a row in each period it touches,
    // later cut dates included.
    for (t.goTop(); !t.eof(); t.skip())
        if (belongsTo(t, key)) t.remove();
    if (vacations.isOpen() && findVacationRow(vacations, key)) vacations.remove();
    t.commit();
    return true;
}

}  // namespace app::novelties

// NOM0501, NOM0502, PERIODO and RGONOM.
#include "app/payroll/posting.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/journal.h"
#include "app/payroll/lastperiod.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/paydateform.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/reversalrows.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/reindex.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/semaphore.h"
#include "app/shell/tabledefs.h"
#include "app/shell/tableaccess.h"
#include "app/shell/terminals.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/cdx_store.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

using rt::Value;

std::string dateText(int64_t jd) { return payDateText(jd); }

// The company semaphore held for the lifetime of the object. In automatic mode nothing is
// asked: a semaphore its holder left set is freed (and logged), one a live holder keeps
// ends the operation with a message.
class CompanyHold {
public:
    CompanyHold() {
        if (otherTerminalsActive()) {
            msgStop(rt::uiText<u8"Por favor reintente más tarde.\nEn el momento hay Usuarios usando el Sistema.">, kAttention);
            return;
        }
        if (!automaticMode()) {
            handle_ = semLock(5);
            return;
        }
        handle_ = semLockUnattended(5);
        if (handle_ < 0) {
            std::string holder = semHolder();
            msgStop(rt::uiText<u8"El Semáforo de la empresa está en rojo: "> +
                        (holder.empty() ? std::string("otro proceso") : "la terminal " + holder) +
                        rt::uiText<u8" trabaja en ella.\nPor favor reintente más tarde.">,
                    kAttention);
        }
    }
    ~CompanyHold() {
        if (handle_ >= 0) semUnlock(handle_);
    }
    CompanyHold(const CompanyHold&) = delete;
    CompanyHold& operator=(const CompanyHold&) = delete;
    bool held() const { return handle_ >= 0; }

private:
    int64_t handle_ = -1;
};

// The tables an operation opened, closed when it ends whatever way it ends (really closed:
// see closeOpenedTable).
class OpenTables {
public:
    OpenTables() = default;
    OpenTables(const OpenTables&) = delete;
    OpenTables& operator=(const OpenTables&) = delete;
    ~OpenTables() { closeAll(); }
    void closeAll() {
        for (auto it = aliases_.rbegin(); it != aliases_.rend(); ++it) closeOpenedTable(*it);
        aliases_.clear();
    }
    bool open(const std::string& alias, const char* fileVar, const std::string& mode,
              std::initializer_list<const char*> indexVars) {
        std::vector<std::string> indexes;
        for (const char* v : indexVars) indexes.push_back(textVar(v));
        if (!openTable(alias, textVar(fileVar), mode, indexes)) return false;
        aliases_.push_back(alias);
        return true;
    }
    void keep(const std::string& alias) { aliases_.push_back(alias); }

private:
    std::vector<std::string> aliases_;
};

// G_ACTSAL and the posting run while the loop runs; off again however it ends.
class PostingActive {
public:
    explicit PostingActive(const Period& p) {
        postingRun().active = true;
        postingRun().periodStart = p.start;
        postingRun().periodEnd = p.end;
        postingRun().done.clear();
        postingRun().concepts.clear();
        postingRun().missingReported.clear();
        postingRun().variations.clear();
        pub::G_ACTSAL.set(Value::logical(true));
    }
    ~PostingActive() {
        postingRun().active = false;
        postingRun().totals.finish();
        postingRun().done.clear();
        postingRun().concepts.clear();
        postingRun().variations.clear();
        for (const std::string& alias : postingRun().userTables)
            closeOpenedTable(alias);
        postingRun().userTables.clear();
        pub::G_ACTSAL.set(Value::logical(false));
    }
    PostingActive(const PostingActive&) = delete;
    PostingActive& operator=(const PostingActive&) = delete;
};

// The tables the loop reads or writes for every employee, held under their file locks while it
// runs. The posting holds the company and refuses while another terminal works in it, so
// nobody else writes them meanwhile: the engine keeps their records and index pages in
// memory and buffers the appends, and the loop makes no system call per row. Whatever is
// kept goes to the files at each commit (every kEmployeesPerCommit employees and at the end)
// and when a lock is released: the journal first, so that its rows precede the balances
// they describe, then the rest, each table's records before its index pages. Held with
// `balancesAfterJournal`, a table writes none of its records before the journal's rows are
// in the file whatever sends them out (journal.h, writeAfterJournal), so the journal's rows
// wait in memory with the balances they describe instead of going out one by one. A posting
// killed in between leaves the history and journal bags marked half-written; the reversal
// rebuilds them.
class PostingHold {
public:
    explicit PostingHold(bool balancesAfterJournal = false) : afterJournal_(balancesAfterJournal) {}
    PostingHold(const PostingHold&) = delete;
    PostingHold& operator=(const PostingHold&) = delete;
    ~PostingHold() {
        try {
            release();
        } catch (...) {
            // Reported through the error block; the areas close with the operation.
        }
    }
    // Holds the table open under `alias` (nothing when it is not open or the lock is refused:
    // the posting then works on it as on any shared table).
    void hold(const std::string& alias) {
        Table t = Table::byAlias(alias);
        if (!t.isOpen() || t.fileLocked() || !t.lockFile()) return;
        held_.push_back(alias);
        // Its balance writes go out after the journal's rows: the rows need not go one by one.
        if (afterJournal_ && alias != kJournalAlias) writeAfterJournal(t);
    }
    void commit() {
        for (const std::string& alias : held_)
            if (Table t = Table::byAlias(alias); t.isOpen()) t.commit();
    }
    void release() {
        std::vector<std::string> held = std::move(held_);
        held_.clear();
        for (const std::string& alias : held)
            if (Table t = Table::byAlias(alias); t.isOpen()) {
                if (t.fileLocked()) t.unlockFile();
                if (afterJournal_) stopWritingAfterJournal(t);
            }
    }

private:
    bool afterJournal_ = false;
    std::vector<std::string> held_;   // in commit order: the journal first
};

// The bags of the history and of the journal that a posting killed before its commit left
// half-written, rebuilt from their tables (the posting and the reversal hold the company, so
// the tables can be had alone). False when one could not be rebuilt.
bool repairKeptBags() {
    std::string folder = pub::G_CAMINO.text();
    for (const char* file : {"NMHISTRA.DBF", kJournalFile}) {
        const tables::TableDef* def = tables::findTable(file);
        if (!def || !fileExists(folder + file)) continue;
        for (const tables::Tag& tag : def->tags) {
            std::string bag = folder + tag.bag;
            if (!fileExists(bag) || !rt::tables::indexLeftHalfWritten(rt::paths::resolve(bag))) continue;
            std::vector<tables::Tag> tags;
            for (const tables::Tag& t : def->tags)
                if (t.bag == tag.bag) tags.push_back(t);
            if (!buildBag(folder + file, bag, tags)) return false;
        }
    }
    return true;
}

// A posted period within [start, end].
bool alreadyPosted(const Table& periods, const Period& p) {
    for (periods.goTop(); !periods.eof(); periods.skip())
        if (periods.date("FECHA_DES") >= p.start && periods.date("FECHA_HAS") <= p.end) return true;
    return false;
}

// RGONOM's question over XDESDE and XHASTA: `locked` only confirms them; otherwise the range
// typed goes to `put`. True when accepted with both dates given.
bool rangeAsked(const std::string& title, bool locked, void (*put)(std::string_view, Value)) {
    int64_t from = dateVar("XDESDE"), to = dateVar("XHASTA");
    std::optional<bool> shown;
    if (PayrollSettingsScreen* screen = ui::screen<PayrollSettingsScreen>()) {
        DateRangeForm form{title, from, to, locked};
        shown = screen->dateRange(form);
        from = form.from;
        to = form.to;
    }
    bool accepted = shown ? *shown
                          : locked ? ui::port().confirmDateRange(title, from, to) : ui::port().askDateRange(title, from, to);
    if (!accepted) return false;
    if (!locked) {
        put("XDESDE", Value::date(from));
        put("XHASTA", Value::date(to));
    }
    return from > 0 && to > 0;
}

bool askRange(const char* title) { return rangeAsked(title, true, nullptr); }

void publishPeriod(const Period& p) {
    pub::XDESDE.set(Value::date(p.start));
    pub::XHASTA.set(Value::date(p.end));
}

void setPayDate(int64_t d) {
    pub::G_FECHA.set(Value::string(dateText(d)));
    putCurrentPeriod(d);
}

struct PostedConcept {
    std::string code;
    bool hasFormula = false;
};

// The concepts in code order, read once: nobody changes them while the posting holds the
// company, so the loop need not seek them for every employee.
std::vector<PostedConcept> conceptCodes(const Table& concepts) {
    std::vector<PostedConcept> codes;
    concepts.order(1);
    for (concepts.goTop(); !concepts.eof(); concepts.skip()) {
        std::string code = rt::upperName(concepts.text("CODCON"));
        if (!code.empty()) codes.push_back({code, !rt::upperName(concepts.text("FORMULA")).empty()});
    }
    return codes;
}

bool posted(char letter) { return letter == 'A' || letter == 'D' || letter == 'H'; }

// Rows of the history, its fields found once.
class HistoryWriter {
public:
    explicit HistoryWriter(const Table& history) : h_(history) {
        const char* names[] = {"CODTRA", "CODCON", "DESDE", "HASTA", "IMPORTE",
                               "VARIAC_1", "VARIAC_2", "VARIAC_3", "VARIAC_4", "VARIAC_5"};
        for (size_t i = 0; i < pos_.size(); ++i) pos_[i] = h_.fieldIndex(names[i]);
    }
    void append(const Value& employee, const Value& code, const Period& p, const ConceptResult& r) const {
        if (!h_.append()) return;
        // The area looked up once for the row's ten fields. One gone meanwhile raises the
        // error of a write to it rather than leave the appended row blank and uncounted.
        rt::tables::WorkArea* w = rt::tables::areas().area(h_.area());
        if (!w) rt::tables::failNoTable("");
        auto put = [w](int pos, const Value& v) {
            if (pos > 0) w->putField(pos, v);
        };
        put(pos_[0], employee);
        put(pos_[1], code);
        put(pos_[2], Value::date(p.start));
        put(pos_[3], Value::date(p.end));
        put(pos_[4], Value::number(r.value, 2));
        for (size_t i = 0; i < r.vars.size(); ++i) put(pos_[5 + i], Value::number(r.vars[i], 2));
        postingRun().totals.appended(h_);
    }

private:
    Table h_;
    std::array<int, 10> pos_{};
};

// The employee loop; false when a stored text set ERROR.
bool postEmployees(const Table& employees, const Table& conceptTable, const Table& history, const Period& p,
                   PostingHold& hold) {
    std::vector<PostedConcept> concepts = conceptCodes(conceptTable);
    std::vector<PublicVar> published;   // CON_<code> of each, in the same order
    published.reserve(concepts.size());
    for (const PostedConcept& c : concepts) published.emplace_back("CON_" + c.code);
    std::vector<Value> codeValues;   // each code as a text value, made once and shared
    codeValues.reserve(concepts.size());
    for (const PostedConcept& c : concepts) codeValues.push_back(Value::string(c.code));
    std::vector<int> numbers;   // each code's number among the concepts a posting computes
    numbers.reserve(concepts.size());
    for (const PostedConcept& c : concepts) numbers.push_back(conceptNumber(c.code));
    const PublicVar employeeVar("XCODTRA"), listVar("LISTA_CON"), conceptVar("XCODCON"), errorVar("ERROR");
    const HistoryWriter rows(history);
    employees.order(1);
    int sinceCommit = 0;
    for (employees.goTop(); !employees.eof(); employees.skip()) {
        const Value employeeCode = employees.get("CODTRA");
        const std::string employee = employeeCode.str();
        employeeVar.set(employeeCode);
        ui::port().waitText("Procesando Trabajador: " + rt::upperName(employee));
        listVar.set(Value::string(" "));
        postingRun().totals.employee(employeeCode.str());
        for (const PublicVar& v : published) v.set(Value::number(0, 2));
        postingRun().done.clear();
        for (size_t k = 0; k < concepts.size(); ++k) {
            const std::string& code = concepts[k].code;
            if (!posted(code[0]) || !concepts[k].hasFormula) continue;
            conceptVar.set(codeValues[k]);
            errorVar.set(Value::integer(0));
            // NMCONCEP is not moved here: the evaluation puts it on the concept's record when
            // its texts can see the record (conceptreaders.h), as a scan of the concepts would.
            bool before = postingRun().done.find(numbers[k], code) != nullptr;
            ConceptResult r = evaluateConcept(numbers[k], code, Evaluator::Posting);
            if (nonZero(r.value)) {
                published[k].set(Value::number(r.value, 2));
                const Value& listed = listVar.get();
                // Listed, later mentions read the value posted rather than compute it again
                // (a reference before the loop usually listed it already).
                if (!before || !listed.isString() || !postingRun().listed.contains(listed.str(), published[k].name()))
                    listVar.append(" ", published[k].name());   // in place: no copy of the list per result
                rows.append(employeeCode, codeValues[k], p, r);
            }
            if (errorVar.get().asDouble() != 0) return false;
        }
        if (++sinceCommit == kEmployeesPerCommit) {
            hold.commit();
            sinceCommit = 0;
        }
    }
    return true;
}

void refuse(const std::string& text) { msgStop(text, kAttention); }

Value fnNom0502(rt::Frame&) { return Value::logical(reversePayroll()); }
Value fnPeriodo(rt::Frame&) {
    loadLastPeriod();
    return Value::integer(0);
}

// RGONOM(row, column, locked, title): the range XDESDE .. XHASTA shown for acceptance, its
// dates editable unless `locked`; an accepted edit goes back to the caller's XDESDE and
// XHASTA. True only when accepted with both dates given.
Value fnRgoNom(rt::Frame& f) {
    std::string title = f.arg(4).isString() ? f.arg(4).str() : std::string();
    return Value::logical(rangeAsked(title, f.arg(3).isLogical() && f.arg(3).asLogical(), setCallerVar));
}

}  // namespace

bool automaticMode() {
    Value bag = pub::OAP1.get();
    return bag.isObject() && sel::lActuAutom(bag).asLogical();
}

void postPayroll() {
    CompanyHold hold;
    if (!hold.held()) return;
    if (!repairKeptBags()) {
        refuse(rt::uiText<u8"No se pudieron reconstruir los índices del histórico.\nNómina no actualizada.">);
        return;
    }
    OpenTables tables;
    if (!tables.open("NMCONCEP", "NMCONCEP", "S", {"NMCOCEX1"}) ||
        !tables.open("NMTRATRA", "NMTRATRA", "S", {"NMTRTRX1"}) ||
        !tables.open("NMHISTRA", "NMHISTRA", "S", {"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}) ||
        !tables.open("NMCTATRA", "NMCTATRA", "S", {"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}) ||
        !tables.open("LIQUIDAC", "NMLIQUID", "S", {"NMLIQUIX"}) ||
        !tables.open("NMFECNOM", "NMFECNOM", "S", {"NMFENOX1"}))
        return;
    Table periods = Table::byAlias("NMFECNOM"), employees = Table::byAlias("NMCTATRA");
    Table concepts = Table::byAlias("NMCONCEP"), history = Table::byAlias("NMHISTRA");
    if (!periods.hasField("ESTADO")) {
        refuse("La tabla de periodos no tiene el campo ESTADO.\nReconstruya las tablas de la empresa antes de actualizar.");
        return;
    }
    char type = payType();
    if (type == 'O') {
        refuse(rt::uiText<u8"La nómina de tipo Otra no tiene un periodo siguiente definido.\nNómina no actualizada.">);
        return;
    }
    std::optional<PostedPeriod> lastPosted = lastPostedPeriod(periods);
    std::optional<Period> last;
    if (lastPosted) last = lastPosted->period;
    if (lastPosted && lastPosted->incomplete) {
        refuse(rt::uiText<u8"La actualización del periodo "> + dateText(last->start) + " al " + dateText(last->end) +
               rt::uiText<u8" está incompleta.\nUd. debe cancelar actualización antes de actualizar otro periodo.">);
        return;
    }
    Period p = nextPostingPeriod(type, last, payDate(), dateVar(pub::G_FECHA_INI.name()));
    publishPeriod(p);
    bool automatic = automaticMode();
    if (!automatic && !askRange(rt::uiText<u8"Rango fechas para Actualización de Nómina">)) return;
    int64_t lastEnd = last ? last->end : 0;
    if (p.start <= lastEnd) {
        refuse("El comienzo del periodo debe ser mayor a " + dateText(lastEnd));
        return;
    }
    if (alreadyPosted(periods, p)) {
        refuse(rt::uiText<u8"Nómina ya actualizada">);
        return;
    }
    if (!automatic && !decis(rt::uiText<u8"¿ Desea actualizar nómina ?">)) return;
    if (!openJournal()) {
        refuse("No se pudo abrir el diario de saldos " + std::string(kJournalFile) + rt::uiText<u8".\nNómina no actualizada.">);
        return;
    }
    tables.keep(kJournalAlias);

    waitMessage(std::string("Procesando ...").substr(0, 11) + rt::uiText<u8" nómina.\nPor favor espere ...">);
    employees.goTop();
    if (employees.eof()) {
        waitMessageClose();
        refuse(rt::uiText<u8"Nómina no actualizada. No hay trabajadores ingresados en la Empresa">);
        return;
    }
    if (!periods.append()) {
        waitMessageClose();
        return;
    }
    periods.put("FECHA_DES", Value::date(p.start));
    periods.put("FECHA_HAS", Value::date(p.end));
    periods.put("ESTADO", Value::string(kIncompleteMark));
    periods.commit();
    int64_t periodRow = periods.recNo();
    periods.unlock();

    std::string payDateBefore = pub::G_FECHA.text();
    setPayDate(p.end);
    bool complete = false;
    {
        // The loans table, opened here when the company has one, is held with the rest.
        if (fileExists(pub::NMPRESTM.text()) && !Table::byAlias("PRESTAMO").isOpen())
            tables.open("PRESTAMO", "NMPRESTM", "S", {"NMPRESTX"});
        PostingHold hold(true);
        for (const char* alias : {kJournalAlias, "NMCTATRA", "PRESTAMO", "NMHISTRA", "NMCONCEP", "NMTRATRA",
                                  "LIQUIDAC", "NMFECNOM"})
            hold.hold(alias);
        PostingActive active(p);
        postingRun().totals.begin(history, p.start, p.end);
        waitMessageClose();
        waitMessage("Procesando Trabajador: ");
        complete = postEmployees(employees, concepts, history, p, hold);
        hold.commit();
        hold.release();
    }
    if (!complete) {
        pub::G_FECHA.set(Value::string(payDateBefore));
        putCurrentPeriod();
        refuse(rt::uiText<u8"Actualización incompleta. Ud. debe cancelar actualización.">);
        waitMessageClose();
        return;
    }
    periods.goTo(periodRow);
    if (periods.lock()) {
        periods.put("ESTADO", Value::string(" "));
        periods.commit();
        periods.unlock();
    }
    waitMessageClose();
    tables.closeAll();
    loadLastPeriod();
    setPayDate(payDateAfterPosting(type, p.end, p.end));
    showPayTypeOnBar();
}

bool reversePayroll() {
    CompanyHold hold;
    if (!hold.held()) return false;
    if (!repairKeptBags()) {
        refuse(rt::uiText<u8"No se pudieron reconstruir los índices del histórico.\nReintente la reversión.">);
        return false;
    }
    OpenTables tables;
    if (!tables.open("NMHISTRA", "NMHISTRA", "S", {"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}) ||
        !tables.open("NMTRATRA", "NMTRATRA", "S", {"NMTRTRX1"}) ||
        !tables.open("NMCTATRA", "NMCTATRA", "S", {"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}) ||
        !tables.open("LIQUIDAC", "NMLIQUID", "S", {"NMLIQUIX"}) ||
        !tables.open("NMFECNOM", "NMFECNOM", "S", {"NMFENOX1"}))
        return false;
    Table periods = Table::byAlias("NMFECNOM"), history = Table::byAlias("NMHISTRA");
    std::optional<PostedPeriod> last = lastPostedPeriod(periods);
    if (!last) {
        refuse(rt::uiText<u8"No hay Nómina para reversar">);
        return false;
    }
    publishPeriod(last->period);
    bool automatic = automaticMode();
    if (!automatic && !askRange(rt::uiText<u8"Rango fechas para reversión">)) return false;
    Period p{dateVar("XDESDE"), dateVar("XHASTA")};
    int64_t periodRow = 0;
    for (periods.goTop(); !periods.eof(); periods.skip())
        if (periods.date("FECHA_DES") == p.start && periods.date("FECHA_HAS") == p.end) periodRow = periods.recNo();
    if (periodRow == 0) {
        refuse(rt::uiText<u8"No hay información para su selección">);
        return false;
    }
    if (!automatic && !decis(rt::uiText<u8"¿ Desea reversar actualización ?">)) return false;
    if (!tables.open("NMCONCEP", "NMCONCEP", "E", {"NMCOCEX1"})) return false;

    waitMessage(rt::uiText<u8"Reversando actualización. \nPor favor espere ...">);
    PostingHold holdBalances;   // the employees' balances put back without a lock call each
    holdBalances.hold("NMCTATRA");
    if (!replayJournal(p.start)) {
        waitMessageClose();
        refuse(rt::uiText<u8"No se pudieron restituir todos los saldos del periodo.\nReintente la reversión.">);
        return false;
    }
    tables.keep(kJournalAlias);
    PostingHold holdHistory;   // the scan and the deletions without a system call per row
    holdHistory.hold("NMHISTRA");
    if (!deletePeriodRows(history, p, automatic)) {
        waitMessageClose();
        refuse(rt::uiText<u8"No se pudieron borrar todos los movimientos del periodo.\nReintente la reversión.">);
        return false;
    }
    holdHistory.release();
    periods.goTo(periodRow);
    if (!lockBounded(periods, automatic)) {
        waitMessageClose();
        return false;
    }
    periods.remove();
    periods.commit();
    periods.unlock();
    waitMessageClose();
    tables.closeAll();
    loadLastPeriod();
    setPayDate(payDateAfterReversal(payType(), p.end, dateVar(pub::G_FECHA_INI.name())));
    showPayTypeOnBar();
    return true;
}

void loadLastPeriod() {
    AreaKeeper keep;
    std::optional<PostedPeriod> last;
    {
        TableForCall periods("NMFECPER", pub::NMFECNOM.text(), {pub::NMFENOX1.text()}, false);
        if (periods.isOpen()) last = lastPostedPeriod(*periods);
    }
    pub::ULTDESDE.set(Value::date(last ? last->period.start : 0));
    pub::ULTHASTA.set(Value::date(last ? last->period.end : 0));
}

void registerPostingFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        rt::defineProcedure<postPayroll>("NOM0501"), {"NOM0502", fnNom0502},
        {"PERIODO", fnPeriodo}, {"RGONOM", fnRgoNom},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

// MOV_NOVED, ACC_NOVED, MOVI_NOVED2, SELEDLGNOV, SUMDIASPAT, ACTUA_NOV1 and ACTUA_NOV2: the
// novelty screen's logic.
#include "app/novelties/globals.h"
#include "app/novelties/noveltyform.h"

#include <algorithm>

#include "app/novelties/codepick.h"
#include "app/novelties/currentperiod.h"
#include "app/novelties/noveltycodes.h"
#include "app/novelties/noveltyrows.h"
#include "app/novelties/novelties.h"
#include "app/novelties/terminationjournal.h"
#include "app/novelties/vacationdays.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/globals.h"
#include "app/payroll/payvars.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screenrun.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::novelties {

namespace {

using rt::Value;
using payroll::dateVar;

constexpr int kSickLeaveEmployerDays = 3;

bool sameEmployee(const Table& t, const std::string& employee) {
    return rt::upperName(t.text("CODTRA")) == rt::upperName(employee);
}

// The sick-leave base the installation's script proposes.
double proposedBase(const Novelty& n) { return proposedSickLeaveBase(Value::string(n.employee)).asDouble(); }

ClassForm classFormFor(const Novelty& n, bool isNew) {
    ClassForm f;
    f.dialog = dialogOf(n.cls);
    f.title = typeText(n.type) + ":    " + classText(n.cls);
    f.novelty = n;
    f.periodStart = dateVar("XDESDE");
    f.periodEnd = dateVar("XHASTA");
    if (isNew) f.novelty.start = f.periodStart;
    if (isNew && n.cls == "11") f.novelty.employerDays = kSickLeaveEmployerDays;
    if (f.dialog == ClassDialog::SickLeave && (isNew || n.base == 0)) f.novelty.base = proposedBase(f.novelty);
    if (f.dialog == ClassDialog::Vacation) calendarDaysTyped(f);
    return f;
}

// The class dialog of `n`: true with the novelty accepted in `out` (its employee, type and
// class kept).
bool editNovelty(NoveltyScreen& screen, const Novelty& n, bool isNew, Novelty& out) {
    ClassForm form = classFormFor(n, isNew);
    if (!screen.editClass(form)) return false;
    out = form.novelty;
    out.employee = n.employee;
    out.type = n.type;
    out.cls = n.cls;
    return true;
}

// The kind dialog, then the class dialog, until a novelty is accepted ("&Salir" of the class
// dialog goes back to the kind dialog).
bool askNovelty(NoveltyScreen& screen, const Novelty& current, bool isNew, Novelty& out) {
    KindForm kind{current.type, current.cls};
    while (screen.chooseKind(kind)) {
        if (classText(kind.cls).find_first_not_of(' ') == std::string::npos || kind.cls.substr(0, 1) != kind.type) continue;
        bool sameKind = kind.type == current.type && kind.cls == current.cls;
        Novelty n = current;
        n.type = kind.type;
        n.cls = kind.cls;
        if (editNovelty(screen, n, isNew || !sameKind, out)) return true;
    }
    return false;
}

// The first row of a stored novelty, current in NOVEDAD.
bool findFirstRow(const Table& t, const NoveltyKey& key) {
    for (t.goTop(); !t.eof(); t.skip())
        if (belongsTo(t, key) && t.date("FEC_INI") > 0) return true;
    return false;
}

// --- functions callable by name ---

// The key of NOVEDAD's current row, or of record `rec` when given.
std::optional<NoveltyKey> keyOfCurrent(const Value& rec) {
    Table t = Table::byAlias("NOVEDAD");
    if (!t.isOpen()) return std::nullopt;
    if (rec.isNumber() && rec.asInt64() > 0) t.goTo(rec.asInt64());
    if (t.eof()) return std::nullopt;
    return keyOfRow(t);
}

// ACC_NOVED(action [, record]): "I" for the employee XCODTRA, "M" and "B" on NOVEDAD's row.
Value fnAccNoved(rt::Frame& f) {
    NoveltyScreen* screen = ui::screen<NoveltyScreen>();
    std::string action = rt::upperName(f.arg(1).isString() ? f.arg(1).str() : "");
    if (action == "I") return Value::logical(screen && addNovelty(*screen, pub::XCODTRA.text()));
    std::optional<NoveltyKey> key = keyOfCurrent(f.arg(2));
    if (!key) return Value::logical(false);
    if (action == "M") return Value::logical(screen && changeNovelty(*screen, *key));
    if (action == "B") return Value::logical(removeNovelty(*key));
    return Value::logical(false);
}

// MOVI_NOVED2(action): the kind and class dialogs for XCODTRA ("I") or NOVEDAD's row ("M").
Value fnMoviNoved2(rt::Frame& f) {
    std::string action = rt::upperName(f.arg(1).isString() ? f.arg(1).str() : "I");
    NoveltyScreen* screen = ui::screen<NoveltyScreen>();
    if (!screen) return Value::logical(false);
    if (action != "M") return Value::logical(addNovelty(*screen, pub::XCODTRA.text()));
    std::optional<NoveltyKey> key = keyOfCurrent(Value());
    return Value::logical(key && changeNovelty(*screen, *key));
}

// SELEDLGNOV(type, class): the class dialog for a new novelty of XCODTRA; stores it when accepted.
Value fnSeleDlgNov(rt::Frame& f) {
    NoveltyScreen* screen = ui::screen<NoveltyScreen>();
    if (!screen || !currentPeriodOnly()) return Value::logical(false);
    Novelty n;
    n.employee = pub::XCODTRA.text();
    n.type = codeText(f.arg(1));
    n.cls = codeText(f.arg(2));
    Novelty out;
    return Value::logical(editNovelty(*screen, n, true, out) && storeNovelty(out));
}

// The novelty of XCODTRA a script gives by position, from `first` on: type, class, start,
// calendar days, working days, employer days, base, diagnosis, series, filing number, whole
// period.
Novelty noveltyOfArgs(rt::Frame& f, int first) {
    auto text = [&](int n) { return f.arg(first + n).isString() ? rt::lib::trimmed(f.arg(first + n).str()) : std::string(); };
    auto count = [&](int n) { return static_cast<int>(f.arg(first + n).asInt64()); };
    Novelty n;
    n.employee = pub::XCODTRA.text();
    n.type = codeText(f.arg(first));
    n.cls = codeText(f.arg(first + 1));
    n.start = payroll::dateOf(f.arg(first + 2));
    n.days = count(3);
    n.workingDays = count(4);
    n.employerDays = count(5);
    n.base = f.arg(first + 6).asDouble();
    n.diagnosis = text(7);
    n.series = text(8);
    n.filing = text(9);
    n.wholePeriod = f.arg(first + 10).isLogical() && f.arg(first + 10).asLogical();
    return n;
}

// ACTUA_NOV1(type, class, start, days, working days, employer days, ...) -> the rows the
// novelty is stored as, one per payroll period it touches: {{DESDE, HASTA, DIAS_ACU,
// DIAS_PAT, FECHCORTE}, ...}.
Value fnActuaNov1(rt::Frame& f) {
    const Novelty n = noveltyOfArgs(f, 1);
    std::vector<Value> rows;
    for (const PeriodRow& r : splitIntoPeriods({n.type, n.cls, n.start, n.days, n.employerDays, payroll::payType(), dateVar("XHASTA")}))
        rows.push_back(Value::array({Value::date(r.from), Value::date(r.to), Value::integer(r.days), Value::integer(r.employerDays),
                                     Value::date(r.cut)}));
    Value split = Value::array(std::move(rows));
    pub::ACANTPER.setInCaller(split);
    return split;
}

// ACTUA_NOV2(action, type, class, start, days, ...) -> .T. when the novelty of XCODTRA was
// stored with its rows and its vacation or settlement records; "M" stores it in place of
// NOVEDAD's current novelty. Nothing is written when it is refused (the operator is told why).
Value fnActuaNov2(rt::Frame& f) {
    const std::string action = rt::upperName(f.arg(1).isString() ? f.arg(1).str() : "I");
    const Novelty n = noveltyOfArgs(f, 2);
    if (action != "M") return Value::logical(storeNovelty(n));
    std::optional<NoveltyKey> key = keyOfCurrent(Value());
    return Value::logical(key && storeNovelty(n, &*key));
}

// SUMDIASPAT([employee, start]): the employer days of the general sick leave of NOVEDAD's
// current row (or of the employee and start given).
Value fnSumDiasPat(rt::Frame& f) {
    if (f.has(1)) return Value::integer(employerDaysOf(f.arg(1).str(), payroll::dateOf(f.arg(2))));
    Table t = Table::byAlias("NOVEDAD");
    if (!t.isOpen() || t.eof()) return Value::integer(0);
    return Value::integer(employerDaysOf(t.text("CODTRA"), t.date("FEC_FIN")));
}

// The screen's tables, in the order they are opened (the vacation table's index file when
// the company has it).
std::vector<ScreenTable> noveltyScreenTables() {
    std::string company = pub::G_CAMINO.text();
    std::string novelties = pub::NMVNOVED.text();
    std::vector<std::string> vacationIndex;
    if (fileExists(company + "nmvVacac.cdx")) vacationIndex.push_back(company + "nmvVacac.cdx");
    return {{"NMFECNOM", pub::NMFECNOM.text(), {pub::NMFENOX1.text()}},
            {"NMCTATRA", pub::NMCTATRA.text(),
             {pub::NMCTTRX1.text(), pub::NMCTTRX2.text(), pub::NMCTTRX3.text(), pub::NMCTTRX4.text()}},
            {"VACAC", company + "nmvVacac.tbl", vacationIndex},
            {"HISTLIQ", pub::NMHISLIQ.text(), {pub::NMHISLIX.text()}},
            {"LIQUIDAC", pub::NMLIQUID.text(), {pub::NMLIQUIX.text()}},
            {"NOVEDAD", novelties.empty() ? company + "nmvNoved.tbl" : novelties, {}}};
}

}  // namespace

ClassDialog dialogOf(const std::string& cls) {
    if (isSickLeave(cls)) return ClassDialog::SickLeave;
    if (isTermination(cls)) return ClassDialog::Termination;
    if (cls == "41") return ClassDialog::Transfer;
    if (cls == "51") return ClassDialog::Vacation;
    return ClassDialog::DateAndDays;
}

const char* templateOf(ClassDialog d) {
    switch (d) {
        case ClassDialog::SickLeave: return "Dlg_Noved2";
        case ClassDialog::Transfer: return "Dlg_Noved3";
        case ClassDialog::Vacation: return "Dlg_Noved4";
        case ClassDialog::DateAndDays: return "Dlg_Noved5";
        case ClassDialog::Termination: return "Dlg_Noved6";
    }
    return "Dlg_Noved5";
}

bool startTyped(ClassForm& f) {
    Novelty& n = f.novelty;
    if (n.start < f.periodStart || n.start > f.periodEnd) return false;
    if (!isVacation(n.cls)) return true;
    Table employees = Table::byAlias("NMCTATRA");
    if (!employees.isOpen()) return true;
    {
        AreaKeeper keep;
        employees.order(1);
        employees.seek(Value::string(padRight(rt::upperName(n.employee), 12)));
    }
    std::optional<VacationDays> v = computeVacation(n.cls, n.start);
    if (!v) return true;
    n.workingDays = v->working;
    n.days = v->calendar;
    calendarDaysTyped(f);
    return true;
}

void workingDaysTyped(ClassForm& f) {
    Novelty& n = f.novelty;
    n.days = n.workingDays > 0
                 ? static_cast<int>(payroll::workingDaySpan(n.start, n.workingDays, pub::LWKSABADO.logical()))
                 : 0;
    calendarDaysTyped(f);
}

void calendarDaysTyped(ClassForm& f) {
    f.wholePeriodEnabled = coversWholePeriod(f.novelty.start, f.novelty.days, f.periodStart, f.periodEnd);
    f.novelty.wholePeriod = f.wholePeriodEnabled;
}

void employerDaysTyped(ClassForm& f) {
    f.novelty.employerDays = std::clamp(f.novelty.employerDays, 0, std::max(f.novelty.days, 0));
}

// --- ACC_NOVED's actions ---

bool addNovelty(NoveltyScreen& screen, const std::string& employee) {
    if (!currentPeriodOnly()) return false;
    Novelty n;
    n.employee = employee;
    n.type = "1";
    n.cls = "11";
    Novelty out;
    return askNovelty(screen, n, true, out) && storeNovelty(out);
}

bool changeNovelty(NoveltyScreen& screen, const NoveltyKey& key) {
    if (!currentPeriodOnly()) return false;
    Table t = Table::byAlias("NOVEDAD");
    if (!t.isOpen() || !findFirstRow(t, key)) return false;
    Novelty current = noveltyOfRow(t);
    Novelty out;
    return askNovelty(screen, current, false, out) && storeNovelty(out, &key);
}

bool removeNovelty(const NoveltyKey& key) {
    if (!currentPeriodOnly()) return false;
    if (alert("Seguro desea eliminar novedad ?", {kNo, kYes}, kAttention) != 2) return false;
    return deleteNovelty(key);
}

// --- the screen's entry ---

bool NoveltyEntry::open() {
    setTablePaths();
    if (!payroll::openEmployeeEntryTables(noveltyScreenTables())) return false;
    undoPendingTermination();
    takeFirstEmployee();
    takeCurrentPeriod();
    Ymd pay = ymdOf(payroll::payDate());
    pub::CMES.set(Value::string(zeroPadded(pay.m, 2)));
    pub::CANIO.set(Value::string(zeroPadded(pay.y, 4)));
    refresh();
    return true;
}

void NoveltyEntry::close() { Table::closeAll(); }

void NoveltyEntry::refresh() {
    lines_.clear();
    Table t = Table::byAlias("NOVEDAD");
    if (!t.isOpen() || employee().empty()) return;
    AreaKeeper keep;
    int64_t cut = cutDate();
    for (t.goTop(); !t.eof(); t.skip()) {
        if (!sameEmployee(t, employee()) || t.date("FECHCORTE") != cut || t.date("FEC_INI") <= 0) continue;
        NoveltyLine line;
        line.key = keyOfRow(t);
        line.classText = classText(line.key.cls);
        line.start = t.date("FEC_INI");
        line.days = static_cast<int>(t.number("DIAS_ACU"));
        line.totalDays = static_cast<int>(t.number("DIAS_TOT"));
        line.employerDays = static_cast<int>(t.number("DIAS_PAT"));
        lines_.push_back(line);
    }
    for (NoveltyLine& line : lines_)
        if (line.key.cls == "11") line.employerDays = employerDaysOf(line.key.employee, line.key.start);
}

bool NoveltyEntry::add(NoveltyScreen& screen) {
    return inCurrentPeriod([&] { return !employee().empty() && addNovelty(screen, employee()); });
}

bool NoveltyEntry::change(size_t line, NoveltyScreen& screen) {
    return inCurrentPeriod([&] { return line < lines_.size() && changeNovelty(screen, lines_[line].key); });
}

bool NoveltyEntry::remove(size_t line) {
    return inCurrentPeriod([&] { return line < lines_.size() && removeNovelty(lines_[line].key); });
}

void runNoveltyEntry() { runScreenOver<NoveltyScreen, NoveltyEntry, NoveltyEntryForm>(); }

void registerNoveltyEntryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MOV_NOVED", screenAction<runNoveltyEntry>},   {"ACC_NOVED", fnAccNoved},     {"MOVI_NOVED2", fnMoviNoved2},
        {"SELEDLGNOV", fnSeleDlgNov}, {"SUMDIASPAT", fnSumDiasPat}, {"ACTUA_NOV1", fnActuaNov1},
        {"ACTUA_NOV2", fnActuaNov2},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties

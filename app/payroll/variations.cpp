// NOM0305, ASIGMENS, SHOWCOD1, SHOWCOD2, ACTU_NOVEDAD, RPLNOV and CHEKMENS.
#include "app/payroll/variations.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/payroll/employeefiles.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/periodpick.h"
#include "app/payroll/rowkeeper.h"
#include "app/shell/calendar.h"
#include "app/shell/recordpick.h"
#include "app/shell/screenrun.h"
#include "app/shell/screens.h"
#include "app/shell/scopedtable.h"
#include "app/shell/selectors.h"
#include "app/shell/startup.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

using rt::Value;
using Amounts = std::array<double, kVariationValues>;

// Passed to addRecord and lockRecord in storeValues; a try that still fails makes storeValues
// return false.
constexpr int kLockTries = 10;

std::string slotText(int k) { return std::to_string(k); }
std::string trimmed(const std::string& s) { return rt::lib::trimmed(s); }

// Reads the leading number of the text; a blank or non-numeric entry counts as 0, so clearing an
// amount is the same as typing zero.
double amountOf(const std::string& text) { return std::strtod(trimmed(text).c_str(), nullptr); }

// The variation's key: employee, concept and cut date (NMTRTRX1).
std::string variationKey(const std::string& employee, const std::string& conceptCode, int64_t cut) {
    // The parts are padded to fixed widths so the key lines up with the index: employee "123",
    // concept "h10" and a cut on 15 March 2024 give "123", nine blanks, "H10", "20240315".
    return padRight(rt::upperName(employee), 12) + padRight(rt::upperName(conceptCode), 3) + dtosText(cut);
}

// The concept's messages MENSA1 .. MENSA5 from NMDESCRI (its open area, else its file).
std::array<std::string, kVariationValues> conceptMessages(const std::string& conceptCode) {
    std::array<std::string, kVariationValues> out;
    TableForCall descr("NMDESCRI", textVar("NMDESCRI"), {textVar("NMDECRX1")}, true);
    // Without the table or the concept's row the five captions stay empty, so listOf returns no
    // rows and storeValues then has nothing to write.
    if (!descr.isOpen()) return out;
    // The table may be one already open for other code, so its order and record are put back on
    // return.
    RowKeeper keep(*descr);
    descr->order(1);
    if (!descr->seek(Value::string(padRight(rt::upperName(conceptCode), 3)))) return out;
    for (int k = 1; k <= kVariationValues; ++k) out[k - 1] = descr->text("MENSA" + slotText(k));
    return out;
}

// A value without a caption gets no row, so a row's position and its slot can differ. With MENSA1
// and MENSA3 filled there are two rows, and the second carries slot 3.
ValueList listOf(const std::string& conceptCode, const Amounts& amounts) {
    auto messages = conceptMessages(conceptCode);
    ValueList list;
    for (int k = 1; k <= kVariationValues; ++k)
        if (!trimmed(messages[k - 1]).empty()) list.push_back({messages[k - 1], amountText(amounts[k - 1]), k});
    return list;
}

// VAR1 to VAR5 hold the five values between calls: conceptValues fills them and storeValues starts
// from them through varsNow.
void setVars(const Amounts& a) {
    for (int k = 1; k <= kVariationValues; ++k) setPublic("VAR" + slotText(k), Value::number(a[k - 1], 2));
}

Amounts varsNow() {
    Amounts a{};
    for (int k = 1; k <= kVariationValues; ++k) a[k - 1] = numberVar("VAR" + slotText(k));
    return a;
}

// Writes the variation of the current record of `t` (locked) and lets it go.
void writeVariation(const Table& t, const std::string& employee, const std::string& conceptCode, int64_t cut,
                    const Amounts& a) {
    // The codes are upper-cased as in variationKey; stored otherwise, the row would not be found
    // again by its key.
    t.put("CODTRA", Value::string(rt::upperName(employee)));
    t.put("CODCON", Value::string(rt::upperName(conceptCode)));
    for (int k = 1; k <= kVariationValues; ++k) t.put("IMPORTE" + slotText(k), Value::number(a[k - 1], 2));
    t.put("CORTE", Value::date(cut));
    t.put("HASTA", Value::date(cut));
    // XDESDE has to match the chosen cut date by now; typeCutDate and pickCutDate see to that when
    // the date changes.
    t.put("DESDE", Value::date(dateVar("XDESDE")));
    t.commit();
}

// An employee's name for the screen: names then surnames, each trimmed, joined by blanks.
// The two pick-lists of the screen.
enum class PickOf { Employee, Concept };

// SHOWCOD1 / SHOWCOD2's pick over its table from the top; the code chosen (trimmed), or
// nothing when the pick was left or gave the same code. The record chosen stays current.
std::optional<std::string> pickCode(PickOf what, const std::string& current) {
    Table t = Table::byAlias(what == PickOf::Employee ? "NMCTATRA" : "NMCONCEP");
    if (!t.isOpen()) return std::nullopt;
    // Brings back the caller's work area on return, but not this table's record, which callers
    // rely on to read the chosen row.
    AreaKeeper keepArea;
    t.select();
    // This moves the record even if the pick is then left, so a caller that needs its old row has
    // to seek it again, as pickEmployee does.
    t.goTop();
    RecordPick p;
    p.current = Value::string(current);
    if (what == PickOf::Employee) {
        p.expressions = {"CodTra", "RTRIM(Apellido)+' '+RTRIM(Apellido2)+' '+RTRIM(Nombre)+' '+RTRIM(Nombre2)"};
        p.titles = {rt::uiText<u8"Código">, "Apellidos y Nombres"};
        p.title = "un Trabajador";
    } else {
        p.expressions = {"CodCon", "NomCon"};
        p.titles = {rt::uiText<u8"Código">, "Nombre Concepto"};
        p.title = "un Concepto";
    }
    std::string chosen = rt::upperName(browseAux1(p).str());
    if (chosen.empty() || chosen == rt::upperName(current)) return std::nullopt;
    return chosen;
}

// "Actu_Noved" on row `at` of the list: true, with the row's value replaced, when accepted.
bool askAmount(VariationsScreen& screen, const std::string& conceptName, ValueList& list, size_t at) {
    // The edit works on a copy in the form; the list row changes after the screen accepts it, and
    // is then put back into the fixed text format by amountText.
    AmountForm form{rt::uiText<u8"Actualización de Novedad :   "> + conceptName, list[at].caption, amountOf(list[at].value)};
    if (!screen.editAmount(form)) return false;
    list[at].value = amountText(form.amount);
    return true;
}

// The concepts' area shows the variable ones only, in code order, from the first. The
// status is read from the row as a value: no text of the data is compiled.
void showVariableConcepts(const Table& concepts) {
    if (!concepts.isOpen()) return;
    concepts.order(1);
    // setFilter acts on the current area, so the concepts' area is made current for the call and
    // the previous one comes back afterwards.
    withArea(concepts, [&] {
        // Area and field number are captured by value because the block runs later, when rows are
        // tested and this function has already returned.
        const int area = concepts.area(), field = concepts.fieldIndex("STAT");
        Value variable = rt::nativeBlock([area, field](rt::Frame&) {
            Value stat = Table(area).getAt(field);
            return Value::logical(stat.isString() && rt::upperName(stat.str()) == "V");
        });
        rt::tables::current::setFilter(variable, "STAT == \"V\"");
    });
    // Setting a filter does not move the record, which could still be on a hidden concept; going
    // to the top lands on the first visible one.
    concepts.goTop();
}

// A field of the concept the concepts' area is on, trimmed; "" when it is on none.
std::string conceptField(const char* field) {
    Table concepts = Table::byAlias(VariationsEntry::kConceptsAlias);
    // When the filter leaves no concept the table is at its end and the code is "", which
    // refreshValues takes as no values to show.
    return concepts.isOpen() && !concepts.eof() ? trimmed(concepts.text(field)) : std::string();
}

// --- functions callable by name ---

Value fnAsigMens(rt::Frame& f) { return valueListValue(conceptValues(f.arg(1).str(), f.arg(2).str())); }
Value fnChekMens(rt::Frame& f) { return valueListValue(postedValues(f.arg(1).str(), f.arg(2).str())); }

// RPLNOV(employee, concept, list)
Value fnRplNov(rt::Frame& f) { return Value::logical(storeValues(f.arg(1).str(), f.arg(2).str(), valueListOf(f.arg(3)))); }

// SHOWCOD1 / SHOWCOD2 (@code, label, @name) -> code
template <PickOf What>
Value fnShowCod(rt::Frame& f) {
    std::string current = f.arg(1).str();
    std::optional<std::string> chosen = pickCode(What, current);
    // Nothing new was chosen: the caller's code and name arguments stay as they were and the
    // current code is returned.
    if (!chosen) return Value::string(current);
    // pickCode left the table on the chosen record, so the name is read without another seek.
    Table t = Table::byAlias(What == PickOf::Employee ? "NMCTATRA" : "NMCONCEP");
    std::string name = What == PickOf::Employee ? employeeFullName(t) : trimmed(t.text("NOMCON"));
    f.setRef(1, Value::string(*chosen));
    f.setRef(3, Value::string(name));
    if (f.arg(2).isObject()) sel::SetText(f.arg(2), {Value::string(name)});
    return Value::string(*chosen);
}

// ACTU_NOVEDAD(list, row, concept name, employee, concept, parent): one value edited.
Value fnActuNovedad(rt::Frame& f) {
    // The amount is edited through the live screen; without one, or with a row outside 1 to the
    // array's size, the function returns false and changes nothing.
    VariationsScreen* screen = ui::screen<VariationsScreen>();
    rt::ArrayData* rows = f.arg(1).isArray() ? f.arg(1).arr() : nullptr;
    int64_t row = f.arg(2).asInt64();
    if (!screen || !rows || row < 1 || row > static_cast<int64_t>(rows->size())) return Value::logical(false);
    ValueList list = valueListOf(f.arg(1));
    auto at = static_cast<size_t>(row - 1);
    if (!askAmount(*screen, trimmed(f.arg(3).str()), list, at)) return Value::logical(false);
    // The new text also goes into the caller's own array, since `list` is a separate conversion
    // and the caller would otherwise keep the old amount.
    if (rt::ArrayData* cells = rows->items[at].arr(); cells && cells->size() >= 2) cells->items[1] = Value::string(list[at].value);
    return Value::logical(storeValues(f.arg(4).str(), f.arg(5).str(), list));
}

Value fnNom0305(rt::Frame&) {
    runVariationsEntry();
    return Value();
}

// The tables of the screen, in the order they are opened.
std::vector<ScreenTable> screenTables() {
    // The alias is also the name of the variable holding the table's path, so the variables must
    // be set before this runs; open() calls setTablePaths first.
    auto table = [](const char* alias, std::initializer_list<const char*> indexVars) {
        ScreenTable t{alias, textVar(alias), {}};
        for (const char* v : indexVars) t.indexes.push_back(textVar(v));
        return t;
    };
    // The sequence of indexes matters too: code that calls order(1) counts on the first one
    // listed.
    return {table("NMFECNOM", {"NMFENOX1"}),
            table("NMCTATRA", {"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}),
            table("NMHISTRA", {"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}),
            table("NMCONCEP", {"NMCOCEX1"}),
            table("NMDESCRI", {"NMDECRX1"}),
            table("NMTRATRA", {"NMTRTRX1"})};
}

}  // namespace

std::string pickEmployeeCode(const std::string& current) {
    return pickCode(PickOf::Employee, current).value_or(current);
}

// Right-aligned to 12 characters with two decimals: 1250.5 becomes five blanks and "1250.50".
// amountOf trims the blanks when reading it back.
std::string amountText(double amount) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%12.2f", amount);
    return buf;
}

// Cells are caption, value text and slot, the layout valueListOf reads back.
Value valueListValue(const ValueList& list) {
    std::vector<Value> rows;
    for (const ValueRow& r : list)
        rows.push_back(Value::array({Value::string(r.caption), Value::string(r.value), Value::integer(r.slot)}));
    return Value::array(std::move(rows));
}

// Anything but an array gives an empty list, and a row with fewer than two cells is left out.
ValueList valueListOf(const Value& v) {
    ValueList list;
    const rt::ArrayData* rows = v.deref().isArray() ? v.deref().arr() : nullptr;
    if (!rows) return list;
    for (size_t i = 0; i < rows->size(); ++i) {
        const rt::ArrayData* cells = rows->items[i].deref().isArray() ? rows->items[i].deref().arr() : nullptr;
        if (!cells || cells->size() < 2) continue;
        const Value& value = cells->items[1].deref();
        // A row without a third cell takes its slot from its position in the source array, so the
        // third row is slot 3 even if an earlier one was skipped.
        int slot = cells->size() >= 3 ? static_cast<int>(cells->items[2].deref().asInt64()) : static_cast<int>(i + 1);
        list.push_back({cells->items[0].deref().str(), value.isNumber() ? amountText(value.asDouble()) : value.str(), slot});
    }
    return list;
}

// With no cut date or no variation the five values are zero, and they are still published in VAR1
// to VAR5; otherwise the previous concept's amounts would remain there and storeValues would start
// from them.
ValueList conceptValues(const std::string& employee, const std::string& conceptCode) {
    Amounts a{};
    Table t = Table::byAlias("NMTRATRA");
    int64_t cut = dateVar("DFECHNOV");
    if (t.isOpen() && cut && t.seek(Value::string(variationKey(employee, conceptCode, cut))))
        for (int k = 1; k <= kVariationValues; ++k) a[k - 1] = t.number("IMPORTE" + slotText(k));
    setVars(a);
    return listOf(conceptCode, a);
}

// Unlike conceptValues this leaves VAR1 to VAR5 alone, so looking at posted values does not alter
// what storeValues would write.
ValueList postedValues(const std::string& employee, const std::string& conceptCode) {
    Amounts a{};
    Table t = Table::byAlias("NMHISTRA");
    if (t.isOpen()) {
        RowKeeper keep(t);
        t.order(1);
        std::string who = rt::upperName(employee), what = rt::upperName(conceptCode);
        // The key holds just employee and concept, and the seek may stop on a neighbouring row, so
        // both codes are compared before its values are taken.
        if (t.seek(Value::string(padRight(who, 12) + padRight(what, 3)), true) && !t.eof() &&
            rt::upperName(t.text("CODTRA")) == who && rt::upperName(t.text("CODCON")) == what)
            for (int k = 1; k <= kVariationValues; ++k) a[k - 1] = t.number("VARIAC_" + slotText(k));
    }
    return listOf(conceptCode, a);
}

bool storeValues(const std::string& employee, const std::string& conceptCode, const ValueList& list) {
    if (list.empty()) return true;
    // Starting from VAR1 to VAR5 keeps the values that have no row in the list. If slots 1 and 3
    // are listed, slot 2 is written back with what conceptValues read, not with zero.
    Amounts a = varsNow();
    for (const ValueRow& r : list)
        if (r.slot >= 1 && r.slot <= kVariationValues) a[r.slot - 1] = amountOf(r.value);
    setVars(a);
    // Every value zero, not a sum of zero: +5 and -5 is a variation.
    bool allZero = true;
    for (double v : a) allZero = allZero && v == 0;
    Table t = Table::byAlias("NMTRATRA");
    int64_t cut = dateVar("DFECHNOV");
    // By this point VAR1 to VAR5 already hold the new amounts, even though nothing is stored.
    if (!t.isOpen() || !cut) return false;
    AreaKeeper keepArea;
    // addRecord and lockRecord are given no table and work on the current area, so NMTRATRA must
    // be selected first.
    t.select();
    bool found = t.seek(Value::string(variationKey(employee, conceptCode, cut)));
    bool stored = true;
    if (!found) {
        // Five zeros with no row on file is already the wanted state, so it counts as stored
        // without adding a record.
        if (allZero) return true;
        stored = addRecord(kLockTries);
    } else {
        stored = lockRecord(kLockTries);
    }
    if (stored) {
        // A variation of five zeros is not kept: if the row held 100 in slot 1 and zeros
        // elsewhere, entering 0 there deletes it.
        if (allZero) t.remove();
        else writeVariation(t, employee, conceptCode, cut, a);
    }
    // Comes after writeVariation's commit, so the row is written before others can lock it.
    t.unlock();
    return stored;
}

// --- the screen's entry ---

bool VariationsEntry::open() {
    // Has to come first, because screenTables reads the paths from variables.
    setTablePaths();
    if (!openEmployeeEntryTables(screenTables())) return false;
    showVariableConcepts(Table::byAlias(kConceptsAlias));
    // With no employees employee_ stays empty, and refreshValues then shows an empty list.
    if (!Table::byAlias("NMCTATRA").eof()) takeEmployee();
    // The current period (the next one to post) and the cut date; the payroll dates then
    // also offer that period.
    Table::byAlias("NMFECNOM").select();
    // Works on the current area, hence the select before it; XHASTA and XDESDE are read after it
    // as the period's bounds.
    takeNextPeriod(true);
    setPublic("DFECHNOV", Value::string(payDateText(dateVar("XHASTA"))));
    // Kept because pickCutDate can move XDESDE to another period; typeCutDate uses this to go
    // back.
    periodStart_ = dateVar("XDESDE");
    refreshValues();
    return true;
}

void VariationsEntry::close() { Table::closeAll(); }

// Reads whichever record the table is on, so callers must position it first.
void VariationsEntry::takeEmployee() {
    Table t = Table::byAlias("NMCTATRA");
    employee_ = trimmed(t.text("CODTRA"));
    employeeName_ = employeeFullName(t);
}

void VariationsEntry::typeEmployee(const std::string& code) {
    Table t = Table::byAlias("NMCTATRA");
    std::string wanted = rt::upperName(code);
    if (!wanted.empty() && t.seek(Value::string(padRight(wanted, 12)))) {
        takeEmployee();
        refreshValues();
        return;
    }
    // An empty or unknown code opens the pick list instead of reporting an error.
    pickEmployee();
}

void VariationsEntry::pickEmployee() {
    Table t = Table::byAlias("NMCTATRA");
    if (pickCode(PickOf::Employee, employee_)) takeEmployee();
    else t.seek(Value::string(padRight(employee_, 12)));
    refreshValues();
}

std::string VariationsEntry::cutDateText() const { return textVar("DFECHNOV"); }

bool VariationsEntry::typeCutDate(const std::string& text) {
    int64_t cut = payDateFromText(text);
    // An unreadable date leaves the cut date and the values as they were.
    if (cut <= 0) return false;
    setPublic("DFECHNOV", Value::string(payDateText(cut)));
    // A typed date carries no period start, so the current period's start is used, replacing one
    // left by an earlier pick.
    setPublic("XDESDE", Value::date(periodStart_));
    refreshValues();
    return true;
}

void VariationsEntry::pickCutDate() {
    Table dates = Table::byAlias("NMFECNOM");
    if (!dates.isOpen()) return;
    std::optional<PickedPeriod> picked = pickPeriodEnd(dates, Value::date(dateVar("DFECHNOV")), "Fecha Corte");
    if (!picked) return;
    setPublic("DFECHNOV", Value::string(payDateText(picked->end)));
    // A picked period without a start date leaves XDESDE unchanged.
    if (picked->start) setPublic("XDESDE", Value::date(picked->start));
    refreshValues();
}

std::string VariationsEntry::conceptCode() const { return conceptField("CODCON"); }
std::string VariationsEntry::conceptName() const { return conceptField("NOMCON"); }

void VariationsEntry::conceptMoved() { refreshValues(); }

bool VariationsEntry::goConcept(const std::string& code) {
    Table concepts = Table::byAlias(kConceptsAlias);
    const int64_t before = concepts.recNo();
    if (!concepts.isOpen() || !concepts.seek(Value::string(padRight(rt::upperName(code), 3))) || concepts.eof()) {
        // A failed seek moves the record, so the earlier concept is restored and the screen's
        // values still belong to it.
        if (concepts.isOpen()) concepts.goTo(before);
        return false;
    }
    refreshValues();
    return true;
}

// Run after a change of employee, concept or cut date, so that values_, AMENSAJ and, through
// conceptValues, VAR1 to VAR5 describe the same variation.
void VariationsEntry::refreshValues() {
    const std::string code = conceptCode();
    values_ = !code.empty() && !employee_.empty() ? conceptValues(employee_, code) : ValueList{};
    setPublic("AMENSAJ", valueListValue(values_));
}

bool VariationsEntry::editValue(int row, VariationsScreen& screen) {
    const std::string code = conceptCode();
    // `row` counts from 0 here, while the row argument of ACTU_NOVEDAD counts from 1.
    if (row < 0 || row >= static_cast<int>(values_.size()) || code.empty()) return false;
    if (!askAmount(screen, conceptName(), values_, static_cast<size_t>(row))) return false;
    // Published before storing, so AMENSAJ shows the accepted amount even when storeValues returns
    // false.
    setPublic("AMENSAJ", valueListValue(values_));
    return storeValues(employee_, code, values_);
}

void runVariationsEntry() { runScreenOver<VariationsScreen, VariationsEntry, VariationsForm>(); }

void registerVariationEntryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NOM0305", fnNom0305}, {"ASIGMENS", fnAsigMens}, {"SHOWCOD1", fnShowCod<PickOf::Employee>},
        {"SHOWCOD2", fnShowCod<PickOf::Concept>}, {"ACTU_NOVEDAD", fnActuNovedad}, {"RPLNOV", fnRplNov},
        {"CHEKMENS", fnChekMens},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

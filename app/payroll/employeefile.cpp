// FICHAEMPL and what the employee form's pages ask of the tables: the field rules, the history
// test before a deletion, the family rows, the pick-lists, the extra-field editor, the table
// each page works on; and the form's functions callable by name.
#include <algorithm>

#include "app/payroll/companions.h"
#include "app/payroll/employeeform.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr const char* kEmployees = "NMCTATRA";
constexpr const char* kFamily = "NMFAMI";
constexpr const char* kDefinitions = "NMCAMTRA";
constexpr int64_t kWhitePane = 0xFFFFFF;   // RGB(255, 255, 255)

// Turns names of public variables into the index files they hold at the moment of the call.
std::vector<std::string> indexVars(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(textVar(n));
    return out;
}

// The rows of `t` whose CODTRA is `code`, compared as values: through an order led by the code
// when the table has one, else row by row. The order and the record are put back.
template <class Fn>
void forEachRowOfCode(const Table& t, const std::string& code, Fn&& fn) {
    // `fn` returns false to stop early. It must leave the record pointer of `t` where it found it,
    // since the loop skips on from there.
    const std::string wanted = rt::lib::trimmed(code);
    int saved = t.currentOrder();
    int64_t savedRec = t.recNo();
    int byCode = 0;
    // Takes the first order whose key expression begins with CODTRA, so a compound key that starts
    // with the code serves too. An empty order name ends the list.
    for (int n = 1; byCode == 0 && !t.orderName(n).empty(); ++n)
        if (rt::upperName(t.orderKey(n)).rfind("CODTRA", 0) == 0) byCode = n;
    // Trimmed on both sides, so "0012  " in the table equals "0012".
    auto matches = [&] { return rt::lib::trimmed(t.text("CODTRA")) == wanted; };
    if (byCode > 0) {
        t.order(byCode);
        // The key is filled with blanks to the field's full length, as the code stands in the
        // index. Rows of one code lie together in this order, so the first row that differs ends
        // the loop.
        if (t.seek(Value::string(padRight(wanted, static_cast<size_t>(standardField(kCodTra).len)))))
            for (; !t.eof() && matches(); t.skip())
                if (!fn()) break;
    } else {
        // Without such an order matching rows may lie anywhere, so the loop has to run to the end
        // of the table unless `fn` stops it.
        for (t.goTop(); !t.eof(); t.skip())
            if (matches() && !fn()) break;
    }
    // The order goes back before the record, so the caller finds its row under its own order.
    t.order(saved);
    t.goTo(savedRec);
}

// Empty when NMCTATRA is closed or stands at its end.
std::string currentCode() {
    Table t = Table::byAlias(kEmployees);
    return t.isOpen() && !t.eof() ? t.text("CODTRA") : std::string();
}

// A pick over a table of `file` (opened for the pick when nobody has it open) in the order of
// its first index file; the list starts on `current` when `positioned`.
std::string pickFrom(const std::string& alias, const std::string& file, const std::vector<std::string>& indexes,
                     RecordPick pick, bool positioned) {
    // When the table cannot be opened the current text comes back unchanged; when the pick itself
    // yields no string, the result is empty. Callers see these two cases differently.
    TableForCall table(alias, file, indexes, true);
    if (!table.isOpen()) return pick.current.isString() ? pick.current.str() : std::string();
    AreaKeeper keep;
    table->select();
    // A blank current text is not searched for, and the list then starts wherever the table
    // stands.
    if (positioned && pick.current.isString() && !rt::lib::trimmed(pick.current.str()).empty())
        table->seek(Value::string(rt::lib::trimmed(pick.current.str())), true);
    Value chosen = browseAux1(pick);
    return chosen.isString() ? chosen.str() : std::string();
}

RecordPick namePick(const std::string& current, const char* heading, const std::string& title) {
    RecordPick p;
    p.current = Value::string(current);
    p.expressions = {"NOMBRE"};
    p.titles = {heading};
    p.title = title;
    return p;
}

// The row of NMCTATRA deleted after the history test, the lock and the question.
void deleteEmployee() {
    Table t = Table::byAlias(kEmployees);
    // The history test comes last because it can show a message; it is asked only when there is a
    // row to delete.
    if (!t.isOpen() || t.eof() || employeeHasHistory()) return;
    AreaKeeper keep;
    // lockRecord is given no table, so NMCTATRA has to be the selected one first.
    t.select();
    // The row is locked before the question, so it is already held while the operator decides.
    if (!lockRecord(10)) return;
    std::string question = "Seguro desea eliminar la ficha de " + rt::lib::trimmed(t.text("NOMBRE")) + " " +
                           rt::lib::trimmed(t.text("APELLIDO")) + " ?";
    // The answer is the button's position from 1, so 1 is kYes; any other result leaves the row
    // alone.
    if (alert(question, {kYes, kNo}, rt::uiText<u8"Atención">) == 1) {
        t.remove();
        t.commit();
        // Moves away from the row just deleted, so the caller does not go on working on it.
        t.goTop();
    }
    // Reached after either answer, as the lock was taken before asking.
    t.unlock();
}

// --- by name ---

Value listValue(const ExtraList& extras) {
    // Each extra field becomes a row of eight: name, description, value, type, picture, length,
    // condition and "S" or "N" for editable. listOf reads the same positions and putBack writes
    // the third, so the three must change together.
    std::vector<Value> rows;
    for (const ExtraField& e : extras)
        rows.push_back(Value::array({Value::string(e.name), Value::string(e.description), e.value,
                                     Value::string(std::string(1, e.type)), Value::string(e.picture),
                                     Value::integer(e.length), Value::string(e.condition),
                                     Value::string(e.editable ? "S" : "N")}));
    return Value::array(std::move(rows));
}

// The inverse of listValue, tolerant of what a script passes: anything but an array gives an empty
// list, and a row that is no array or has fewer than three elements is passed over. Missing later
// elements take defaults.
ExtraList listOf(const Value& v) {
    ExtraList out;
    const rt::ArrayData* rows = v.arr();
    if (!rows) return out;
    auto textAt = [](const rt::ArrayData* r, size_t i) {
        return i < r->size() && r->items[i].isString() ? r->items[i].str() : std::string();
    };
    for (const Value& row : rows->items) {
        const rt::ArrayData* r = row.arr();
        if (!r || r->size() < 3) continue;
        ExtraField e;
        e.name = rt::upperName(textAt(r, 0));
        e.description = textAt(r, 1);
        e.value = r->items[2];
        std::string type = textAt(r, 3);
        // Only the first letter of the type counts; without one the field is treated as text.
        e.type = type.empty() ? 'C' : type[0];
        e.picture = textAt(r, 4);
        e.length = r->size() > 5 ? static_cast<int>(r->items[5].asInt64()) : 0;
        e.condition = textAt(r, 6);
        // Only an exact "N" makes a field read-only, so a short row without this element stays
        // editable.
        e.editable = textAt(r, 7) != "N";
        out.push_back(std::move(e));
    }
    return out;
}

// A buffer of 52 values given by a script, with its action.
EmployeeForm formOf(const Value& buffer, const Value& action, const Value& list) {
    EmployeeForm form;
    // Only the first letter counts, raised to upper case; a missing or empty action means 'M'.
    form.action = action.isString() && !action.str().empty() ? static_cast<char>(std::toupper(action.str()[0])) : 'M';
    Table t = Table::byAlias(kEmployees);
    // -1 marks a new employee, who has no row yet. Otherwise it is the current row of NMCTATRA, or
    // 0 when that table is closed.
    form.record = form.action == 'I' ? -1 : (t.isOpen() ? t.recNo() : 0);
    const rt::ArrayData* a = buffer.arr();
    // The form always gets the full number of standard values: a short or absent buffer is made up
    // with Nil, so later code can index any slot.
    for (int slot = 0; slot < kStandardEmployeeFields; ++slot)
        form.values.push_back(a && static_cast<size_t>(slot) < a->size() ? a->items[static_cast<size_t>(slot)] : Value());
    form.extras = listOf(list);
    return form;
}

Value fnFichaEmpl(rt::Frame& f) {
    // Without a text argument, or with an empty one, the action is 'M'. Of a longer word the first
    // letter decides: "BORRAR" gives 'B', the deletion.
    std::string a = f.arg(1).isString() ? rt::upperName(f.arg(1).str()) : std::string("M");
    employeeFile(a.empty() ? 'M' : a[0]);
    return Value();
}

Value fnHayHistorico(rt::Frame&) { return Value::logical(employeeHasHistory()); }
Value fnFuncContrl(rt::Frame&) { return listValue(extraFieldsOfRow()); }
Value fnValiaCampDef(rt::Frame& f) { return Value::logical(extrasDiffer(listOf(f.arg(1)))); }

Value fnGrabaEmpl(rt::Frame& f) {
    // Any outcome other than Saved is reported to the script as false.
    return Value::logical(saveEmployee(formOf(f.arg(1), f.arg(2), f.arg(3))) == SaveOutcome::Saved);
}

Value fnCheckCambio(rt::Frame& f) { return Value::logical(offerPendingChanges(formOf(f.arg(1), f.arg(2), f.arg(3)))); }

// The form's values written back into a script's buffer and extra-field list (their rows' third
// element), so that the caller sees what the operator typed.
void putBack(const EmployeeForm& form, const Value& buffer, const Value& list) {
    // Writes into the script's own arrays and stops at the shorter of the two lengths, so neither
    // array grows. A buffer that is not an array is skipped and the list is still handled.
    if (rt::ArrayData* a = buffer.arr())
        for (size_t slot = 0; slot < form.values.size() && slot < a->size(); ++slot) a->items[slot] = form.values[slot];
    rt::ArrayData* rows = list.arr();
    if (!rows) return;
    for (size_t n = 0; n < form.extras.size() && n < rows->size(); ++n)
        if (rt::ArrayData* row = rows->items[n].arr(); row && row->size() > 2) row->items[2] = form.extras[n].value;
}

// PANTAEMPL(action, buffer, list): the four-tab form over a script's buffer; true when stored.
Value fnPantaEmpl(rt::Frame& f) {
    EmployeeFormScreen* screen = ui::screen<EmployeeFormScreen>();
    if (!screen || !f.arg(2).isArray()) return Value::logical(false);
    EmployeeForm form = formOf(f.arg(2), f.arg(1), f.arg(3));
    // Set before the form opens, as employeeFile does, so that code run from the form finds the
    // record number.
    setPublic("LREG", Value::integer(form.record));
    bool stored = screen->edit(form);
    // Done whether or not the form was stored; the result alone tells the script which it was.
    putBack(form, f.arg(2), f.arg(3));
    return Value::logical(stored);
}

// ACTUA_REG(folder, list, n): row n (from 1) of a script's extra-field list edited in
// "Actu_Reg"; true when its value changed.
Value fnActuaReg(rt::Frame& f) {
    EmployeeFormScreen* screen = ui::screen<EmployeeFormScreen>();
    // An argument that is not a number becomes 0 and is refused with the other values below 1. The
    // upper bound is checked by editExtraField.
    const int64_t n = f.arg(3).isNumber() ? f.arg(3).asInt64() : 0;
    if (!screen || n < 1) return Value::logical(false);
    EmployeeForm form;
    form.extras = listOf(f.arg(2));
    if (!editExtraField(form, static_cast<size_t>(n - 1), *screen)) return Value::logical(false);
    // The Nil stands for the absent buffer, so only the list is written.
    putBack(form, Value(), f.arg(2));
    return Value::logical(true);
}

// MICLRGETS(fields, action, folder, dialog) -> true.
Value fnMiClrGets(rt::Frame& f) {
    openFormPages(f.arg(1), f.arg(3));
    return Value::logical(true);
}

Value fnChngFdl1(rt::Frame& f) {
    // Anything but a number selects the table of page 1.
    selectPageTable(f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : 1);
    return Value();
}

}  // namespace

std::string ageText(int64_t birth, int64_t today) {
    if (birth == 0) return {};
    int by = 0, bm = 0, bd = 0, ty = 0, tm = 0, td = 0;
    rt::ymdFromJulian(birth, by, bm, bd);
    rt::ymdFromJulian(today, ty, tm, td);
    // One year is taken off when the birth month is later than the current month: born in November
    // 1980 and seen in March 2020, 2020 - 1980 - 1 = 39.
    int age = ty - by - (bm > tm ? 1 : 0);
    return "Edad:  " + std::to_string(age) + rt::uiText<u8" años">;
}

std::string seniorityText(int64_t hired) {
    if (hired == 0) return {};
    // Counted up to the date in G_FECHA, not the system's date, with both ends included: someone
    // hired on that very date has 1 day.
    int64_t days = payDateFromText(pub::G_FECHA.text()) - hired + 1;
    return "Antiguedad:  " + std::to_string(days) + rt::uiText<u8" días">;
}

// No label results from a blank code, a table that cannot be opened, an unknown shift, or a shift
// whose two hours are both blank.
std::optional<std::string> shiftLabel(const std::string& code) {
    const std::string wanted = rt::lib::trimmed(code);
    if (wanted.empty()) return std::nullopt;
    TableForCall shifts("TURNOS", pub::G_CAMINO.text() + "nmTurnos.dbf", {}, true);
    if (!shifts.isOpen()) return std::nullopt;
    const Table& t = *shifts;
    // The table may already be open for someone else, so its row is remembered here and put back
    // after the search.
    int64_t saved = t.recNo();
    std::optional<std::string> label;
    for (t.goTop(); !t.eof() && !label; t.skip()) {
        if (rt::lib::trimmed(t.text("TURNO")) != wanted) continue;
        std::string from = t.text("DE"), to = t.text("A");
        if (!rt::lib::trimmed(from).empty() || !rt::lib::trimmed(to).empty())
            label = "De:  " + from + "   A:  " + to;
        // The first row with the code decides, even when its hours are blank and it gives no
        // label.
        break;
    }
    t.goTo(saved);
    return label;
}

std::string formTitle(const EmployeeForm& form) {
    if (form.action == 'I') return "Inicio Ficha Trabajador";
    return rt::uiText<u8"Modificación datos Ficha de    "> + rt::lib::trimmed(form.text(kNombre)) + " " +
           rt::lib::trimmed(form.text(kApellido));
}

void selectPageTable(int page) {
    // Page 3 works on the family table, page 4 on the field definitions and any other page on the
    // employees.
    const char* alias = page == 3 ? kFamily : page == 4 ? kDefinitions : kEmployees;
    Table t = Table::byAlias(alias);
    if (!t.isOpen()) return;
    t.select();
    // clearFilter acts on the selected table, hence the select before it. The family table keeps
    // whatever filter it has.
    if (page != 3) rt::tables::current::clearFilter();
}

std::vector<FamilyRow> familyRows(const std::string& code) {
    std::vector<FamilyRow> rows;
    Table t = Table::byAlias(kFamily);
    if (!t.isOpen() || rt::lib::trimmed(code).empty()) return rows;
    static const std::pair<const char*, const char*> kRelations[] = {
        {"P", "Padre"}, {"M", "Madre"}, {"E", "Esposo[a]"}, {"H", "Hijo[a]"}, {"O", "Hermano[a]"}};
    forEachRowOfCode(t, code, [&] {
        FamilyRow r;
        // Kept so that a row picked on the page can be handed to runFamilyDialog as its `record`.
        r.record = t.recNo();
        std::string rel = rt::lib::trimmed(t.text("CLAFAM"));
        // A code outside the table leaves the relation as FamilyRow initialises it.
        for (const auto& [c, word] : kRelations)
            if (rel == c) r.relation = word;
        r.name = t.text("NOMBRE");
        r.birth = shownText(t.get("FECH_NAC"), 0);
        // Any state other than "V", a blank one included, is shown as "Fallecido".
        r.state = rt::lib::trimmed(t.text("ESTADO")) == "V" ? "Vivo" : "Fallecido";
        r.address = t.text("DIREC");
        rows.push_back(std::move(r));
        return true;
    });
    return rows;
}

bool runFamilyDialog(char action, int64_t record, const std::string& code) {
    Table t = Table::byAlias(kFamily);
    if (!t.isOpen()) return false;
    // Only an insertion can do without a row; the other actions need a real record number, which
    // starts at 1.
    if (action != 'I' && record <= 0) return false;
    t.select();
    // familyAction receives no record number, so the table has to stand on the wanted row before
    // the call.
    if (record > 0) t.goTo(record);
    familyAction(action, code);
    // Selects the family table again, in case the action left another one selected.
    selectPageTable(3);
    return true;
}

std::string pickDepartment(const std::string& current) {
    RecordPick p;
    p.current = Value::string(current);
    p.expressions = {"DESGRUPO"};
    p.titles = {rt::uiText<u8"Opción">};
    p.title = "Departamento";
    return pickFrom("NMGRUTRA", textVar("NMGRUTRA"), indexVars({"NMGRTRX2"}), p, false);
}

// Asks for the list to start on the current bank, unlike the other picks here, which pass false.
std::string pickBank(const std::string& current) {
    return pickFrom("TABAUX07", "nmAuxBc.dbf", {"nmAuxBc.cdx"}, namePick(current, "Banco", "Banco - Entidad Financiera"),
                    true);
}

std::string pickEntity(int which, const std::string& current) {
    struct Entity {
        const char* alias;
        const char* file;
        const char* index;
        const char* title;
    };
    // `which` is the position in this table, counted from 0: 3 gives "Caja de Compensación".
    // Reordering the rows changes what callers get.
    static const Entity kEntities[] = {
        {"TABAUX02", "nmAuxPs.dbf", "nmAuxPs.cdx", "Fondo de Pensiones"},
        {"TABAUX01", "nmAuxEp.dbf", "nmAuxEp.cdx", "E.P.S."},
        {"TABAUX03", "nmAuxFd.dbf", "nmAuxFd.cdx", "Fondo de Solidaridad"},
        {"TABAUX04", "nmAuxCC.dbf", "nmAuxCC.cdx", rt::uiText<u8"Caja de Compensación">},
        {"TABAUX05", "nmAuxFC.dbf", "nmAuxFC.cdx", rt::uiText<u8"Fondo de Cesantías">},
    };
    // An unknown number changes nothing: the current text comes back and no table is opened.
    if (which < 0 || which >= static_cast<int>(std::size(kEntities))) return current;
    const Entity& e = kEntities[which];
    return pickFrom(e.alias, e.file, {e.index}, namePick(current, rt::uiText<u8"Opción">, e.title), false);
}

std::string pickShift(const std::string& current) {
    RecordPick p;
    p.current = Value::string(current);
    p.expressions = {"TURNO", "DE", "A", "TIPO"};
    p.titles = {"Turno", "De", "A", "Tipo"};
    p.title = "un Horario/Turno";
    return pickFrom("TURNOS", pub::G_CAMINO.text() + "nmTurnos.dbf", {}, p, false);
}

ExtraEdit extraEditOf(const ExtraField& field) {
    ExtraEdit e;
    // At most 28 bytes of the description go to the dialog.
    e.description = field.description.substr(0, std::min<size_t>(28, field.description.size()));
    e.value = field.value;
    e.readOnly = !field.editable;
    switch (field.type) {
    case 'N': {
        // The first three characters of the picture are dropped and each 9 becomes #: "@KE 999.99"
        // leaves " 999.99" and ends as "@K ###.##". A picture of three characters or fewer gives
        // "@K" alone.
        std::string tail = field.picture.size() > 3 ? field.picture.substr(3) : std::string();
        std::replace(tail.begin(), tail.end(), '9', '#');
        e.typeWord = rt::uiText<u8"Numérico">;
        e.picture = "@K" + tail;
        e.width = 85;
        break;
    }
    case 'D':
        e.typeWord = "Fecha";
        e.picture = field.picture;
        e.width = 64;
        break;
    case 'L':
        e.typeWord = rt::uiText<u8"Lógico">;
        e.width = 20;
        break;
    default:
        e.typeWord = rt::uiText<u8"Alfanumérico">;
        e.picture = "@K!";
        e.width = 460;
    }
    // The condition is evaluated here only when it mentions VSOPCION, and its result is then
    // expected to be the array of choices. Any other result leaves the list of choices empty.
    if (rt::upperName(field.condition).find("VSOPCION") != std::string::npos) {
        Value list = rt::evalText(field.condition);
        if (const rt::ArrayData* a = list.arr())
            for (const Value& item : a->items) e.choices.push_back(shownText(item, field.decimals));
    }
    return e;
}

// The dialog works on a copy, and the field is touched only once the dialog is accepted. True
// means a value was taken over; it is not compared with the old one.
bool editExtraField(EmployeeForm& form, size_t n, EmployeeFormScreen& screen) {
    if (n >= form.extras.size()) return false;
    ExtraField& field = form.extras[n];
    ExtraEdit edit = extraEditOf(field);
    // A read-only field is still shown, but whatever the dialog returns for it is dropped.
    if (!screen.editExtra(edit) || edit.readOnly) return false;
    Value typed = edit.value;
    // Typed text becomes a value of the field's own type; character fields, and values that are
    // not strings, are kept as they are.
    if (typed.isString() && field.type != 'C') typed = typedValue(field.type, field.decimals, typed.str());
    field.value = typed;
    return true;
}

void openFormPages(const Value& fields, const Value& folder) {
    if (folder.isObject()) {
        // The flags are changed inside the array the folder returned and never assigned back, so
        // this relies on that array being the folder's own. The folder then gets its own prompts
        // set again.
        Value enabled = app::sel::aEnable(folder);
        if (rt::ArrayData* a = enabled.arr())
            for (Value& on : a->items) on = Value::logical(true);
        app::sel::SetPrompts(folder, {app::sel::aPrompts(folder)});
    }
    if (const rt::ArrayData* a = fields.arr())
        for (const Value& field : a->items)
            if (field.isObject()) {
                app::sel::SetColor(field, {Value::integer(0), Value::integer(kWhitePane)});
                app::sel::Refresh(field);
            }
}

// Also true when the history table cannot be opened, so a deletion is refused whenever the test
// cannot be made. In both cases the operator has already been told why.
bool employeeHasHistory() {
    std::string code = currentCode();
    AreaKeeper keep;
    TableForCall history("NMHISTRA", textVar("NMHISTRA"), indexVars({"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}),
                         false);
    if (!history.isOpen()) {
        alert(rt::uiText<u8"Histórico del Trabajador en uso. Por favor espere un momento y vuelva a intentarlo.">,
              {kAccept}, kAttention);
        return true;
    }
    bool found = false;
    // One row is enough, so the callback returns false to end the search at the first.
    forEachRowOfCode(*history, code, [&] {
        found = true;
        return false;
    });
    if (found)
        alert(rt::uiText<u8"No puede borrar Ficha de Trabajador con Nómina procesada en períodos anteriores.">, {kAccept},
              kAttention);
    return found;
}

void employeeFile(char action) {
    // These stay open for the whole call, because the history test, the form's pages and the
    // family dialog find them by alias. All three must open, otherwise nothing is done.
    TableForCall definitionsTable(kDefinitions, textVar("NMCAMTRA"), indexVars({"NMCATRX1", "NMCATRX2"}), false);
    TableForCall family(kFamily, textVar("NMFAMI"), indexVars({"NMFAMIX1"}), false);
    TableForCall employees(kEmployees, textVar("NMCTATRA"), indexVars({"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}),
                           false);
    if (!definitionsTable.isOpen() || !family.isOpen() || !employees.isOpen()) return;
    // Handled before the extra fields are read, so a deletion does not depend on their being
    // defined.
    if (action == 'B') {
        deleteEmployee();
        return;
    }
    // A new employee can be entered into an empty table; the other actions need a current row.
    if (action != 'I' && employees->eof()) return;
    ExtraList extras = extraFieldsOfRow();
    if (extras.empty()) {
        alert(rt::uiText<u8"Antes de efectuar ninguna operación o ingreso de Fichas ó Datos,;por favor proceda con \"Duplicar Tablas/Conceptos\" por el menú \"Empresas\",\"Editar\".">,
              {kAccept}, kAttention);
        return;
    }
    EmployeeForm form = action == 'I' ? newEmployeeForm(extras) : formOfCurrentRow(extras);
    setPublic("LREG", Value::integer(form.record));
    // The number of columns beyond the standard ones, never below 0: a table of 60 columns with 52
    // standard ones gives 8.
    setPublic("HOW_LONG", Value::integer(std::max(employees->fieldCount() - kStandardEmployeeFields, 0)));
    // The result is not used here: nothing remains to be done after the form closes, whether it
    // was stored or not.
    if (EmployeeFormScreen* screen = ui::screen<EmployeeFormScreen>()) screen->edit(form);
    // The pages may have selected the family or definitions table, so the employees are made
    // current again.
    employees->select();
}

void registerEmployeeFormFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"FICHAEMPL", fnFichaEmpl},       {"HAYHISTORICODELTRB", fnHayHistorico}, {"FUNCCONTRL", fnFuncContrl},
        {"VALIACAMPDEF", fnValiaCampDef}, {"GRABAEMPL", fnGrabaEmpl},             {"CHECKCAMBIO", fnCheckCambio},
        {"CHNGFDL1", fnChngFdl1},
        {"PANTAEMPL", fnPantaEmpl},       {"ACTUA_REG", fnActuaReg},              {"MICLRGETS", fnMiClrGets},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

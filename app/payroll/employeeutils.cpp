// Small look-ups of report scripts and forms: GRUPY, FORMY, VALCAMPOS, CHK_CLAVE and POPO.
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/utilities.h"
#include "app/shell/dialogs.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr int kUpArrow = 5;
constexpr int kExtraFieldOffset = 40;   // VALCAMPOS(n) reads field n + 40 of the employee row

rt::Value call(std::string_view name, std::initializer_list<Value> args = {}) {
    return rt::runtime().call(name, args);
}

// The department's name of NMGRUTRA's row for `code`; blanks of the field's width when none.
std::string departmentName(const Table& groups, const std::string& code) {
    std::string wanted = rt::upperName(code);
    for (groups.goTop(); !groups.eof(); groups.skip())
        if (rt::upperName(groups.text("CODGRUPO")) == wanted) break;
    Value name = groups.get("DESGRUPO");   // the blank record at the end when not found
    return name.isString() ? name.str() : std::string();
}

// GRUPY(code) -> the code, five blanks and the department's name; NMCTATRA selected after.
Value fnGrupy(rt::Frame& f) {
    std::string code = f.arg(1).isString() ? f.arg(1).str() : std::string();
    std::string name;
    Table groups = Table::byAlias("NMGRUTRA");
    if (groups.isOpen()) {
        name = departmentName(groups, code);
    } else {
        ScopedTable t(textVar("NMGRUTRA"), "NMGRUTRA", true);
        if (t.open()) name = departmentName(Table::byAlias("NMGRUTRA"), code);
    }
    Table employees = Table::byAlias("NMCTATRA");
    if (employees.isOpen()) employees.select();
    return Value::string(code + "     " + name);
}

// FORMY(letter) -> the word of a payment form, eight characters.
Value fnFormy(rt::Frame& f) {
    std::string letter = f.arg(1).isString() ? f.arg(1).str() : std::string();
    if (letter == "C") return Value::string("Cheque  ");
    if (letter == "D") return Value::string(rt::uiText<u8"Depósito">);
    if (letter == "E") return Value::string("Efectivo");
    return Value::string("        ");
}

// VALCAMPOS(any, n) -> field n + 40 of the current employee row (of the current area's row
// while NMCTATRA is not open) as text.
Value fnValCampos(rt::Frame& f) {
    Table row = Table::byAlias("NMCTATRA");
    if (!row.isOpen()) row = Table::current();
    const int64_t n = f.arg(2).asInt64() + kExtraFieldOffset;
    Value v = row.isOpen() && n >= 1 && n <= row.fieldCount() ? row.getAt(static_cast<int>(n)) : Value();
    if (v.isString()) return v;
    if (v.isNumber()) return Value::string(rt::lib::strText(v, -1, -1));
    if (v.isDate()) return Value::string(rt::dateText(v.julian()));
    if (v.isLogical()) return Value::string(v.asLogical() ? ".T." : ".F.");
    return Value::string("");
}

// The duplicate-code test of the record forms on the current table: `key` sought in its first
// order; a row found that is not the one being edited (LREG, -1 for a new row) refuses the
// key with "<what> ya existe". The current row and order are kept.
bool keyIsFree(const Value& key, const std::string& what) {
    Table t = Table::current();
    if (!t.isOpen()) return true;
    int order = t.currentOrder();
    int64_t row = t.recNo();
    t.order(1);
    bool found = t.seek(key);
    int64_t foundRow = t.recNo();
    t.order(order);
    t.goTo(row);
    Value editing = var("LREG");
    int64_t editingRow = editing.isNumber() ? editing.asInt64() : -1;
    if (found && (editingRow == -1 || foundRow != editingRow)) {
        callIfDefined("MSGBEEP");
        msgAlert(what + " ya existe", rt::uiText<u8"Atención.....!!!">);
        return false;
    }
    return true;
}

// CHK_CLAVE(key, text) -> true when the field was left upwards, false for an empty key, else
// whether the key is free.
Value fnChkClave(rt::Frame& f) {
    if (rt::keyboard().lastKey() == kUpArrow) return Value::logical(true);
    Value key = f.arg(1);
    if (!key.isString() || rt::upperName(key.str()).empty()) return Value::logical(false);
    return Value::logical(keyIsFree(key, f.arg(2).isString() ? f.arg(2).str() : std::string()));
}

// POPO() -> .T. after an information box with the value of PCONCEP("CON_HVC").
Value fnPopo(rt::Frame&) {
    call("MSGINFO", {Value::number(evaluateConceptAlone("CON_HVC", Evaluator::Single).value, 2)});
    return Value::logical(true);
}

}  // namespace

void registerEmployeeUtilFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GRUPY", fnGrupy}, {"FORMY", fnFormy}, {"VALCAMPOS", fnValCampos}, {"CHK_CLAVE", fnChkClave}, {"POPO", fnPopo},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll

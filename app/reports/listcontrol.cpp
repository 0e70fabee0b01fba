// The list editor's selection and list control (SELDOS, DOSSEL, MODOSEL, FINSEL, CTL_MAN, STOP,
// the SEL* pickers, MULTISEL, ADDRECNO, INSTOGGLE, ...), its searches (B*FUN, GET_BUS, GET_B,
// W_EQ) and its one-letter answers (VALEDO, VALFPAG, VALITIPO, YES_OR_NO, ESCAPAR, ...).
//
// The selection list II_LISTASI holds record numbers, each as 5 digits followed by "\".
// A search reads its keys "B" + field at the current line; Esc, or every key empty, sets SALIR;
// otherwise the first key with an order becomes the seek key YKEY (its order in ORDEN) and the
// others join BCONDICION with ".AND.".
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/reports/listeditor.h"
#include "app/reports/globals.h"
#include "app/shell/globals.h"
#include "runtime/lib/gets.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/values.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/startfuncs.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/varblocks.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace app::reports {

namespace {

using rt::Value;

constexpr int kEscape = 27, kUpKey = 5;

using rt::lib::text;
using rt::lib::textOf;

// --- the selection list ---

std::string listEntry(int64_t rec) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05lld\\", static_cast<long long>(rec));
    return buf;
}

bool listed(int64_t rec) { return pub::II_LISTASI.text().find(listEntry(rec)) != std::string::npos; }

void setListed(int64_t rec, bool on) {
    std::string list = pub::II_LISTASI.text();
    const std::string entry = listEntry(rec);
    const size_t at = list.find(entry);
    if (on && at == std::string::npos) list += entry;
    if (!on && at != std::string::npos) list.erase(at, entry.size());
    pub::II_LISTASI.set(text(list));
}

// ADDRECNO(): the current record joins the selection list.
Value fnAddRecNo(rt::Frame&) {
    setListed(Table::current().recNo(), true);
    return Value::logical(true);
}

Value fnInsToggle(rt::Frame&) { return Value::logical(toggleCurrentListed()); }

// MULTISEL(): every record of the area (in its order) selected.
Value fnMultiSel(rt::Frame&) {
    Table t = Table::current();
    const int64_t here = t.recNo();
    for (t.goTop(); !t.eof(); t.skip()) setListed(t.recNo(), true);
    t.goTo(here);
    return Value::logical(true);
}

// PRENSEL(): whether the current record is selected (the row marker is drawn for it).
Value fnPrenSel(rt::Frame&) { return Value::logical(listed(Table::current().recNo())); }

// CTL_MAN(): in manual selection, on to the next listed record, which leaves the list;
// false (the run ends) when the list is empty.
Value fnCtlMan(rt::Frame&) {
    std::string list = pub::II_LISTASI.text();
    if (list.size() < 6) return Value::logical(false);
    const int64_t rec = std::stoll(list.substr(0, 5));
    pub::II_LISTASI.set(text(list.substr(6)));
    Table::current().goTo(rec);
    return Value::logical(true);
}

// STOP(): past the last record, so that a run over the area ends.
Value fnStop(rt::Frame&) {
    Table t = Table::current();
    t.goBottom();
    t.skip();
    return Value();
}

// DOSSEL([n]): a range on field n (default the first) in two steps: the first call keeps the
// current row's value, the second selects every record from it to the current row's value.
bool selectRangeStep(int n = 1) {
    Table t = Table::current();
    Value from = pub::DOS_DESDE.get();
    if (from.isNil()) {
        pub::DOS_DESDE.set(t.getAt(n));
        return false;
    }
    Value to = t.getAt(n);
    const int64_t here = t.recNo();
    for (t.goTop(); !t.eof(); t.skip()) {
        Value v = t.getAt(n);
        if (rt::opGreaterEqual(v, from).asLogical() && rt::opLessEqual(v, to).asLogical()) setListed(t.recNo(), true);
    }
    t.goTo(here);
    pub::DOS_DESDE.set(Value());
    return true;
}
Value fnDosSel(rt::Frame& f) { return Value::logical(selectRangeStep(f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : 1)); }

// MODOSEL(): by TIP_SEL: 0 the pick COPIP, 1 the range DOSSEL.
Value fnModoSel(rt::Frame&) {
    if (pub::TIP_SEL.number() == 1) return Value::logical(selectRangeStep());
    typeAheadField();
    return Value();
}
Value fnRepDoSel(rt::Frame&) {
    pub::DOS_DESDE.set(Value());
    return Value::logical(selectRangeStep());
}

// FINSEL(): the selection over: RESEL, out of selection mode, the list emptied, and the F10
// key freed when the selection was by range.
Value fnFinSel(rt::Frame&) {
    backToLastAlias();
    pub::EN_SEL.set(Value::logical(false));
    pub::II_LISTASI.set(text(""));
    if (pub::TIP_SEL.number() == 1) rt::keyboard().setKey(-9, Value());
    return Value();
}

// KFUNC(): the key function of a selection list: Enter picks, Esc leaves, others go on.
Value fnKFunc(rt::Frame&) {
    const int key = rt::keyboard().lastKey();
    return Value::integer(key == kEscape ? 0 : (key == 13 ? 1 : 2));
}

// SELDOS(): the current payroll period as the selection.
Value fnSelDos(rt::Frame&) {
    Table t = Table::current();
    pub::YDESDE.set(t.get("FECHA_DES"));
    if (pub::LRECIBO.logical()) pub::YHASTA.set(t.get("FECHA_HAS"));
    return Value();
}

// SELSFU(): the chosen function's name typed after the current get's text.
Value fnSelSfu(rt::Frame&) {
    rt::Keyboard& keys = rt::keyboard();
    keys.push(6);   // End
    keys.pushText(rt::lib::trimmed(Table::current().text(Table::current().fieldName(1))));
    return Value();
}

// The SEL* pickers: the current row's key kept in the public the caller reads.
template <const char* Field, const char* Target>
Value fnPick(rt::Frame&) {
    setPublic(Target, Table::current().get(Field));
    return Value::logical(true);
}
constexpr char kCodTra[] = "CODTRA", kCodCon[] = "CODCON", kFieldName[] = "FIELD_NAME", kCodGrupo[] = "CODGRUPO",
               kFechaHas[] = "FECHA_HAS", kCodigo[] = "CODIGO";
constexpr char kYCodTra[] = "YCODTRA", kYCodCon[] = "YCODCON", kYCampo[] = "YCAMPO", kYGrupo[] = "YCODGRUPO",
               kYHasta[] = "YHASTA", kYConsta[] = "YCONSTA";

// --- one-letter answers ---

// The word of a letter from a table, or the valid letters told when it has none.
bool letterAnswer(const Value& v, std::initializer_list<std::pair<char, const char*>> words, const rt::Frame& f) {
    const std::string t = rt::lib::trimmed(textOf(v));
    std::string valid;
    for (auto [letter, word] : words) {
        if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == letter) {
            if (f.arg(2).isNumber() && f.arg(3).isNumber())
                sayAt(static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()), text(word));
            return true;
        }
        valid += (valid.empty() ? "" : ", ") + std::string(1, letter);
    }
    alert(std::string(rt::uiText<u8"Letras válidas: ">) + valid);
    return false;
}

Value fnValEdo(rt::Frame& f) {
    return Value::logical(letterAnswer(f.arg(1), {{'S', "Soltero"}, {'C', "Casado "}, {'V', "Viudo  "}, {'D', "Divorc."}, {'O', "Otro   "}}, f));
}
Value fnValConEmp(rt::Frame& f) {
    return Value::logical(letterAnswer(f.arg(1), {{'A', "Activo    "}, {'I', "Inactivo  "}, {'L', "Liquidado "}}, f));
}
Value fnValFPag(rt::Frame& f) {
    return Value::logical(letterAnswer(f.arg(1), {{'C', "Cheque  "}, {'D', rt::uiText<u8"Depósito">}, {'E', "Efectivo"}}, f));
}
Value fnValITipo(rt::Frame& f) {
    return Value::logical(
        letterAnswer(f.arg(1), {{'C', "Caracter"}, {'N', rt::uiText<u8"Numérico">}, {'D', "Fecha   "}, {'L', rt::uiText<u8"Lógico  ">}}, f));
}
Value fnYesOrNo(rt::Frame& f) {
    return Value::logical(letterAnswer(f.arg(1), {{'S', rt::uiText<u8"Sí">}, {'N', "No"}}, f));
}
Value fnCancelo(rt::Frame&) { return Value::logical(decis(rt::uiText<u8"¿ Cancela la operación ?">)); }
// ESCAPAR(): the last key was Esc (or the up arrow).
Value fnEscapar(rt::Frame&) {
    const int key = rt::keyboard().lastKey();
    return Value::logical(key == kEscape || key == kUpKey);
}

// --- searches ---

struct SearchKey {
    const char* field;
    int column;
    int order;   // > 0: the key seeks in this order; 0: a condition
    bool contains = false;
};

// Reads the keys in place and sets SALIR, YKEY, ORDEN and BCONDICION.
bool search(std::initializer_list<SearchKey> keys) {
    Table t = Table::current();
    for (const SearchKey& k : keys) {
        const std::string name = "B" + std::string(k.field);
        if (var(name).isNil()) {
            Value v = t.get(k.field);
            setPublic(name, v.isString() ? text(std::string(v.str().size(), ' ')) : v.isNil() ? text(std::string(10, ' ')) : v);
        }
    }
    std::vector<std::string> names;
    for (const SearchKey& k : keys) names.push_back("B" + std::string(k.field));
    std::vector<Value> list;
    const int row = currentLine(), margin = leftMargin();
    size_t i = 0;
    for (const SearchKey& k : keys) {
        list.push_back(rt::lib::newGetAt(row, margin + k.column, rt::memvarBlockIfVisible(names[i]), names[i]));
        ++i;
    }
    rt::lib::readModal(Value::array(std::move(list)));
    pub::SALIR.set(Value::logical(false));
    pub::YKEY.set(Value());
    pub::BCONDICION.set(text(""));
    if (rt::keyboard().lastKey() == kEscape) {
        pub::SALIR.set(Value::logical(true));
        return false;
    }
    bool any = false, keyed = false;
    std::string condition;
    i = 0;
    for (const SearchKey& k : keys) {
        Value v = var(names[i++]);
        const bool empty = v.isString() ? rt::lib::trimmed(v.str()).empty() : (v.isNumber() ? v.asDouble() == 0 : v.isNil());
        if (empty) continue;
        any = true;
        if (k.order > 0 && !keyed) {
            keyed = true;
            pub::YKEY.set(v.isString() ? text(rt::lib::rightTrimmed(v.str())) : v);
            pub::ORDEN.set(Value::integer(k.order));
            continue;
        }
        std::string term = k.contains ? "\"" + rt::lib::trimmed(v.str()) + "\" $ " + k.field
                                      : std::string(k.field) + " = " + names[i - 1];
        condition += (condition.empty() ? "" : ".AND.") + term;
    }
    pub::BCONDICION.set(text(condition));
    if (!any) pub::SALIR.set(Value::logical(true));
    return any;
}

#define SEARCH(fn, ...) \
    Value fn(rt::Frame&) { return Value::logical(search({__VA_ARGS__})); }
SEARCH(fnBHisFun, {"CODTRA", 2, 1}, {"CODCON", 15, 0})
SEARCH(fnBSfeFun, {"FECHA_DES", 2, 1})
SEARCH(fnBSfuFun, {"FUNCION", 2, 1}, {"DESCRIP", 13, 0, true})
SEARCH(fnBStrFun, {"CODTRA", 2, 1}, {"APELLIDO", 12, 2}, {"NOMBRE", 32, 0, true})
SEARCH(fnBExpFun, {"CODTRA", 2, 1})
SEARCH(fnBTa2Fun, {"FIELD_NAME", 2, 0}, {"FIELD_DESC", 13, 0, true})
SEARCH(fnBAbrFun, {"ABREV", 2, 1}, {"TEXTO", 13, 0, true})
SEARCH(fnBCcpFun, {"CODCON", 2, 1}, {"NOMCON", 22, 0, true})
SEARCH(fnBCstFun, {"CODIGO", 2, 1}, {"DESCRIP", 13, 0, true})
SEARCH(fnBEmpFun, {"ID_EMP", 2, 1}, {"EMPRESA", 6, 0, true})
SEARCH(fnBGruFun, {"CODGRUPO", 2, 1}, {"DESGRUPO", 10, 0, true})
SEARCH(fnBScaFun, {"FIELD_NAME", 2, 0}, {"FIELD_DESC", 13, 0, true})
SEARCH(fnBScsFun, {"CODIGO", 2, 1}, {"DESCRIP", 13, 0, true})
#undef SEARCH

// --- the generic search form over the edit description W_EDC ---
// Each entry: {1 name, 2 value block, 3 row, 4 column, 5 picture, ..., 9 operator, 10 order}.

Value edcEntry(int n) {
    Value edc = pub::W_EDC.get();
    rt::ArrayData* a = edc.arr();
    if (!a || n < 1 || static_cast<size_t>(n) > a->size()) return Value();
    return a->items[static_cast<size_t>(n - 1)].deref();
}
Value item(const Value& entry, int i) {
    rt::ArrayData* a = entry.arr();
    return a && i >= 1 && static_cast<size_t>(i) <= a->size() ? a->items[static_cast<size_t>(i - 1)].deref() : Value();
}
std::string searchVar(const Value& entry) { return "B" + rt::lib::trimmed(textOf(item(entry, 1))); }

// GET_B(row, col, n): the search get of field n (a field with a negative order is only shown).
Value getForField(int row, int col, int n) {
    Value entry = edcEntry(n);
    if (entry.isNil()) return Value();
    const std::string name = searchVar(entry);
    if (var(name).isNil()) {
        Value block = item(entry, 2);
        Value v = block.isBlock() ? rt::runtime().evalBlock(block) : Value();
        setPublic(name, v.isString() ? text(std::string(v.str().size(), ' ')) : v.isNumber() ? Value::integer(0) : v);
    }
    if (item(entry, 10).isNumber() && item(entry, 10).asInt64() < 0) {
        sayAt(row, col, var(name));
        return Value();
    }
    return rt::lib::newGetAt(row, col, rt::memvarBlockIfVisible(name), name, item(entry, 5));
}
Value fnGetB(rt::Frame& f) {
    return getForField(static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()));
}

// W_EQ(n): whether field n still holds the record's value.
Value fnWEq(rt::Frame& f) {
    Value entry = edcEntry(static_cast<int>(f.arg(1).asInt64()));
    Value block = item(entry, 2);
    if (!block.isBlock()) return Value::logical(true);
    return rt::opExactEqual(var(searchVar(entry)), rt::runtime().evalBlock(block));
}

Value fnGetBus(rt::Frame&) {
    rt::ArrayData* edc = pub::W_EDC.get().arr();
    if (!edc) return Value::logical(false);
    const bool vertical = pub::VERTICAL.logical();
    std::vector<Value> gets;
    const int n = static_cast<int>(edc->size());
    for (int i = 1; i <= n; ++i) {
        Value entry = edcEntry(i);
        const int row = vertical ? currentLine() + i - 1 : static_cast<int>(item(entry, 3).asInt64());
        const int col = vertical ? leftMargin() + static_cast<int>(item(entry, 4).asInt64()) : static_cast<int>(item(entry, 4).asInt64());
        Value g = getForField(row, col, i);
        if (!g.isNil()) gets.push_back(g);
    }
    rt::lib::readModal(Value::array(std::move(gets)));
    pub::YKEY.set(Value());
    pub::BCONDICION.set(text(""));
    if (rt::keyboard().lastKey() == kEscape) {
        pub::SALIR.set(Value::logical(true));
        return Value::logical(false);
    }
    std::string condition;
    bool keyed = false;
    for (int i = 1; i <= n; ++i) {
        Value entry = edcEntry(i);
        const std::string name = searchVar(entry);
        Value v = var(name);
        if (v.isNil() || (v.isString() && rt::lib::trimmed(v.str()).empty())) continue;
        const Value order = item(entry, 10);
        if (!keyed && order.isNumber() && order.asInt64() > 0) {
            keyed = true;
            pub::YKEY.set(v.isString() ? text(rt::lib::rightTrimmed(v.str())) : v);
            pub::ORDEN.set(order);
            continue;
        }
        std::string op = rt::lib::trimmed(textOf(item(entry, 9)));
        if (op.empty()) op = "=";
        const std::string field = "EVAL(W_EDC[" + std::to_string(i) + "][2])";
        const std::string term = op == "$" ? "ALLTRIM(" + name + ") $ " + field : field + " " + op + " " + name;
        condition += (condition.empty() ? "" : ".AND.") + term;
    }
    pub::BCONDICION.set(text(condition));
    pub::SALIR.set(Value::logical(!keyed && condition.empty()));
    return Value::logical(keyed || !condition.empty());
}

}  // namespace

bool toggleCurrentListed() {
    const int64_t rec = Table::current().recNo();
    const bool now = !listed(rec);
    setListed(rec, now);
    return now;
}

void registerListControlFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ADDRECNO", fnAddRecNo}, {"INSTOGGLE", fnInsToggle}, {"MULTISEL", fnMultiSel}, {"PRENSEL", fnPrenSel},
        {"CTL_MAN", fnCtlMan},    {"STOP", fnStop},           {"DOSSEL", fnDosSel},     {"MODOSEL", fnModoSel},
        {"REPDOSEL", fnRepDoSel}, {"FINSEL", fnFinSel},       {"KFUNC", fnKFunc},       {"SELDOS", fnSelDos},
        {"SELSFU", fnSelSfu},
        {"SELTRA", fnPick<kCodTra, kYCodTra>},      {"SELSTR", fnPick<kCodTra, kYCodTra>},
        {"SELDCON", fnPick<kCodCon, kYCodCon>},     {"SELSCP", fnPick<kCodCon, kYCodCon>},
        {"SELSCA", fnPick<kFieldName, kYCampo>},    {"SELGRU", fnPick<kCodGrupo, kYGrupo>},
        {"SELSFE", fnPick<kFechaHas, kYHasta>},     {"SELSCS", fnPick<kCodigo, kYConsta>},
        {"VALEDO", fnValEdo},     {"VAL_CON_EMP", fnValConEmp}, {"VALFPAG", fnValFPag}, {"VALITIPO", fnValITipo},
        {"YES_OR_NO", fnYesOrNo}, {"CANCELO", fnCancelo},     {"ESCAPAR", fnEscapar},
        {"BHISFUN", fnBHisFun},   {"BSFEFUN", fnBSfeFun},     {"BSFUFUN", fnBSfuFun},   {"BSTRFUN", fnBStrFun},
        {"BEXPFUN", fnBExpFun},   {"BTA2FUN", fnBTa2Fun},     {"BABRFUN", fnBAbrFun},   {"BCCPFUN", fnBCcpFun},
        {"BCSTFUN", fnBCstFun},   {"BEMPFUN", fnBEmpFun},     {"BGRUFUN", fnBGruFun},   {"BSCAFUN", fnBScaFun},
        {"BSCSFUN", fnBScsFun},   {"GET_BUS", fnGetBus},      {"GET_B", fnGetB},        {"W_EQ", fnWEq},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports

// The character-mode report routines: titles (TITULA, REINI), totals (TOTALIZA, SUMAREG), the
// selection condition (CONSCRIT), line counters (NO_SALTO), report parameters (CARGA_VAR,
// ESCOBA_PAR), report definitions (CARGA_CRIT, CARGA_ORD, COMPILA_GR, COMPILA_LI), views
// (ABRE_VIEW), and the screen marks and keys of the list editor (L78, MARCAR, SIFLECHA,
// ALTERA_MEN, KTRAS, DELAJU).
//
// Keys "pressed" by ALTERA_MEN, KTRAS and DELAJU go straight into the key queue (KEYBOARD does
// nothing in scripts).
#include <algorithm>
#include <string>
#include <vector>

#include "app/reports/listeditor.h"
#include "app/reports/globals.h"
#include "runtime/lib/console.h"
#include "runtime/lib/files.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/values.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "app/shell/utilities.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"

namespace app::reports {

namespace {

using rt::Value;

constexpr int kEsc = 27;
constexpr int kScreenWidth = 80;
constexpr size_t kListNameWidth = 10;   // names in LISTA_VAR and LISTA_PARA

using rt::lib::text;
using rt::lib::textOf;

// The report's width: ANCHO when set, else the screen's 80 columns.
int reportWidth() {
    const int width = static_cast<int>(pub::ANCHO.number());
    return width > 0 ? width : kScreenWidth;
}
int centringTab(const std::string& s, int width) {
    const int n = static_cast<int>(rt::lib::trimmed(s).size());
    return n >= width ? 0 : (width - n) / 2;
}

// REINI(p1, p2, p3): the subtitle from the parts given, joined by ". " and cut to 78, and the
// tabs that centre title and subtitle on the report's width.
Value fnReini(rt::Frame& f) {
    std::string sub;
    for (int i = 1; i <= 3; ++i) {
        const std::string part = rt::lib::trimmed(textOf(f.arg(i)));
        if (!part.empty()) sub += (sub.empty() ? "" : ". ") + part;
    }
    if (sub.size() > 78) sub.resize(78);
    pub::SUBTITULO.set(text(sub));
    pub::TAB_TIT.set(Value::integer(centringTab(pub::TITULO.text(), reportWidth())));
    pub::TAB_SUB.set(Value::integer(centringTab(sub, reportWidth())));
    return Value();
}

// TITULA([x]): the centred title and, when called without argument, the subtitle.
Value fnTitula(rt::Frame& f) {
    auto line = [](const char* tab, const char* name) {
        rt::lib::qOut(text(std::string(static_cast<size_t>(std::max(0.0, numberVar(tab))), ' ') + rt::lib::trimmed(textVar(name))));
    };
    line("TAB_TIT", "TITULO");
    if (f.count() == 0) line("TAB_SUB", "SUBTITULO");
    return Value();
}

// TOTALIZA(): each of up to 15 total expressions EXPTOT added to its accumulator T1 .. T15.
Value fnTotaliza(rt::Frame&) {
    rt::ArrayData* exprs = pub::EXPTOT.get().arr();
    if (!exprs) return Value();
    for (size_t i = 0; i < exprs->size() && i < 15; ++i) {
        const std::string e = rt::lib::trimmed(textOf(exprs->items[i]));
        if (e.empty()) continue;
        const std::string acc = "T" + std::to_string(i + 1);
        setPublic(acc, rt::opAdd(var(acc).isNumber() ? var(acc) : Value::integer(0), rt::evalText(e)));
    }
    return Value();
}

void listName(const char* list, const std::string& name) {
    std::string padded = rt::upperName(name);
    padded.resize(kListNameWidth, ' ');
    std::string all = textVar(list);
    for (size_t i = 0; i + kListNameWidth <= all.size(); i += kListNameWidth)
        if (all.compare(i, kListNameWidth, padded) == 0) return;
    setPublic(list, text(all + padded));
}

// SUMAREG(expression, name, criterion, condition): the public (made and listed in LISTA_VAR
// when new) set to the sum of the expression over the records that meet the criterion while
// the condition holds, from the current record on; the record is put back.
Value fnSumaReg(rt::Frame& f) {
    const std::string name = rt::lib::trimmed(textOf(f.arg(2)));
    if (name.empty()) return Value();
    if (var(name).isNil()) listName("LISTA_VAR", name);
    std::string criterion = rt::lib::trimmed(textOf(f.arg(3))), condition = rt::lib::trimmed(textOf(f.arg(4)));
    if (criterion.empty()) criterion = rt::lib::trimmed(pub::I_CRITERIO.text());
    if (condition.empty()) condition = rt::lib::trimmed(pub::I_CONDICIO.text());
    Value sum = Value::integer(0);
    Table t = Table::current();
    const int64_t here = t.recNo();
    const std::string expr = textOf(f.arg(1));
    for (; !t.eof(); t.skip()) {
        if (!condition.empty() && !rt::evalText(condition).asLogical()) break;
        if (!criterion.empty() && !rt::evalText(criterion).asLogical()) continue;
        sum = rt::opAdd(sum, rt::evalText(expr));
    }
    t.goTo(here);
    setPublic(name, sum);
    return sum;
}

// CONSCRIT(): I_CRITERIO from the criteria arrays CRIT_CAMPO, CRIT_OPER and CRIT_VALOR (one
// entry per criterion, joined with ".AND.").
Value fnConsCrit(rt::Frame&) {
    rt::ArrayData* fields = pub::CRIT_CAMPO.get().arr();
    rt::ArrayData* ops = pub::CRIT_OPER.get().arr();
    rt::ArrayData* values = pub::CRIT_VALOR.get().arr();
    std::string out;
    if (fields && ops && values) {
        for (size_t i = 0; i < fields->size() && i < ops->size() && i < values->size(); ++i) {
            const std::string field = rt::lib::trimmed(textOf(fields->items[i]));
            if (field.empty()) continue;
            const std::string term = field + " " + rt::lib::trimmed(textOf(ops->items[i])) + " " + rt::lib::trimmed(textOf(values->items[i]));
            out += (out.empty() ? "" : ".AND.") + term;
        }
    }
    pub::I_CRITERIO.set(text(out));
    return text(out);
}

// NO_SALTO(): the line counters one step back.
Value fnNoSalto(rt::Frame&) {
    for (const char* counter : {"CONTLIN", "NLINEA"})
        if (var(counter).isNumber()) setPublic(counter, Value::integer(static_cast<int64_t>(numberVar(counter)) - 1));
    return Value();
}

// ESCOBA_PAR(): the variables listed in LISTA_PARA released, 10 characters a name.
Value fnEscobaPar(rt::Frame&) {
    const std::string all = pub::LISTA_PARA.text();
    for (size_t i = 0; i < all.size(); i += kListNameWidth) {
        const std::string name = rt::lib::trimmed(all.substr(i, kListNameWidth));
        if (!name.empty()) rt::runtime().memvars.release(name);
    }
    pub::LISTA_PARA.set(text(""));
    return Value::integer(0);
}

// REPNAME's file of a report with another extension, if it exists.
std::string reportFile(const Value& report, const char* extension) {
    return rt::lib::trimmed(reportFileName(textOf(report), extension));
}

// CARGA_VAR(report): the report's parameters from its "VAR" table: RC_VAR the names, TITVAR
// the titles (30 characters of DESCRIP); each missing public made with its default VALOR
// ("[]" when empty) and listed in LISTA_PARA; a name starting "P_" is a user routine USR_OTRO.
Value fnCargaVar(rt::Frame& f) {
    const std::string file = reportFile(f.arg(1), "VAR");
    if (file.empty() || !fileExists(file)) return Value::logical(false);
    ScopedTable params(file, "CARGAVAR", true);
    if (!params.open()) return Value::logical(false);
    std::vector<Value> names, titles;
    const Table& t = *params;
    for (t.goTop(); !t.eof(); t.skip()) {
        const std::string name = rt::lib::trimmed(t.text("NOMBRE"));
        if (name.empty()) continue;
        if (name.rfind("P_", 0) == 0) {
            pub::USR_OTRO.set(text(name));
            continue;
        }
        names.push_back(text(name));
        titles.push_back(text(t.text("DESCRIP").substr(0, 30)));
        if (var(name).isNil()) {
            std::string value = rt::lib::trimmed(t.text("VALOR"));
            setPublic(name, rt::evalText(value.empty() ? "[]" : value));
            listName("LISTA_PARA", name);
        }
    }
    pub::RC_VAR.set(Value::array(std::move(names)));
    pub::TITVAR.set(Value::array(std::move(titles)));
    return Value::logical(true);
}

// The lines of a report's definition file, nil when it has none.
Value definitionLines(const Value& report, const char* extension) {
    const std::string file = reportFile(report, extension);
    if (file.empty() || !fileExists(file)) return Value();
    const std::string content = rt::lib::memoRead(file);
    std::vector<Value> lines;
    size_t at = 0;
    while (at < content.size()) {
        size_t end = content.find('\n', at);
        std::string line = content.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!rt::lib::trimmed(line).empty()) lines.push_back(text(line));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return Value::array(std::move(lines));
}

// CARGA_CRIT / CARGA_ORD(report): the criteria ("QRY") and orders ("ORD") of a report, a line
// each, into A_CRIT and A_ORDEN; false when the file is missing.
template <const char* Extension, const char* Target>
Value fnLoadDefinition(rt::Frame& f) {
    Value lines = definitionLines(f.arg(1), Extension);
    if (lines.isNil()) return Value::logical(false);
    setPublic(Target, lines);
    return Value::logical(true);
}
constexpr char kQry[] = "QRY", kOrd[] = "ORD", kCrit[] = "A_CRIT", kOrden[] = "A_ORDEN";

// COMPILA_GR / COMPILA_LI: the group (GRUPOS) and line (LINEAS) expressions compiled into
// blocks (B_GRUPOS, B_LINEAS).
template <const char* Source, const char* Target>
Value fnCompile(rt::Frame&) {
    std::vector<Value> blocks;
    if (rt::ArrayData* a = var(Source).arr())
        for (const Value& e : a->items) blocks.push_back(rt::evalText("{|| " + rt::lib::trimmed(textOf(e)) + " }"));
    setPublic(Target, Value::array(std::move(blocks)));
    return Value();
}
constexpr char kGrupos[] = "GRUPOS", kLineas[] = "LINEAS", kBGrupos[] = "B_GRUPOS", kBLineas[] = "B_LINEAS";

// ABRE_VIEW(view): the tables of a view (a text of "table,index;" entries, or an array of
// them) opened shared with their indexes from the view's folder (VIEW_CAMINO); a failure puts
// the default folder back and answers false.
Value fnAbreView(rt::Frame& f) {
    const std::string oldDefault = rt::lib::textSetting(rt::setnum::Default);
    const std::string folder = pub::VIEW_CAMINO.text();
    if (!folder.empty()) rt::lib::setTextSetting(rt::setnum::Default, folder);
    std::vector<std::string> entries;
    if (rt::ArrayData* a = f.arg(1).deref().arr()) {
        for (const Value& e : a->items) entries.push_back(textOf(e));
    } else {
        std::string all = textOf(f.arg(1));
        size_t at = 0;
        while (at <= all.size()) {
            size_t end = all.find(';', at);
            entries.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    for (const std::string& entry : entries) {
        const std::string e = rt::lib::trimmed(entry);
        if (e.empty()) continue;
        const size_t comma = e.find(',');
        const std::string table = rt::lib::trimmed(e.substr(0, comma));
        if (!openTable(table, table, "", {})) {
            rt::lib::setTextSetting(rt::setnum::Default, oldDefault);
            return Value::logical(false);
        }
        if (comma != std::string::npos) setIndex({rt::lib::trimmed(e.substr(comma + 1))});
    }
    return Value::logical(true);
}

// L78(row): a line of 78 from a double side to the other (code page 850 frame bytes: the
// double side's junctions 199 and 182, the single line 196).
Value fnL78(rt::Frame& f) {
    constexpr char kLeftJoin = char(0xC7), kLine = char(0xC4), kRightJoin = char(0xB6);
    std::string line = kLeftJoin + std::string(76, kLine) + kRightJoin;
    rt::textScreen().write(static_cast<int>(f.arg(1).asInt64()), 1, line, rt::currentColor(0));
    return Value();
}

// MARCAR(row, col, mark): the mark in the title colour (the enhanced pair).
Value fnMarcar(rt::Frame& f) {
    rt::textScreen().write(static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()),
                           rt::codepage::ansiToOem(f.arg(3).isString() ? f.arg(3).str() : std::string("*")),
                           rt::currentColor(1));
    return Value();
}

// SIFLECHA(): the row markers on the current line and the row drawn again (DET + APL).
Value fnSiFlecha(rt::Frame&) {
    const int row = currentLine();
    constexpr char kRightPointer[] = {char(0x10), 0}, kLeftPointer[] = {char(0x11), 0};
    rt::textScreen().write(row, leftMargin(), kRightPointer, rt::currentColor(1));
    rt::textScreen().write(row, static_cast<int>(pub::COLDER.number()), kLeftPointer, rt::currentColor(1));
    // Absent: a list without a row routine of its own has nothing more to draw.
    callIfDefined("DET" + rt::lib::trimmed(pub::APL.text()));
    return Value();
}

Value fnAlteraMen(rt::Frame&) {
    pub::ALTER_SOR.set(Value::logical(true));
    rt::keyboard().push(kEsc);
    return Value();
}
Value fnKTras(rt::Frame&) {
    pub::NEWOPC.set(text("@"));
    rt::keyboard().push(kEsc);
    return Value();
}
Value fnDelAju(rt::Frame&) {
    rt::keyboard().push('\\');
    return Value();
}

}  // namespace

void registerCharacterReportFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"REINI", fnReini},         {"TITULA", fnTitula},       {"TOTALIZA", fnTotaliza},
        {"SUMAREG", fnSumaReg},     {"CONSCRIT", fnConsCrit},   {"NO_SALTO", fnNoSalto},
        {"ESCOBA_PAR", fnEscobaPar}, {"CARGA_VAR", fnCargaVar}, {"ABRE_VIEW", fnAbreView},
        {"CARGA_CRIT", fnLoadDefinition<kQry, kCrit>},          {"CARGA_ORD", fnLoadDefinition<kOrd, kOrden>},
        {"COMPILA_GR", fnCompile<kGrupos, kBGrupos>},           {"COMPILA_LI", fnCompile<kLineas, kBLineas>},
        {"L78", fnL78},             {"MARCAR", fnMarcar},       {"SIFLECHA", fnSiFlecha},
        {"ALTERA_MEN", fnAlteraMen}, {"KTRAS", fnKTras},        {"DELAJU", fnDelAju},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports

// IMPFAC, CNTCOPIAS, QUITACOMILLA, INC_LIN, INC_ROW, ACTLIN, ENCABEZADO and INFORM1.
#include "app/reports/reportfilter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/reports/globals.h"
#include "app/reports/scriptrunner.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/selectors.h"
#include "runtime/expr/macro.h"
#include "runtime/frame.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app::reports {

namespace {

using rt::Value;

// These are the only operators that can enter a filter. knownOperator compares the whole text, so
// "=>" or ">= 5" is not accepted.
constexpr std::array<const char*, 8> kOperators = {"=", "==", ">", ">=", "<", "<=", "$", "<>"};

using rt::lib::textOf;
std::string trimmedText(const Value& v) { return rt::lib::trimmed(textOf(v)); }

rt::Memvars& memvars() { return rt::runtime().memvars; }


void setFilter(const std::string& condition) { rt::tables::current::setFilter(rt::compileBlock(condition), condition); }

// A typed number as the filter writes it; none when the text is no number.
std::optional<std::string> numberLiteral(const Value& v) {
    // The literal is written with six decimals and without the left padding of the 20-wide text,
    // so 12.5 goes into the filter as 12.500000.
    if (v.deref().isNumber()) return std::string(rt::lib::trimLeft(rt::lib::strText(v.deref(), 20, 6)));
    std::string t = trimmedText(v);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole text must be consumed: "12abc" stops at the "a" and gives none. What is returned
    // is the parsed number written anew, so the typed characters themselves do not reach the
    // filter.
    if (end == t.c_str() || *end != '\0') return std::nullopt;
    return std::string(rt::lib::trimLeft(rt::lib::strText(Value::number(d, 6), 20, 6)));
}

// Decides whether a criterion value was filled in: a blank text, an empty date and nil count as
// absent, while a number counts as given even when it is 0.
bool given(const Value& v) {
    const Value& d = v.deref();
    if (d.isString()) return !rt::lib::trimmed(d.str()).empty();
    if (d.isDate()) return d.julian() > 0;
    return !d.isNil();
}

void refuse(const std::string& why) { alert(why, {kAccept}, kAttention); }

// IMPFAC's work in the frame that owns its privates.
bool filterAndRunBody(const Value& parameters, const std::string& body) {
    rt::Memvars& m = memvars();
    // The names are declared here so that the assignments made by applyReportFilter and read by
    // the body script stay in this frame. CCOND1 and CCONDC start as .T., which lets them be
    // joined with .AND. even when no interval or status sets them.
    for (const char* name : {"CCOND2", "DFECHA1", "DFECHA2", "COPER1", "COPER2"}) m.declarePrivate(name);
    m.declarePrivate("CCOND1", Value::string(".T."));
    m.declarePrivate("CCONDC", Value::string(".T."));
    m.declarePrivate("MBOOL", Value::string(".and."));
    rt::tables::current::goTop();
    if (!applyReportFilter(reportParameters(parameters))) return false;
    // The body must run between applying and clearing the filter, because it reads the current
    // table through it.
    executeScript(body);
    rt::tables::current::clearFilter();
    return true;
}

// IMPFAC(aParams, cBody).
Value fnImpFac(rt::Frame& f) { return Value::logical(filterAndRunBody(f.arg(1), textOf(f.arg(2)))); }

// CNTCOPIAS(aParams, cBody, nCopies).
Value fnCntCopias(rt::Frame& f) {
    // Without a numeric third argument one copy is printed; zero or a negative number prints none.
    // The filter is built again for each copy, since IMPFAC clears it after the body.
    int64_t copies = f.arg(3).isNumber() ? f.arg(3).asInt64() : 1;
    for (int64_t i = 0; i < copies; ++i) printFilteredReport(f.arg(1), textOf(f.arg(2)));
    return Value();
}

Value fnQuitaComilla(rt::Frame& f) { return Value::string(withoutQuotes(textOf(f.arg(1)))); }

// NROW moved by `step` and the page-break text CIF1 run when the page is full.
Value advanceRow(double step, bool inLines) {
    double row = pub::NROW.number() + step;
    memvars().assign("NROW", Value::number(row, 2));
    const double lines = pub::NLINEAS.number(), foot = pub::NROWPIE.number(), rowStep = pub::NROWSTEP.number();
    const bool full = inLines ? (rowStep != 0 && row / rowStep > lines - foot) : row > lines - foot;
    if (full) {
        std::string pageBreak = pub::CIF1.text();
        if (!rt::lib::trimmed(pageBreak).empty()) rt::evalText(pageBreak);
    }
    // NROW is read again instead of returning the computed row, because the page-break text may
    // have moved it.
    return pub::NROW.get();
}

Value fnIncLin(rt::Frame& f) {
    double n = f.arg(1).isNumber() ? f.arg(1).asDouble() : 1;
    // The argument counts lines, so 3 lines with NROWSTEP 0.5 move NROW by 1.5.
    return advanceRow(pub::NROWSTEP.number() * n, true);
}

Value fnIncRow(rt::Frame& f) { return advanceRow(f.arg(1).isNumber() ? f.arg(1).asDouble() : 1, false); }

Value fnActLin(rt::Frame& f) {
    double n = f.arg(1).isNumber() ? f.arg(1).asDouble() : 1;
    memvars().assign("NCONTLIN", Value::number(pub::NCONTLIN.number() + n, 0));
    return pub::NCONTLIN.get();
}

Value fnEncabezado(rt::Frame& f) {
    // The two texts are joined with nothing between them, so CDIRRPO must already end in its path
    // separator.
    executeScript(pub::CDIRRPO.text() + textOf(f.arg(1)));
    return Value();
}

// INFORM1(cHead): the report's public variables, then the head script.
Value fnInform1(rt::Frame& f) {
    const std::string head = textOf(f.arg(1));
    for (const char* name : {"NROW", "NCOL", "NLINEAS", "NCOLUMS", "NROWSTEP", "NCOLSTEP", "NROWPIE", "OPRN"}) {
        bool found = false;
        memvars().get(name, &found);
        // Only names that do not exist yet are created, so values set before the call survive.
        if (!found) setPublic(name, Value());
    }
    pub::NCONTLIN.set(Value::integer(0));
    pub::PAGE.set(Value::integer(1));
    // The body's name is the first six characters of the head's plus "c.rpo": "REP001.rpo" gives
    // "REP001c.rpo". It is set before the head runs because PANTAINF1 takes the body from CCUERPO.
    pub::CCUERPO.set(Value::string(head.substr(0, std::min<size_t>(head.size(), 6)) + "c.rpo"));
    executeScript(head);
    return Value();
}

}  // namespace

bool printFilteredReport(const Value& parameters, const std::string& body) {
    const Value args[] = {parameters, Value::string(body)};
    // A call from C++ has no script frame, so this one is opened to own the privates that
    // filterAndRunBody declares.
    rt::FrameGuard frame("IMPFAC", args);
    return filterAndRunBody(parameters, body);
}

ReportParameters reportParameters(const Value& array) {
    ReportParameters p;
    if (!array.deref().isArray()) return p;
    const std::vector<Value>& a = array.deref().arr()->items;
    // A position past the end reads as nil, so a short array is accepted. The interval texts below
    // are kept untrimmed, as blanks can be part of an index key.
    auto at = [&](size_t i) { return i < a.size() ? a[i].deref() : Value(); };
    p.from = textOf(at(0));
    p.to = textOf(at(1));
    p.field = trimmedText(at(2));
    p.operator1 = trimmedText(at(3));
    p.value1 = at(4);
    p.operator2 = trimmedText(at(5));
    p.value2 = at(6);
    return p;
}

std::string withoutQuotes(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '"' && c != '\'' && c != '[' && c != ']') out += c;
    // Trimming comes last, so blanks that stood just inside the quotes go too: "[ AB ]" gives
    // "AB".
    return rt::lib::trimmed(out);
}

std::optional<std::string> textLiteral(const std::string& text) {
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    if (text.find('\'') == std::string::npos) return "'" + text + "'";
    // Only the closing bracket is looked for, since that is what would end the literal early.
    if (text.find(']') == std::string::npos) return "[" + text + "]";
    return std::nullopt;
}

bool knownOperator(const std::string& op) {
    return std::find_if(kOperators.begin(), kOperators.end(), [&](const char* o) { return op == o; }) != kOperators.end();
}

bool applyReportFilter(const ReportParameters& p) {
    rt::Memvars& m = memvars();
    // The employee-status part.
    Value inf = pub::OAINF.get();
    if (bagEntry(inf, "lFiltEst").asLogical()) {
        // Status 1, the default, leaves CCONDC at the value IMPFAC gave it, which lets all
        // employees through.
        int64_t status = bagEntry(inf, "nElEstado").isNumber() ? bagEntry(inf, "nElEstado").asInt64() : 1;
        if (status == 2) m.assign("CCONDC", Value::string("Cond_Emp<>'L'"));
        if (status == 3) m.assign("CCONDC", Value::string("Cond_Emp=='L'"));
    }
    const std::string status = pub::CCONDC.text();
    bool filtered = false;
    // Both ends are needed; with only one filled in, the interval is ignored.
    if (!rt::lib::trimmed(p.from).empty() && !rt::lib::trimmed(p.to).empty()) {
        std::optional<std::string> from = textLiteral(p.from), to = textLiteral(p.to);
        if (!from || !to) {
            refuse(rt::uiText<u8"El intervalo contiene comillas dobles, sencillas y corchetes a la vez: no puede usarse.">);
            return false;
        }
        const std::string key = rt::lib::trimmed(rt::tables::current::indexKey(0));
        // Both ends are included. With key CODIGO, interval 001 to 010 and no status this gives
        // .T..AND.CODIGO>="001".and.CODIGO<="010".
        m.assign("CCOND1", Value::string(status + ".AND." + key + ">=" + *from + ".and." + key + "<=" + *to));
        setFilter(pub::CCOND1.text());
        filtered = true;
    }
    if (!p.field.empty() && given(p.value1) && given(p.value2)) {
        // The operators are pasted into the filter as code, so they must be on the list first.
        if (!knownOperator(p.operator1) || !knownOperator(p.operator2)) {
            refuse(rt::uiText<u8"Operador de comparación no válido.">);
            return false;
        }
        // The type of the field's value in the current record decides how the two criterion values
        // are written below.
        const Value sample = rt::tables::current::fieldGet(rt::tables::current::fieldPos(p.field));
        if (rt::tables::current::fieldPos(p.field) == 0) {
            refuse(std::string(rt::uiText<u8"El campo del criterio no existe: ">) + p.field);
            return false;
        }
        m.assign("COPER1", Value::string(p.operator1));
        m.assign("COPER2", Value::string(p.operator2));
        std::string criterion;
        if (sample.isNumber()) {
            std::optional<std::string> a = numberLiteral(p.value1), b = numberLiteral(p.value2);
            if (!a || !b) {
                refuse(rt::uiText<u8"El valor del criterio debe ser un número.">);
                return false;
            }
            criterion = p.field + p.operator1 + *a + ".and." + p.field + p.operator2 + *b;
        } else if (sample.isDate()) {
            // Dates are not written into the filter; it names dFecha1 and dFecha2, so these
            // privates must live as long as it is active.
            Value d1 = p.value1.isDate() ? p.value1 : Value::date(rt::lib::dateFromText(trimmedText(p.value1)));
            Value d2 = p.value2.isDate() ? p.value2 : Value::date(rt::lib::dateFromText(trimmedText(p.value2)));
            m.assign("DFECHA1", d1);
            m.assign("DFECHA2", d2);
            criterion = p.field + p.operator1 + "dFecha1" + pub::MBOOL.text() + p.field + p.operator2 + "dFecha2";
        } else {
            criterion = p.field + p.operator1 + "\"" + withoutQuotes(textOf(p.value1)) + "\".and." + p.field + p.operator2 +
                        "\"" + withoutQuotes(textOf(p.value2)) + "\"";
        }
        // The new filter replaces the interval's, so the text carries CCOND1 along; without an
        // interval that is just .T.
        m.assign("CCOND2", Value::string(status + ".AND." + pub::CCOND1.text() + ".AND." + criterion));
        setFilter(pub::CCOND2.text());
        rt::tables::current::goTop();
        if (rt::tables::current::eof()) {
            alert(rt::uiText<u8"Condición no se cumple">, {kAccept}, kAttention);
            return false;
        }
        filtered = true;
    }
    // With neither interval nor criterion the status filters alone, and .T. sets no filter at all.
    if (!filtered && status != ".T.") setFilter(status);
    rt::tables::current::goTop();
    return true;
}

void registerReportFilterFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACTLIN", fnActLin},    {"CNTCOPIAS", fnCntCopias}, {"ENCABEZADO", fnEncabezado}, {"IMPFAC", fnImpFac},
        {"INC_LIN", fnIncLin},   {"INC_ROW", fnIncRow},      {"INFORM1", fnInform1},       {"QUITACOMILLA", fnQuitaComilla},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports

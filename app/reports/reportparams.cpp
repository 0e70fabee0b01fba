// PANTAINF1, PONEINDEX, ACTUACDATO and ULTIMNOMI.
#include "app/reports/reportparams.h"

#include <optional>

#include "app/payroll/periodvars.h"
#include "app/reports/globals.h"
#include "app/reports/periodpick.h"
#include "app/reports/reportfilter.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "runtime/expr/macro.h"
#include "runtime/frame.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/memvars.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app::reports {

namespace {

using rt::Value;

// The report codes whose dialog offers the employee status.
constexpr const char* kStatusReports = "001,002,005,012,010,006,007,009,023";

using rt::lib::textOf;
// A missing or non-logical argument takes the default, so a script must pass a real .F. to turn
// off an option that defaults to on.
bool flagOr(const Value& v, bool otherwise) { return v.deref().isLogical() ? v.deref().asLogical() : otherwise; }
std::vector<std::string> textsOf(const Value& v) {
    std::vector<std::string> out;
    if (v.deref().isArray())
        for (const Value& e : v.deref().arr()->items) out.push_back(textOf(e));
    return out;
}

// When OAINF holds no object the write is skipped silently, so callers need not test it first.
void setBagEntry(const Value& bag, const char* name, Value v) {
    if (bag.isObject()) app::sel::Set(bag, {Value::string(name), std::move(v)});
}

std::string dateText(int64_t julian) { return rt::dateText(julian); }

// The current order's key of the current record.
std::string currentKey() {
    const std::string key = rt::lib::trimmed(rt::tables::current::indexKey(0));
    if (key.empty()) return std::string();
    // The index key is an expression, evaluated here on the current record. A result that is not
    // text, such as a number or date, is formatted so that callers get a string; with no order in
    // control the key is empty.
    Value v = rt::evalText(key);
    return v.isString() ? v.str() : rt::picture::transform(v, "");
}

// The privates the report scripts read: the cut dates as text and the first one's start.
void publishCuts(const ReportDialogForm& form, int64_t firstStart) {
    rt::Memvars& m = rt::runtime().memvars;
    m.assign("DNOMI1", Value::string(dateText(form.cut1)));
    m.assign("DNOMI2", Value::string(dateText(form.cut2)));
    m.assign("DFECHDESDE", Value::date(firstStart));
}

// PONEINDEX(-, nOrder or a combo): that order in control, at the first record.
void orderFromTheTop(Value order) {
    // A combo is asked for its chosen position. If the result is no number the order stays as it
    // is, but the table still goes to its first record.
    if (order.isObject()) order = app::sel::nAt.sendIf(order);
    if (order.isNumber()) rt::tables::current::setOrderFocus(order);
    rt::tables::current::goTop();
}

// PANTAINF1(aOrders, aExpressions, aTitles, cTitle, aFields, lCut1, lAllPeriods, lCut2, -,
// lIntervals, lCriterion).
Value fnPantaInf1(rt::Frame& f) {
    pub::MPREVW.set(Value::logical(true));
    Value inf = pub::OAINF.get();
    setBagEntry(inf, "nElEstado", Value::integer(2));
    const std::string report = rt::lib::trimmed(textOf(bagEntry(inf, "cElInf")));
    // The code is searched as a substring of the list. The test for an empty code is needed
    // because an empty text is found in any string and would turn the status choice on.
    const bool statusReport = !report.empty() && std::string(kStatusReports).find(report) != std::string::npos;
    if (statusReport) setBagEntry(inf, "lFiltEst", Value::logical(true));

    rt::Memvars& m = rt::runtime().memvars;
    // Declared before the first publishCuts, so that its assignments land in this frame and the
    // scripts run from here can read them.
    for (const char* name : {"DNOMI1", "DNOMI2", "DFECHDESDE"}) m.declarePrivate(name);

    ReportDialogForm form;
    form.title = std::string(rt::uiText<u8"Interface Preimpresión  :  ">) + textOf(f.arg(4));
    form.orders = textsOf(f.arg(1));
    form.fields = textsOf(f.arg(5));
    form.cutDate1On = flagOr(f.arg(6), true);
    const bool allPeriods = flagOr(f.arg(7), false);
    form.cutDate2On = flagOr(f.arg(8), true);
    form.intervalsOn = flagOr(f.arg(10), true);
    form.criterionOn = flagOr(f.arg(11), true);
    form.statusShown = bagEntry(inf, "lFiltEst").asLogical();
    form.status = 2;
    int64_t firstStart = 0;
    // Both cut dates start at the end of the last posted period; if there is none they stay 0.
    if (std::optional<PickedPeriod> last = lastPostedCut()) {
        form.cut1 = form.cut2 = last->end;
        firstStart = last->start;
    }
    publishCuts(form, firstStart);

    const std::vector<std::string> expressions = textsOf(f.arg(2)), titles = textsOf(f.arg(3));
    form.orderChanged = [](ReportDialogForm& fm) {
        orderFromTheTop(Value::integer(fm.order));
    };
    form.pickKey = [expressions, titles, inf](ReportDialogForm& fm, int which) {
        std::string& value = which == 1 ? fm.from : fm.to;
        const std::string typed = rt::lib::trimmed(value);
        // A typed key that is found is taken at once, completed to the record's full key, and the
        // browse opens only for an empty or unknown one.
        if (!typed.empty() && rt::tables::current::seek(Value::string(typed))) {
            value = currentKey();
            return;
        }
        rt::tables::current::goTop();
        RecordPick pick;
        pick.expressions = expressions;
        pick.titles = titles;
        // Orders count from 1, so order 2 takes orders[1]; an order outside the list leaves the
        // title part empty.
        const std::string orderTitle = fm.order >= 1 && static_cast<size_t>(fm.order) <= fm.orders.size()
                                           ? fm.orders[static_cast<size_t>(fm.order - 1)]
                                           : std::string();
        pick.title = std::string(which == 1 ? "Primer dato" : "Segundo dato") + "  -  [Ordenado por " + orderTitle + "]";
        pick.extraWidth = 210;
        pick.extraHeight = 80;
        pick.statusChoice = fm.status;
        // Leaving the browse without a record keeps the interval end as it was.
        if (browseAux1(pick).isNil() || rt::tables::current::eof()) return;
        value = currentKey();
    };
    form.fieldChanged = [](ReportDialogForm& fm) {
        if (fm.field < 1 || static_cast<size_t>(fm.field) > fm.fields.size()) return;
        Value sample = rt::tables::current::fieldGet(rt::tables::current::fieldPos(fm.fields[static_cast<size_t>(fm.field - 1)]));
        // Both values are reset so that what was typed for the former field is not applied to one
        // of another type.
        fm.value1 = fm.value2 = sample.isDate() ? std::string() : std::string(20, ' ');
    };
    // firstStart is captured by reference so that the picked start is still there after the
    // dialog. The action must therefore not be called once this function has returned.
    form.pickCut = [allPeriods, &firstStart](ReportDialogForm& fm, int which) {
        if (allPeriods) payroll::takeNextPeriod(true);
        std::optional<PickedPeriod> picked = pickPayrollPeriod(Value::date(which == 1 ? fm.cut1 : fm.cut2));
        if (!picked) return;
        if (which == 1) {
            fm.cut1 = picked->end;
            // Only the first cut moves the start date, which publishCuts passes on as DFECHDESDE.
            firstStart = picked->start;
        } else {
            fm.cut2 = picked->end;
        }
        publishCuts(fm, firstStart);
    };

    ReportDialogScreen* screen = ui::screen<ReportDialogScreen>();
    // Without an installed screen the dialog counts as cancelled, and the clean-up at the end
    // still runs.
    const bool print = screen && screen->run(form);
    if (print) {
        // Published once more because the form's dates may have changed without going through
        // pickCut.
        publishCuts(form, firstStart);
        // The status must be stored before printing: applyReportFilter reads nElEstado and
        // lFiltEst from this same object. For that reason lFiltEst is reset only after the report
        // has run.
        setBagEntry(inf, "nElEstado", Value::integer(form.status));
        pub::MPREVW.set(Value::logical(form.preview));
        printFilteredReport(parameterArray(form), pub::CCUERPO.text());
    }
    setBagEntry(inf, "lFiltEst", Value::logical(false));
    Table::closeAll();
    // True tells that printing was chosen, even if IMPFAC then refused the filter.
    return Value::logical(print);
}

Value fnPoneIndex(rt::Frame& f) {
    orderFromTheTop(f.arg(2));
    return Value();
}

// ACTUACDATO(value, -, @cText) -> the key of the current order on the current record; the text
// shows it with runs of blanks reduced to one.
Value fnActuaCDato(rt::Frame& f) {
    const std::string key = currentKey();
    if (f.isRef(3)) f.setRef(3, Value::string(keyShown(key)));
    return Value::string(key);
}

// ULTIMNOMI(@dDate, lAllPeriods): the date := the end of a period picked from NMFECNOM.
Value fnUltimNomi(rt::Frame& f) {
    if (flagOr(f.arg(2), false)) payroll::takeNextPeriod(true);
    std::optional<PickedPeriod> picked = pickPayrollPeriod(f.arg(1));
    if (picked && f.isRef(1)) f.setRef(1, Value::date(picked->end));
    // When no period is picked, the caller's date is returned and its variable is left untouched.
    return picked ? Value::date(picked->end) : f.arg(1);
}

// ACTLZPARAM(cFrom, cTo, cField, cOper1, cValue1, cOper2, cValue2, dCut1, dCut2, lPreview)
// -> IMPFAC's parameter array from the dialog's choices as a script holds them: a value on a
// date field of the current table as a date, the output "P" or "I".
Value fnActlzParam(rt::Frame& f) {
    // This local textOf hides the shared one: an argument that is not a string gives an empty text
    // instead of being converted.
    auto textOf = [&](int n) { return f.arg(n).isString() ? f.arg(n).str() : std::string(); };
    auto dateOf = [&](int n) { return f.arg(n).julian(); };
    ReportDialogForm form;
    form.from = textOf(1);
    form.to = textOf(2);
    if (std::string field = rt::lib::trimmed(textOf(3)); !field.empty()) {
        // The single field is placed in a list of one and chosen as number 1, which is the form
        // parameterArray expects. With a blank name field stays 0 and the criterion is left out.
        form.fields = {field};
        form.field = 1;
    }
    if (f.arg(4).isString()) form.operator1 = textOf(4);
    form.value1 = f.arg(5).isDate() ? rt::dateText(f.arg(5).julian()) : textOf(5);
    if (f.arg(6).isString()) form.operator2 = textOf(6);
    form.value2 = f.arg(7).isDate() ? rt::dateText(f.arg(7).julian()) : textOf(7);
    form.cut1 = dateOf(8);
    form.cut2 = dateOf(9);
    form.preview = flagOr(f.arg(10), true);
    // Argument n ends up at index n - 1 of the array, so the values in arguments 5 and 7 are
    // replaced below at indexes 4 and 6.
    Value params = parameterArray(form);
    // Dates given as dates stay what they are: their text may have lost the century.
    if (!form.fields.empty())
        for (int n : {5, 7})
            if (f.arg(n).isDate()) params.arr()->items[static_cast<size_t>(n - 1)] = f.arg(n);
    return params;
}

}  // namespace

Value parameterArray(const ReportDialogForm& form) {
    auto valueOf = [&](const std::string& typed) -> Value {
        if (form.field >= 1 && static_cast<size_t>(form.field) <= form.fields.size()) {
            // The field's type is taken from the current record, so the report's table must be the
            // current area when this is called.
            Value sample = rt::tables::current::fieldGet(rt::tables::current::fieldPos(form.fields[static_cast<size_t>(form.field - 1)]));
            if (sample.isDate()) return Value::date(rt::lib::dateFromText(typed));
        }
        return Value::string(typed);
    };
    // The criterion counts only when it is enabled and the chosen number lies within the list,
    // which also makes the index field - 1 valid.
    const bool criterion = form.criterionOn && form.field >= 1 && static_cast<size_t>(form.field) <= form.fields.size();
    // reportParameters reads this array by position, so the order must not change. A switched-off
    // interval or criterion is sent as empty texts, which applyReportFilter skips.
    return Value::array({Value::string(form.intervalsOn ? form.from : ""), Value::string(form.intervalsOn ? form.to : ""),
                         Value::string(criterion ? form.fields[static_cast<size_t>(form.field - 1)] : ""),
                         Value::string(form.operator1), criterion ? valueOf(form.value1) : Value::string(""),
                         Value::string(form.operator2), criterion ? valueOf(form.value2) : Value::string(""),
                         Value::date(form.cut1), Value::date(form.cut2), Value::string(form.preview ? "P" : "I")});
}

std::string keyShown(const std::string& key) {
    std::string out;
    // A blank is dropped when the output already ends in one: "AB   12" becomes "AB 12".
    for (char c : rt::lib::trimmed(key))
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

void registerReportParameterFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ACTLZPARAM", fnActlzParam},
        {"ACTUACDATO", fnActuaCDato},
        {"PANTAINF1", fnPantaInf1},
        {"PONEINDEX", fnPoneIndex},
        {"ULTIMNOMI", fnUltimNomi},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports

// RPTBEGIN, RPTADDCOLUMN, RPTADDGROUP and RPTEND: a report built step by step. RPTBEGIN pushes
// {report, columns, groups} on the stack of reports being built (definitions may nest); the
// additions go to the report on top; RPTEND adds the collected columns, then the groups, pops
// the stack and returns the report.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/reportbuild.h"
#include "source/printing/reportstate.h"
#include "source/printing/trpartsdata.h"
#include "source/printing/treport_parts.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

const rt::Selector kAddColumn{"AddColumn"}, kAddGroup{"AddGroup"};

enum Part { kReport, kColumns, kGroups };

Value top(Part part) {
    std::vector<Value>& stack = reportState().reportStack;
    return stack.empty() ? Value() : stack.back().arr()->items[part];
}

void collect(Part part, const Value& item) {
    if (Value list = top(part); list.isArray()) list.arr()->items.push_back(item);
}

// RPTBEGIN(the 16 arguments of TReport:New) -> the report
Value fnRptBegin(Frame& f) { return beginReport(rt::lib::allArgs(f)); }

// RPTADDCOLUMN(aTitle, nCol, aData, nSize, aPicture, bFont, lTotal, bTotalExpr, cAlign, lShadow,
//              lGrid, nPen, lMemo, lImage, bImage, nImgSize, lImgSizeIsHeight, nAlphaLevel)
Value fnRptAddColumn(Frame& f) { return addReportColumn(rt::lib::allArgs(f)); }

// RPTADDGROUP(bGroup, bHeader, bFooter, bFont, lEject)
Value fnRptAddGroup(Frame& f) { return addReportGroup({f.arg(1), f.arg(2), f.arg(3), f.arg(4), f.arg(5)}); }

Value fnRptEnd(Frame&) { return endReport(); }

}  // namespace

Value beginReport(NewArgs reportArgs) {
    Value report = report::make(reportArgs);
    reportState().reportStack.push_back(Value::array({report, Value::array({}), Value::array({})}));
    return report;
}

Value addReportColumn(NewArgs columnArgs) {
    const Value report = top(kReport);
    if (!report.isObject()) return Value();
    const std::span<const Value> given = columnArgs.values();
    // The n-th argument (1-based), nil when not given.
    auto arg = [given](size_t n) { return n <= given.size() ? given[n - 1].deref() : Value(); };
    std::vector<Value> args(13);
    for (size_t i = 0; i < 12; ++i) args[i] = arg(i + 1);
    args[12] = report;
    Value column = trcolumn::make(args);
    using C = RColumnData;
    const bool image = arg(14).isLogical() && arg(14).asLogical();
    if (arg(13).isLogical() && arg(13).asLogical()) setData(column, C::lMemo, Value::logical(true));
    if (image) setData(column, C::lImage, Value::logical(true));
    if (!arg(15).isNil()) setData(column, C::bImage, arg(15));
    if (arg(16).isNumber()) setData(column, arg(17).asLogical() ? C::nImgHtx : C::nImgLines, Value::integer(arg(16).asInt64()));
    if (image && arg(18).isNumber()) setData(column, C::nAlphaLevel, Value::integer(arg(18).asInt64()));
    collect(kColumns, column);
    return column;
}

ReportEngine& reportEngine() {
    static ReportEngine engine;
    return engine;
}

Value addReportGroup(NewArgs groupArgs) {
    const Value report = top(kReport);
    if (!report.isObject()) return Value();
    const std::span<const Value> given = groupArgs.values();
    std::vector<Value> args(6);
    for (size_t i = 0; i < 5 && i < given.size(); ++i) args[i] = given[i].deref();
    args[5] = report;
    Value group = trgroup::make(args);
    collect(kGroups, group);
    return group;
}

Value endReport() {
    std::vector<Value>& stack = reportState().reportStack;
    if (stack.empty()) return Value();
    const Value entry = stack.back();
    stack.pop_back();
    const Value report = entry.arr()->items[kReport];
    for (const Value& c : entry.arr()->items[kColumns].arr()->items) kAddColumn(report, {c});
    for (const Value& g : entry.arr()->items[kGroups].arr()->items) kAddGroup(report, {g});
    return report;
}

void registerReportFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"RPTBEGIN", fnRptBegin},
        {"RPTADDCOLUMN", fnRptAddColumn},
        {"RPTADDGROUP", fnRptAddGroup},
        {"RPTEND", fnRptEnd},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

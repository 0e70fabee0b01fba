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

namespace win {

using rt::Frame;
using rt::Value;

namespace {

const rt::Selector kNew{"New"}, kAddColumn{"AddColumn"}, kAddGroup{"AddGroup"};

enum Part { kReport, kColumns, kGroups };

Value top(Part part) {
    std::vector<Value>& stack = reportState().reportStack;
    return stack.empty() ? Value() : stack.back().arr()->items[part];
}

void collect(Part part, const Value& item) {
    if (Value list = top(part); list.isArray()) list.arr()->items.push_back(item);
}

// RPTBEGIN(the 16 arguments of TReport:New) -> the report
Value fnRptBegin(Frame& f) { return report::begin(rt::lib::allArgs(f)); }

// RPTADDCOLUMN(aTitle, nCol, aData, nSize, aPicture, bFont, lTotal, bTotalExpr, cAlign, lShadow,
//              lGrid, nPen, lMemo, lImage, bImage, nImgSize, lImgSizeIsHeight, nAlphaLevel)
Value fnRptAddColumn(Frame& f) { return report::addColumn(rt::lib::allArgs(f)); }

// RPTADDGROUP(bGroup, bHeader, bFooter, bFont, lEject)
Value fnRptAddGroup(Frame& f) {
    const Value report = top(kReport);
    if (!report.isObject()) return Value();
    Value group = kNew(rt::runtime().call("TRGROUP"), {f.arg(1), f.arg(2), f.arg(3), f.arg(4), f.arg(5), report});
    collect(kGroups, group);
    return group;
}

Value fnRptEnd(Frame&) { return report::end(); }

// The argument at `i` (from 0), nil past the last.
const Value& argAt(std::span<const Value> args, size_t i) {
    static const Value nil;
    return i < args.size() ? args[i] : nil;
}

}  // namespace

Value report::begin(std::span<const Value> newArgs) {
    Value report = kNew(rt::runtime().call("TREPORT"), newArgs);
    reportState().reportStack.push_back(Value::array({report, Value::array({}), Value::array({})}));
    return report;
}

Value report::addColumn(std::span<const Value> a) {
    const Value report = top(kReport);
    if (!report.isObject()) return Value();
    std::vector<Value> args(13);
    for (size_t i = 0; i < 12; ++i) args[i] = argAt(a, i);
    args[12] = report;
    Value column = kNew(rt::runtime().call("TRCOLUMN"), std::span<const Value>(args));
    using C = RColumnData;
    const bool image = argAt(a, 13).isLogical() && argAt(a, 13).asLogical();
    if (argAt(a, 12).isLogical() && argAt(a, 12).asLogical()) setData(column, C::lMemo, Value::logical(true));
    if (image) setData(column, C::lImage, Value::logical(true));
    if (!argAt(a, 14).isNil()) setData(column, C::bImage, argAt(a, 14));
    if (argAt(a, 15).isNumber())
        setData(column, argAt(a, 16).asLogical() ? C::nImgHtx : C::nImgLines, Value::integer(argAt(a, 15).asInt64()));
    if (image && argAt(a, 17).isNumber()) setData(column, C::nAlphaLevel, Value::integer(argAt(a, 17).asInt64()));
    collect(kColumns, column);
    return column;
}

Value report::end() {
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

// Column services over the browse's rows: vertically merged cells (runs of equal values) and
// sums over a group of columns. A nil in a merged column is a message and the column is no
// longer merged; the program goes on.
#include <algorithm>
#include <cmath>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "source/data/browserules.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

using rt::lib::num;

bool sameValue(const Value& a, const Value& b) {
    return a.type() == b.type() && rt::opExactEqual(a, b).asLogical();
}

// WorkMergeData: for each row from the top {rows above with the same value, rows below with the
// same value, key number}; false (and the column unmerged) when a value is nil.
Value colWorkMergeData(Frame& f) {
    const Value col = f.self();
    const Value brw = dget(col, xsel::oBrw);
    const Value back = xsel::BookMark(brw);
    std::vector<Value> values;
    std::vector<int64_t> keys;
    bool nilFound = false;
    evalIf(dget(brw, xsel::bGoTop));
    if (!evalIf(dget(brw, xsel::bEof)).asLogical()) {
        do {
            Value v = xsel::Value(col);
            if (v.isNil()) {
                nilFound = true;
                break;
            }
            values.push_back(v);
            keys.push_back(xsel::KeyNo(brw).asInt64());
        } while (evalIf(dget(brw, xsel::bSkip), {num(1)}).asInt64() == 1);
    }
    xsel::BookMark(brw, {back});
    if (nilFound) {
        // Absent: the window library's message box; absent where the data layer runs alone (native tests).
        callIfDefined("MSGSTOP", {Value::string("Column value is nil"), dget(col, xsel::cHeader)});
        dset(col, xsel::set_lMergeVert, Value::logical(false));
        dset(col, xsel::set_aMerge, Value());
        return Value::logical(false);
    }
    Value merge = Value::array();
    for (size_t i = 0; i < values.size(); ++i) {
        int64_t above = 0, below = 0;
        while (static_cast<size_t>(above) < i && sameValue(values[i - static_cast<size_t>(above) - 1], values[i])) ++above;
        while (i + static_cast<size_t>(below) + 1 < values.size() && sameValue(values[i + static_cast<size_t>(below) + 1], values[i])) ++below;
        merge.arr()->items.push_back(Value::array({num(above), num(below), num(keys[i])}));
    }
    dset(col, xsel::set_aMerge, merge);
    return Value::logical(true);
}

// HasBorder(nRow): false when the row below (the row-th from the top) merges with this one.
Value colHasBorder(Frame& f) {
    const Value merge = dget(f.self(), xsel::aMerge);
    const int64_t row = rt::lib::intOr(f, 1, 1);
    if (!lget(f.self(), xsel::lMergeVert) || !merge.isArray() || row < 1 || static_cast<size_t>(row) > merge.arr()->size())
        return Value::logical(true);
    return Value::logical(merge.arr()->items[static_cast<size_t>(row - 1)].arr()->items[1].asInt64() == 0);
}

// MergeArea(nTop, nBottom, nRow): the cell of screen row nRow stretched up and down over the
// rows of its run of equal values that are on screen; {top, bottom}.
Value colMergeArea(Frame& f) {
    const Value col = f.self();
    const int64_t top = rt::lib::intOr(f, 1, 0), bottom = rt::lib::intOr(f, 2, 0), row = rt::lib::intOr(f, 3, 1);
    const Value brw = dget(col, xsel::oBrw);
    const int64_t height = std::max<int64_t>(1, dget(brw, xsel::nRowHeight).asInt64());
    const int64_t rows = xsel::RowCount.answeredBy(brw) ? xsel::RowCount(brw).asInt64() : dget(brw, xsel::nDataRows).asInt64();
    const MergeRun run = mergeRun(col).value_or(MergeRun{});
    const int64_t up = std::clamp<int64_t>(run.above, 0, std::max<int64_t>(0, row - 1));
    const int64_t down = std::clamp<int64_t>(run.below, 0, std::max<int64_t>(0, rows - row));
    return Value::array({num(top - up * height), num(bottom + down * height)});
}

// SumOfCols(xCols, nType = 1): over the numeric values of the current row of the columns named
// (a group header, or a list of columns or headers), this column left out.
Value colSumOfCols(Frame& f) {
    const Value self = f.self();
    const Value brw = dget(self, xsel::oBrw);
    const Value which = f.arg(1);
    std::vector<Value> cols;
    for (const Value& c : columns(brw).items) {
        if (xsel::SameColAs(c, {self}).asLogical()) continue;
        if (inColumnGroup(c, which)) cols.push_back(c);
    }
    FooterTotal t(static_cast<int>(rt::lib::intOr(f, 2, 1)));
    for (const Value& c : cols) {
        const Value v = xsel::Value(c);
        if (v.isNumber()) t.add(v.asDouble());
    }
    const double v = t.value();
    return v == std::floor(v) && std::fabs(v) < 1e15 ? num(static_cast<int64_t>(v)) : Value::number(v, 2);
}

}  // namespace

bool inColumnGroup(const Value& col, const Value& group) {
    if (group.isString())
        return !group.str().empty() && rt::upperName(dget(col, xsel::cGrpHdr).str()) == rt::upperName(group.str());
    if (const rt::ArrayData* list = group.arr())
        for (const Value& x : list->items)
            if (xsel::SameColAs(col, {x}).asLogical()) return true;
    return false;
}

std::optional<MergeRun> mergeRun(const Value& col) {
    const Value merge = dget(col, xsel::aMerge);
    if (!lget(col, xsel::lMergeVert) || !merge.isArray()) return std::nullopt;
    const int64_t key = xsel::KeyNo(dget(col, xsel::oBrw)).asInt64();
    const auto& rows = merge.arr()->items;
    // Entries follow the rows from the top, so the key's own place is tried first.
    auto runOf = [](const Value& e) { return MergeRun{e.arr()->items[0].asInt64(), e.arr()->items[1].asInt64()}; };
    if (key >= 1 && static_cast<size_t>(key) <= rows.size() && rows[static_cast<size_t>(key - 1)].arr()->items[2].asInt64() == key)
        return runOf(rows[static_cast<size_t>(key - 1)]);
    for (const Value& e : rows)
        if (e.arr()->items[2].asInt64() == key) return runOf(e);
    return std::nullopt;
}

void declareColumnMerge(rt::ClassBuilder& b) {
    b.method("WorkMergeData", colWorkMergeData).method("HasBorder", colHasBorder).method("SumOfCols", colSumOfCols);
    b.method("MergeArea", colMergeArea);
}

}  // namespace data::xbrw

// SortArrayData: an array browse sorted by one column's array column, the column's order mark
// telling the way (a column marked "A" sorts ascending and is then marked "D", otherwise the
// reverse), the other columns' marks cleared, the current element found again.
#include <algorithm>

#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {
namespace xbrw_arraysort_local {

using rt::lib::num;
using rt::lib::text;

// The column a message names: a column object, or a column's creation order; else the selected one.
Value columnNamed(const Value& brw, const Value& which) {
    if (which.isObject()) return which;
    auto& cols = columns(brw).items;
    if (which.isNumber() && which.asInt64() >= 1 && static_cast<size_t>(which.asInt64()) <= cols.size())
        return cols[static_cast<size_t>(which.asInt64() - 1)];
    return xsel::SelectedCol(brw);
}

bool sameColumn(const Value& a, const Value& b) { return xsel::SameColAs(a, {b}).asLogical(); }

// The current element found again may sit higher than its screen row: the screen row follows it
// up so no empty rows show above the first; with no current element the first one is.
void keepRowInReach(const Value& brw, int64_t count) {
    if (count > 0 && nget(brw, xsel::nArrayAt) < 1) dset(brw, xsel::set_nArrayAt, num(1));
    const int64_t at = std::max<int64_t>(1, nget(brw, xsel::nArrayAt));
    dset(brw, xsel::set_nRowSel, num(std::clamp<int64_t>(nget(brw, xsel::nRowSel), 1, std::max<int64_t>(1, std::min(count, at)))));
}

// SortArrayData(xCol): true when the rows were sorted.
Value brwSortArrayData(Frame& f) { return Value::logical(sortArrayData(f.self(), columnNamed(f.self(), f.arg(1)))); }

}  // namespace xbrw_arraysort_local
}  // namespace

bool sortArrayData(const Value& brw, const Value& col) {
    using namespace xbrw_arraysort_local;
    Value data = dget(brw, xsel::aArrayData);
    rt::ArrayData* rows = data.arr();
    if (!rows || !col.isObject()) return false;
    const Value order = dget(col, xsel::cSortOrder);
    for (const Value& c : columns(brw).items)
        if (!sameColumn(col, c)) dset(c, xsel::set_cOrder, text(""));
    const int64_t at = nget(brw, xsel::nArrayAt);
    const Value current = at >= 1 && static_cast<size_t>(at) <= rows->size() ? rows->items[static_cast<size_t>(at - 1)] : Value();
    const size_t key = static_cast<size_t>(std::max<int64_t>(1, order.isNumber() ? order.asInt64() : nget(col, xsel::nArrayCol)) - 1);
    const bool ascending = dget(col, xsel::cOrder).str() == "A";
    const bool caseSensitive = lget(col, xsel::lCaseSensitive);
    auto cell = [key](const Value& row) {
        rt::ArrayData* r = row.arr();
        return r && key < r->size() ? r->items[key] : Value();
    };
    auto less = [&](const Value& a, const Value& b) {
        Value x = cell(a), y = cell(b);
        if (!caseSensitive && x.isString() && y.isString()) {
            x = text(rt::upperName(x.str()));
            y = text(rt::upperName(y.str()));
        }
        if (x.type() != y.type()) return static_cast<int>(x.type()) < static_cast<int>(y.type());
        if (x.isNil()) return false;
        return rt::opLess(x, y).asLogical();
    };
    if (ascending) std::stable_sort(rows->items.begin(), rows->items.end(), less);
    else std::stable_sort(rows->items.begin(), rows->items.end(), [&](const Value& a, const Value& b) { return less(b, a); });
    dset(col, xsel::set_cOrder, text(ascending ? "D" : "A"));
    for (size_t i = 0; i < rows->size(); ++i)
        if (rows->items[i].identical(current)) dset(brw, xsel::set_nArrayAt, num(static_cast<int64_t>(i) + 1));
    keepRowInReach(brw, static_cast<int64_t>(rows->size()));
    if (const auto show = browseHooks().showRowMove) show(brw, RowMove{});
    return true;
}

void declareArraySort(rt::ClassBuilder& b) { b.method("SortArrayData", xbrw_arraysort_local::brwSortArrayData); }

}  // namespace data::xbrw

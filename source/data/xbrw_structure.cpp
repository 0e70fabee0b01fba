// Structure checks: a created browse keeps its columns when its new table or array has the
// structure of the old one.
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

using rt::Value;

namespace {

// Points into the row's own storage, or is null when the row is no array or too short, so a
// malformed row can be told from an empty value.
const Value* entry(const Value& row, size_t i) {
    rt::ArrayData* a = row.arr();
    return a && i < a->size() ? &a->items[i] : nullptr;
}

}  // namespace

bool sameTableStructure(const Value& a, const Value& b) {
    rt::ArrayData *x = a.arr(), *y = b.arr();
    if (!x || !y || x->size() != y->size()) return false;
    // Fields are paired by position, so the same fields in another order differ; lengths and
    // decimals are not compared.
    for (size_t i = 0; i < x->size(); ++i) {
        const Value *n1 = entry(x->items[i], 0), *n2 = entry(y->items[i], 0);
        const Value *t1 = entry(x->items[i], 1), *t2 = entry(y->items[i], 1);
        if (!n1 || !n2 || !t1 || !t2) return false;
        if (rt::upperName(n1->str()) != rt::upperName(n2->str()) || rt::upperName(t1->str()) != rt::upperName(t2->str()))
            return false;
    }
    return true;
}

bool sameArrayStructure(const Value& before, const Value& after) {
    // Two hashes match whatever they hold.
    if (before.isHash() || after.isHash()) return before.isHash() && after.isHash();
    rt::ArrayData *x = before.arr(), *y = after.arr();
    if (!x || !y) return false;
    // Two empty arrays match, one empty does not; past here both have a first item to read.
    if (x->items.empty() || y->items.empty()) return x->items.empty() == y->items.empty();
    const Value &old = x->items[0], &now = y->items[0];
    if (old.typeLetter() != now.typeLetter()) return false;
    if (!old.isArray()) return true;
    // An old row of 3 accepts a new one of 5 but not of 2, which also keeps the loop's index
    // inside the new row.
    if (now.arr()->size() < old.arr()->size()) return false;
    for (size_t i = 0; i < old.arr()->size(); ++i)
        if (old.arr()->items[i].typeLetter() != now.arr()->items[i].typeLetter()) return false;
    return true;
}

}  // namespace data::xbrw

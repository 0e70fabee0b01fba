// Array functions: building, growing, shrinking, inserting and deleting elements, search,
// evaluation over a range, copying, filling and sorting.
//
// Arrays are shared by reference, so every function works on the caller's array. Blocks run
// by ASCAN, AEVAL and ASORT may resize the array they walk: every step re-reads its size and
// ASORT sorts a copy, writing it back only when the sort completes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/deepclone.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/arrays.h"
#include "runtime/lib/arraysort.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Most elements one array, or all the arrays ARRAY() builds together, may hold: beyond it a
// request is a bound error rather than an attempt to take all memory (Runtime::limits).
int64_t maxArrayElements() { return runtime().limits.maxArrayElements; }

Value boundError(const Frame& f, int subCode) { return raiseSubst(callError(f, eg::Bound, subCode, "Bound error")); }

// A 1-based range [first, last] of an array, from optional start and count arguments.
struct Range {
    int64_t first = 1;
    int64_t last = 0;   // last < first: empty
};

Range rangeOf(const Frame& f, int startArg, int countArg, size_t size) {
    Range r;
    r.first = std::max<int64_t>(intOr(f, startArg, 1), 1);
    int64_t available = std::max<int64_t>(static_cast<int64_t>(size) - r.first + 1, 0);
    int64_t count = std::clamp<int64_t>(intOr(f, countArg, available), 0, available);
    r.last = r.first + count - 1;
    return r;
}

// ARRAY(nRows, [nCols, ...]): nested arrays of nil.
Value buildArray(const Frame& f, int dim) {
    int64_t n = f.arg(dim).asInt64();
    Value a = Value::array(static_cast<size_t>(n));
    if (dim < f.count())
        for (Value& item : a.arr()->items) item = buildArray(f, dim + 1);
    return a;
}

Value fnArray(Frame& f) {
    if (f.count() == 0) return Value();
    int64_t total = 1;
    for (int i = 1; i <= f.count(); ++i) {
        if (!f.arg(i).isNumber()) return raiseArgError(f, kNoClassicSubCode);
        int64_t n = f.arg(i).asInt64();
        if (n < 0 || n > maxArrayElements()) return boundError(f, 1131);
        total = std::max<int64_t>(total, 1) * std::max<int64_t>(n, 1);
        if (total > maxArrayElements()) return boundError(f, 1131);
    }
    return buildArray(f, 1);
}

// AADD(aArray, xValue) -> xValue.
Value fnAadd(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a) return raiseArgError(f, 1123);
    if (static_cast<int64_t>(a->size()) >= maxArrayElements()) return boundError(f, 1131);
    a->items.push_back(f.arg(2));
    return f.arg(2);
}

// ASIZE(aArray, nLength) -> aArray: new elements are nil, a negative length empties it.
Value fnAsize(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !f.arg(2).isNumber()) return raiseArgError(f, 2023);
    int64_t n = std::max<int64_t>(f.arg(2).asInt64(), 0);
    if (n > maxArrayElements()) return boundError(f, 1131);
    a->items.resize(static_cast<size_t>(n));
    return f.arg(1);
}

// ADEL(aArray, nPos) -> aArray: the elements after nPos move up, the last becomes nil; a
// position outside the array (or none) changes nothing.
Value fnAdel(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !optNumber(f, 2)) return raiseArgError(f, kNoClassicSubCode);
    int64_t pos = intOr(f, 2, 0);
    if (pos >= 1 && pos <= static_cast<int64_t>(a->size())) {
        auto it = a->items.begin() + (pos - 1);
        std::move(it + 1, a->items.end(), it);
        a->items.back() = Value();
    }
    return f.arg(1);
}

// AINS(aArray, nPos) -> aArray: a nil goes in at nPos, the last element falls off; a
// position outside the array (or none) changes nothing.
Value fnAins(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !optNumber(f, 2)) return raiseArgError(f, kNoClassicSubCode);
    int64_t pos = intOr(f, 2, 0);
    if (pos >= 1 && pos <= static_cast<int64_t>(a->size())) {
        auto it = a->items.begin() + (pos - 1);
        std::move_backward(it, a->items.end() - 1, a->items.end());
        *it = Value();
    }
    return f.arg(1);
}

// ASCAN's equality: the element '=' the value searched for (texts by SET EXACT, a shorter
// search text matching the start of an element when it is off), with no error between values
// of different types; arrays, hashes, blocks and objects match only themselves.
bool scanMatches(const Value& element, const Value& wanted) {
    const Value& e = element.deref();
    if (e.isNil() || wanted.isNil()) return e.isNil() && wanted.isNil();
    bool comparable = (e.isNumber() && wanted.isNumber()) ||
                      (e.type() == wanted.type() &&
                       (e.isString() || e.isDate() || e.isDateTime() || e.isLogical() || e.isPointer()));
    if (comparable) return opEqual(e, wanted).asLogical();
    return e.type() == wanted.type() && e.identical(wanted);
}

// ASCAN(aArray, xValue | bTest, [nStart], [nCount]) -> position of the first match, 0 when
// none. A block receives the element and its position and matches by returning .T.
// The position of the first match between positions r.first and r.last; 0 when none.
int64_t scanRange(const Value& array, const Value& wanted, Range r) {
    const ArrayData* a = array.arr();
    for (int64_t i = r.first; i <= r.last && i <= static_cast<int64_t>(a->size()); ++i) {
        bool hit = wanted.isBlock()
                       ? runtime().evalBlock(wanted, {a->items[i - 1], Value::integer(i)}).asLogical()
                       : scanMatches(a->items[i - 1], wanted);
        if (hit) return i;
    }
    return 0;
}

Value fnAscan(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !optNumber(f, 3) || !optNumber(f, 4)) return raiseArgError(f, kNoClassicSubCode);
    Value keep = f.arg(1);
    Value wanted = f.arg(2);
    return Value::integer(scanRange(keep, wanted, rangeOf(f, 3, 4, a->size())));
}

// AEVAL(aArray, bBlock, [nStart], [nCount]) -> aArray; the block receives each element and
// its position.
Value fnAeval(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !f.arg(2).isBlock() || !optNumber(f, 3) || !optNumber(f, 4)) return raiseArgError(f, 2017);
    Value keep = f.arg(1);
    Value block = f.arg(2);
    Range r = rangeOf(f, 3, 4, a->size());
    for (int64_t i = r.first; i <= r.last && i <= static_cast<int64_t>(a->size()); ++i)
        runtime().evalBlock(block, {a->items[i - 1], Value::integer(i)});
    return keep;
}

// ACOPY(aSource, aTarget, [nStart], [nCount], [nTargetPos]) -> aTarget; the target does not
// grow: copying stops at its end.
Value fnAcopy(Frame& f) {
    ArrayData* src = f.arg(1).arr();
    ArrayData* dst = f.arg(2).arr();
    if (!src || !dst || !optNumber(f, 3) || !optNumber(f, 4) || !optNumber(f, 5))
        return raiseArgError(f, kNoClassicSubCode);
    Range r = rangeOf(f, 3, 4, src->size());
    int64_t to = std::clamp<int64_t>(intOr(f, 5, 1), 1, static_cast<int64_t>(dst->size()) + 1);
    if (src == dst) {
        // Same array: copy through a snapshot so overlapping ranges read the old elements.
        std::vector<Value> part;
        for (int64_t i = r.first; i <= r.last; ++i) part.push_back(src->items[i - 1]);
        for (size_t k = 0; k < part.size() && to + static_cast<int64_t>(k) <= static_cast<int64_t>(dst->size()); ++k)
            dst->items[to - 1 + k] = part[k];
        return f.arg(2);
    }
    for (int64_t i = r.first; i <= r.last && to <= static_cast<int64_t>(dst->size()); ++i, ++to)
        dst->items[to - 1] = src->items[i - 1];
    return f.arg(2);
}

// ACLONE(aArray) -> a copy with nested arrays copied too.
Value fnAclone(Frame& f) {
    if (!f.arg(1).isArray()) return raiseArgError(f, kNoClassicSubCode);
    return deepCloneArray(f.arg(1));
}

// ATAIL(aArray) -> the last element, nil when empty.
Value fnAtail(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a) return raiseArgError(f, kNoClassicSubCode);
    return a->items.empty() ? Value() : a->items.back();
}

// AFILL(aArray, xValue, [nStart], [nCount]) -> aArray.
Value fnAfill(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !optNumber(f, 3) || !optNumber(f, 4)) return raiseArgError(f, kNoClassicSubCode);
    Range r = rangeOf(f, 3, 4, a->size());
    for (int64_t i = r.first; i <= r.last; ++i) a->items[i - 1] = f.arg(2);
    return f.arg(1);
}

// ASORT(aArray, [nStart], [nCount], [bOrder]) -> aArray, sorted stably in place. Without a
// block the order is ascending (arraysort.h); a block receives two elements and answers .T.
// when the first belongs before the second.
Value fnAsort(Frame& f) {
    ArrayData* a = f.arg(1).arr();
    if (!a || !optNumber(f, 2) || !optNumber(f, 3) || !(f.arg(4).isNil() || f.arg(4).isBlock()))
        return raiseArgError(f, kNoClassicSubCode);
    Value keep = f.arg(1);
    Range r = rangeOf(f, 2, 3, a->size());
    if (r.last <= r.first) return keep;
    std::vector<Value> part(a->items.begin() + (r.first - 1), a->items.begin() + r.last);
    Value block = f.arg(4);
    if (block.isBlock())
        stableSort(part, [&block](const Value& x, const Value& y) {
            return runtime().evalBlock(block, {x, y}).asLogical();
        });
    else
        stableSort(part, [](const Value& x, const Value& y) { return ascendingOrder(x, y) < 0; });
    // The block may have shrunk the array meanwhile: write back what still fits.
    for (size_t k = 0; k < part.size() && r.first + static_cast<int64_t>(k) <= static_cast<int64_t>(a->size()); ++k)
        a->items[r.first - 1 + k] = std::move(part[k]);
    return keep;
}

}  // namespace

}  // namespace rt::lib

namespace rt {

int64_t lib::scanArray(const Value& array, const Value& wanted) {
    const ArrayData* a = array.arr();
    if (!a) return 0;
    Value keep = array;
    return lib::scanRange(keep, wanted, {1, static_cast<int64_t>(a->size())});
}

void registerArrayFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ARRAY", lib::fnArray}, {"AADD", lib::fnAadd}, {"ASIZE", lib::fnAsize}, {"ADEL", lib::fnAdel},
        {"AINS", lib::fnAins}, {"ASCAN", lib::fnAscan}, {"AEVAL", lib::fnAeval}, {"ACOPY", lib::fnAcopy},
        {"ACLONE", lib::fnAclone}, {"ATAIL", lib::fnAtail}, {"AFILL", lib::fnAfill}, {"ASORT", lib::fnAsort},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt

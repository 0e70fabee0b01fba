// Arguments of a native wrapper that may come as arrays (paramat.h).
#include "runtime/lib/paramat.h"

#include "runtime/ops.h"

namespace rt::lib {

namespace {

// Lets native code read and write an argument, or the value being returned, by position and index,
// whether or not it holds an array. Reads go through at and writes through store; both find an
// array's slot with element, and the typed stores just build a Value and pass it on. Index 0 lies
// in no array: reading it gives a default Value, and storing to it writes no element.
constexpr int kDoubleDecimals = 6;

// The element `index` (from 1) of an array value; nullptr when out of reach.
Value* element(const Value& array, size_t index, bool grow) {
    ArrayData* a = array.deref().arr();
    if (!a || index == 0) return nullptr;
    if (index > a->size()) {
        if (!grow) return nullptr;
        a->items.resize(index);
    }
    return &a->items[index - 1];
}

}  // namespace

Value ParamAt::at(int pos, size_t index) const {
    const Value& v = pos == kResult ? result_ : f_.arg(pos);
    if (!v.deref().isArray()) return v.deref();
    const Value* e = element(v, index, false);
    return e ? *e : Value();
}

void ParamAt::store(int pos, size_t index, Value v) {
    if (pos == kResult) {
        if (!result_.isArray()) result_ = Value::array();
        if (Value* e = element(result_, index, true)) *e = std::move(v);
        return;
    }
    if (f_.arg(pos).isArray()) {
        if (Value* e = element(f_.arg(pos), index, true)) *e = std::move(v);
        return;
    }
    // A plain argument not passed by reference has nowhere to put the result, so the value is
    // dropped.
    if (f_.isRef(pos)) f_.setRef(pos, std::move(v));
}

void ParamAt::storeDouble(int pos, size_t index, double d) { store(pos, index, Value::number(d, kDoubleDecimals)); }

void ParamAt::storeDate(int pos, size_t index, std::string_view t) {
    auto field = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n && i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    // "20240315" gives the fields 2024, 3 and 15; any length but 8 skips the parsing and stores
    // day number 0.
    int64_t julian = t.size() == 8 ? julianFromYMD(field(0, 4), field(4, 2), field(6, 2)) : 0;
    store(pos, index, Value::date(julian));
}

}  // namespace rt::lib

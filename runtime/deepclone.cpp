// Deep copy of arrays with their sharing preserved.
#include "runtime/deepclone.h"

#include <unordered_map>

namespace rt {

namespace {
using CopyMap = std::unordered_map<const ArrayData*, Value>;

Value cloneInto(const Value& v, CopyMap& copies) {
    const Value& d = v.deref();
    ArrayData* src = d.arr();
    if (!src) return d;
    auto it = copies.find(src);
    if (it != copies.end()) return it->second;
    Value copy = Value::array(src->size());
    copies.emplace(src, copy);   // registered before the elements: a cycle finds it
    ArrayData* dst = copy.arr();
    for (size_t i = 0; i < src->size() && i < dst->size(); ++i)
        dst->items[i] = cloneInto(src->items[i], copies);
    return copy;
}
}  // namespace

Value deepCloneArray(const Value& v) {
    CopyMap copies;
    return cloneInto(v, copies);
}

}  // namespace rt

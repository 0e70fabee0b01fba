// The stable sort behind ASORT and the ascending order it uses without a block.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/value.h"

namespace rt::lib {

// Ascending order of any two values: < 0, 0, > 0. Values of different types order by type
// (nil, logical, number, date and date-time, text, then everything else, which compares
// equal); texts compare byte by byte with trailing blanks ignored, whatever SET EXACT says,
// so that the order is total.
int ascendingOrder(const Value& a, const Value& b);

// Stable merge sort with `before(x, y)` answering whether x belongs before y. The order may
// come from user code: a strict answer ("<") and a non-strict one ("<=") both keep equal
// elements in their original order, an inconsistent one gives some permutation, never a
// fault. If `before` throws, `items` is left as it was.
template <class Before>
void stableSort(std::vector<Value>& items, Before before) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<Value> from = items;
    std::vector<Value> to(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = lo + width < n ? lo + width : n;
            size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // The right element goes first only when it is strictly before the left one.
                bool takeRight = !before(from[i], from[j]) && before(from[j], from[i]);
                to[k++] = takeRight ? from[j++] : from[i++];
            }
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        from.swap(to);
    }
    items.swap(from);
}

}  // namespace rt::lib

// The accessor prelude of the browse family: the data grid TSBrowse (grid/), TWBrowse, TCBrowse
// and TXBrowse read and write their data through these short names, by the slot of their data
// list (get(s, W::nLen)) or, for the data TXBrowse declares by name, through the data's read and
// assignment selectors (nOf(xsel::nLen, s), putN(xsel::set_nLen, s, 1)).
// Each browse's header brings them into its namespace with `using`.
#pragma once

#include <cstdint>
#include <utility>

#include "runtime/lib/values.h"
#include "runtime/selector.h"
#include "source/base/prelude.h"

namespace win::browse {

// By slot.
template <rt::DataEnum Slot>
Value get(const Value& s, Slot d) { return getData(s, d); }
template <rt::DataEnum Slot>
void put(const Value& s, Slot d, Value v) { setData(s, d, std::move(v)); }
template <rt::DataEnum Slot>
bool isOn(const Value& s, Slot d) { return getData(s, d).asLogical(); }
template <rt::DataEnum Slot>
int64_t count(const Value& s, Slot d) { return getData(s, d).asInt64(); }
template <rt::DataEnum Slot>
void setNum(const Value& s, Slot d, int64_t n) { setData(s, d, num(n)); }
template <rt::DataEnum Slot>
void setFlag(const Value& s, Slot d, bool b) { setData(s, d, flag(b)); }

// By selector.
inline int64_t nOf(const rt::Selector& d, const Value& o) { return d(o).asInt64(); }
inline bool lOf(const rt::Selector& d, const Value& o) { return d(o).asLogical(); }
inline void put(const rt::Selector& assign, const Value& o, Value v) { assign(o, {std::move(v)}); }
inline void putN(const rt::Selector& assign, const Value& o, int64_t n) { assign(o, {num(n)}); }

// Calls a function of the run-time by name.
using rt::lib::call;

}  // namespace win::browse

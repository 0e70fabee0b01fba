// The work-area layer's field access as the field blocks (FIELDBLOCK, FIELDWBLOCK), __GET and
// the formulas' names need it. Empty until the work-area layer registers itself: until then
// field blocks raise "Alias does not exist" (BASE/1002).
//
// Plain function pointers with one context pointer, not type-erased callables: every name a
// formula reads asks for the current area's layout, and the fields it finds are read here.
// A field is read one way only (readFn), by the formulas, the field blocks and the program's
// own readers alike, so what a layer standing in for the tables answers is what they read.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/value.h"

namespace rt {

struct FieldAccess {
    // The layer's own state, handed back to each function below. The table engine leaves it
    // null: its areas are the run-time's, made on their first use, which registration comes
    // before. Layers that stand in for it (the tests' fake areas) pass themselves here.
    void* context = nullptr;
    // 1-based position of the field `name` in work area `area` (0: the current area), 0 when
    // the area has no such field, -1 when the area is not in use.
    int (*positionFn)(void* context, int area, std::string_view name) = nullptr;
    void (*putFn)(void* context, int area, int pos, const Value& v) = nullptr;
    // Optional, for alias->field and alias->(expr) in expressions: the work area open under
    // `alias` (any case), 0 when there is none; and `fn` evaluated with work area `area`
    // selected, the previous selection restored afterwards (also when `fn` throws).
    int (*areaOfFn)(void* context, std::string_view alias) = nullptr;
    Value (*inAreaFn)(void* context, int area, const std::function<Value()>& fn) = nullptr;
    // Optional: the identity of work area `area`'s fields (0: the current area), unique for
    // the process's life; 0 when the area is not in use. While it is the same, a name keeps
    // the position `position` gave it.
    uint64_t (*layoutFn)(void* context, int area) = nullptr;
    // The field `name` of work area `area` (0: the current area) read in one step, its position
    // kept in `layout`/`pos` as layoutFn and positionFn would keep it: most names a formula
    // reads are variables, which must cost one look at the area, not three. 1: read into
    // `out`; 0: the area has no such field; -1: the area is not in use.
    int (*readFn)(void* context, int area, std::string_view name, uint64_t& layout, int& pos, Value& out) = nullptr;
    // Optional: where the current area's layout (layoutFn(0)) lies, kept up to date by the
    // layer, for the readers that `currentLayoutReader` leaves its positions to. A name whose
    // kept layout is that one and whose kept position is none is no field of the current area,
    // known without a call. A stand-in that installs a readFn of its own is not taken for it.
    const uint64_t* currentLayout = nullptr;
    decltype(readFn) currentLayoutReader = nullptr;

    bool registered() const { return positionFn && readFn && putFn; }
    int position(int area, std::string_view name) const { return positionFn(context, area, name); }
    // readFn for a caller that keeps no position between reads.
    int read(int area, std::string_view name, Value& out) const {
        uint64_t layout = 0;
        int pos = 0;
        return readFn(context, area, name, layout, pos, out);
    }
    void put(int area, int pos, const Value& v) const { putFn(context, area, pos, v); }
    bool hasAreaOf() const { return areaOfFn != nullptr; }
    int areaOf(std::string_view alias) const { return areaOfFn(context, alias); }
    bool hasInArea() const { return inAreaFn != nullptr; }
    Value inArea(int area, const std::function<Value()>& fn) const { return inAreaFn(context, area, fn); }
    bool hasLayout() const { return layoutFn != nullptr; }
    // currentLayout when it speaks for the installed readFn, else null.
    const uint64_t* currentLayoutOfReader() const { return readFn && readFn == currentLayoutReader ? currentLayout : nullptr; }
    uint64_t layout(int area) const { return layoutFn(context, area); }
};

// The work-area layer's field access, held by the run-time (libstate.h).
FieldAccess& fieldAccess();

}  // namespace rt

// The work-area layer's field access as the field blocks (FIELDBLOCK, FIELDWBLOCK) and __GET
// need it. Empty until the work-area layer registers itself: until then field blocks raise
// "Alias does not exist" (BASE/1002).
#pragma once

#include <functional>
#include <string_view>

#include "runtime/value.h"

namespace rt {

struct FieldAccess {
    // 1-based position of the field `name` in work area `area` (0: the current area), 0 when
    // the area has no such field, -1 when the area is not in use.
    std::function<int(int area, std::string_view name)> position;
    std::function<Value(int area, int pos)> get;
    std::function<void(int area, int pos, const Value& v)> put;
    // Optional, for alias->field and alias->(expr) in expressions: the work area open under
    // `alias` (any case), 0 when there is none; and `fn` evaluated with work area `area`
    // selected, the previous selection restored afterwards (also when `fn` throws).
    std::function<int(std::string_view alias)> areaOf;
    std::function<Value(int area, const std::function<Value()>& fn)> inArea;
    // Optional: the identity of work area `area`'s fields (0: the current area), unique for
    // the process's life; 0 when the area is not in use. While it is the same, a name keeps
    // the position `position` gave it.
    std::function<uint64_t(int area)> layout;

    bool registered() const { return position && get && put; }
};

// The work-area layer's field access, held by the run-time (libstate.h).
FieldAccess& fieldAccess();

}  // namespace rt

// The record scope of the table commands (scope.h).
#include "runtime/tables/scope.h"

#include "runtime/runtime.h"

namespace rt::tables {

// Turns command arguments into a Scope and walks the rows it selects, testing WHILE before FOR on
// each row. An argument of another type leaves that field's default.
Scope scopeFromArgs(const Frame& f, int first) {
    Scope s;
    if (f.arg(first).isBlock()) s.forBlock = f.arg(first);
    if (f.arg(first + 1).isBlock()) s.whileBlock = f.arg(first + 1);
    if (f.arg(first + 2).isNumber()) s.next = f.arg(first + 2).asInt64();
    if (f.arg(first + 3).isNumber()) s.record = f.arg(first + 3).asInt64();
    if (f.arg(first + 4).isLogical()) s.rest = f.arg(first + 4).asLogical();
    return s;
}

bool holdsIn(WorkArea& wa, const Value& block) {
    if (!block.isBlock()) return true;
    return inArea(wa.number(), [&] { return runtime().evalBlock(block); }).asLogical();
}

int64_t forEachInScope(WorkArea& wa, const Scope& s, const std::function<bool()>& fn) {
    int64_t calls = 0;
    auto visit = [&]() -> bool {
        // A row failing FOR returns true, so the walk goes on, yet it uses up one of NEXT's rows:
        // NEXT 3 with one such row calls fn twice.
        if (!holdsIn(wa, s.forBlock)) return true;
        ++calls;
        return inArea(wa.number(), fn);
    };
    if (s.record > 0) {
        wa.goTo(s.record);
        if (!wa.eof() && holdsIn(wa, s.whileBlock)) visit();
        return calls;
    }
    if (s.fromTop()) wa.goTop();
    // With no limit, left starts at -1 and counts away from 0, so it doesn't end the walk.
    for (int64_t left = s.next; !wa.eof() && left != 0; --left) {
        if (!holdsIn(wa, s.whileBlock)) break;
        if (!visit()) break;
        wa.skip(1);
    }
    return calls;
}

}  // namespace rt::tables

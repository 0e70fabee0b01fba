// The record scope of the table commands: FOR, WHILE, NEXT n, RECORD n, REST, ALL.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/frame.h"
#include "runtime/tables/workarea.h"

namespace rt::tables {

struct Scope {
    Value forBlock;       // rows that fail it are passed over
    Value whileBlock;     // the walk ends at the first row that fails it
    int64_t next = -1;    // at most this many rows from the current one (-1: no limit)
    RecNo record = 0;     // only this record
    bool rest = false;    // from the current row to the end
    // Without WHILE, NEXT, RECORD and REST the walk starts at the top.
    bool fromTop() const { return record == 0 && next < 0 && !rest && !whileBlock.isBlock(); }

    static Scope restOfTable() {   // REST: from the current row to the end
        Scope s;
        s.rest = true;
        return s;
    }
    static Scope nextRows(int64_t n) {   // NEXT n
        Scope s;
        s.next = n;
        return s;
    }
};

// The scope from arguments first .. first + 4 (bFor, bWhile, nNext, nRecord, lRest).
Scope scopeFromArgs(const Frame& f, int first);

// Calls fn on every row of the scope in area wa, with wa current; fn returns false to stop.
// Returns the rows fn was called for.
int64_t forEachInScope(WorkArea& wa, const Scope& s, const std::function<bool()>& fn);

// Evaluates a block with area wa current; a non-block gives .T.
bool holdsIn(WorkArea& wa, const Value& block);

}  // namespace rt::tables

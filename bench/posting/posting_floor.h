// The posting's floor: the rows a posting wrote (history rows, balance journal rows and the
// balance fields they describe), written again into fresh copies of the same tables through
// the table engine alone, with the same fields, index bags and tags, the same file locks and
// the same flush points, and no formula, public variable or application layer in between.
// What the posting costs above it is evaluation and bookkeeping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/tables/counters.h"
#include "runtime/value.h"

namespace floorbench {

// A balance field the posting wrote, with the value it left there.
struct BalanceWrite {
    std::string table;   // file in the company folder ("NMCTATRA.DBF", "NMPRESTM.DBF")
    int64_t record = 0;
    std::string field;
    rt::Value value;
};

// One employee's writes in the order the posting made them: for each balance, its journal
// row first and then the field (which reaches the file only after the row); the history
// rows after them.
struct EmployeeWrites {
    std::vector<std::vector<rt::Value>> journal;   // every field of each journal row
    std::vector<BalanceWrite> balances;            // one per journal row
    std::vector<std::vector<rt::Value>> history;   // every field of each history row
};

struct PostedWrites {
    std::vector<EmployeeWrites> employees;   // in the posting's order (employee code)
    uint64_t historyRows = 0, journalRows = 0;
};

// The writes of the posting just made in `company` (a folder ending in a separator, as the
// program names it): read back from its history, its journal and the balance tables.
PostedWrites capturePostedWrites(const std::string& company);

struct FloorFigures {
    double seconds = 0;
    uint64_t rows = 0;
    rt::tables::EngineCounters work;   // the engine's counts over the timed part
    uint64_t pageFaults = 0;           // the process's, while timed
};

// Writes `writes` into fresh tables made in `floorFolder` (the history and the journal empty
// with their bags, the balance tables copied from `company` as they are now), committing
// every `employeesPerCommit` employees and at the end, as the posting does. Times it from
// the opens to the closes.
FloorFigures writeFloor(const PostedWrites& writes, const std::string& company, const std::string& floorFolder,
                        int employeesPerCommit);

}  // namespace floorbench

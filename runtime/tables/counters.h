// Counts of the table engine's work since the run-time started (or since a reader reset
// them): opens of table and index files, OS lock and unlock calls, index entries inserted,
// positional reads and writes. Read by the benchmarks; each count is one add beside the
// system call it counts.
#pragma once

#include <cstdint>

namespace rt::tables {

struct EngineCounters {
    uint64_t opens = 0;          // table, memo and index files opened
    uint64_t locks = 0;          // byte-range lock and unlock calls
    uint64_t indexInserts = 0;   // keys added to index tags
    uint64_t reads = 0;          // positional reads
    uint64_t writes = 0;         // positional writes
};

// The counters of the process's work areas (held with them by the run-time).
EngineCounters& engineCounters();

}  // namespace rt::tables

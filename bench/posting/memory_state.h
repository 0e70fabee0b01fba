// The process's memory state around a timed side of the bench: its page faults counted, and
// its heap warmed beforehand so that each side starts from the same state. A side that finds
// its memory already touched by an earlier one, or one that must touch fresh memory, would
// otherwise be timed with or without the faults depending on what ran before it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace postingbench {

// Page faults of this process so far (minor ones natively and under wine, read from its
// /proc entry; under Windows, all of them).
uint64_t pageFaults();

// Freed memory is kept by the allocator from here on (not given back to the system), so
// that memory once touched stays touched for the sides that follow.
void keepFreedMemory();

// Touches `bytes` of heap and frees it: the allocator then holds that much touched memory
// (keepFreedMemory()), and a side that follows needs no fresh pages up to that size. Under
// Windows it fills every size class of the run-time's block pool too (the heap there hands
// freed memory back to the system, the pool keeps it).
void warmHeap(size_t bytes);

}  // namespace postingbench

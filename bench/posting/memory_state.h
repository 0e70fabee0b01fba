// The process's memory state around a timed side of the bench: its page faults counted, and
// its heap warmed beforehand so that each side starts from the same state. A side that finds
// its memory already touched by an earlier one, or one that must touch fresh memory, would
// otherwise be timed with or without the faults depending on what ran before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace postingbench {

// Page faults of this process so far (minor ones natively and under wine, read from its
// /proc entry; under Windows, all of them).
uint64_t pageFaults();

// Freed memory is kept by the allocator from here on (not given back to the system), so
// that memory once touched stays touched for the sides that follow.
void keepFreedMemory();

// Touches heap and frees it before each side, so that the side needs no fresh pages for its
// blocks up to that size: the allocator keeps that much touched memory (keepFreedMemory()).
// Under Windows it fills every size class of the run-time's block pool too (the heap there
// hands freed memory back to the system, the pool keeps it), and keeps one heap block in
// sixteen for the process's life: the heap gives back only its empty segments and
// the free tail of a segment, so the free blocks between the kept ones stay touched for the
// sizes the pool leaves to the heap.
class HeapWarmer {
public:
    explicit HeapWarmer(size_t bytes) : bytes_(bytes) {}
    void warm();

private:
    size_t bytes_;
#ifdef _WIN32
    std::vector<std::unique_ptr<char[]>> kept_;   // the blocks that hold the heap's segments
    std::vector<void*> poolBlocks_;               // reserved once: its own pages stay touched
#endif
};

}  // namespace postingbench

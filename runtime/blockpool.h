// Small blocks for the program's operator new on Windows, where the system heap costs several
// times what a free list costs: a run of posting makes millions of short-lived strings, nodes
// and values. Blocks up to 64 KiB too (a table's record blocks, read and dropped by the
// hundred in a posting or a reversal): the system heap hands such a block's pages back when
// it is freed, so that each one allocated again costs a page fault per page.
//
// Blocks of up to kLargestBlock bytes come from 64 KiB slabs carved out of one address range
// reserved at the first use; each slab serves one size class, and a freed block goes to the
// front of its class's list. A pointer is known to be ours by its address alone (inside the
// range), so no header is needed and a block of any other origin is never taken for ours.
// Larger blocks, and every block once the range is used up or could not be reserved, are
// left to the caller (allocate returns nullptr). Slabs are kept for the process's life: memory
// freed here is reused here, not handed back to the system.
//
// Thread-safe (one lock around the lists); constant-initialised, so it works before and after
// every static constructor and destructor of the program.
#pragma once

#include <cstddef>

namespace rt::blockpool {

constexpr size_t kLargestBlock = 65536;
constexpr size_t kAlignment = 16;   // every block, as operator new promises

// A block of at least n bytes (n <= kLargestBlock), or nullptr when the pool cannot serve it.
void* allocate(size_t n) noexcept;
// Whether p is a block of the pool (false for nullptr and for any other memory).
bool owns(const void* p) noexcept;
// Returns a block of the pool to its list.
void release(void* p) noexcept;
// The usable size of a block of the pool.
size_t blockSize(const void* p) noexcept;

}  // namespace rt::blockpool

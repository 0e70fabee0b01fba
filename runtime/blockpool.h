// Small blocks for the program's operator new on Windows, where the system heap costs several
// times what a free list costs: a run of posting makes millions of short-lived strings, nodes
// and values.
//
// Blocks of up to kLargestSmallBlock bytes come from 64 KiB slabs carved out of one address
// range reserved at the first use; each slab serves one size class, and a freed block goes to
// the front of its class's list. A pointer is known to be ours by its address alone (inside
// the range), so no header is needed and a block of any other origin is never taken for ours.
// Those slabs are kept for the process's life: memory freed there is reused there.
//
// Requests from kSmallestLargeBlock to kLargestBlock take a whole slab each: a table's record
// blocks, read and dropped by the hundred when a table is opened again and again (each open
// reads its blocks into fresh memory). The system heap hands such a block's pages back when it
// is freed, so that each one allocated again would cost a page fault per page. At most
// kLargeBlocksKept of them wait freed; the pages of any more are given back to the system and
// their slab reused, recommitted, by the next.
//
// Sizes between the two, larger blocks, and every block once the range is used up or could
// not be reserved, are left to the caller (allocate returns nullptr).
//
// Thread-safe: the thread that first allocates keeps small-block lists of its own, used with
// no lock; every other thread, and every large block, goes through one lock. Constant-
// initialised, so it works before and after every static constructor and destructor of the
// program.
#pragma once

#include <cstddef>

namespace rt::blockpool {

constexpr size_t kLargestSmallBlock = 16384;
constexpr size_t kSmallestLargeBlock = 61441;
constexpr size_t kLargestBlock = 65536;
// Freed large blocks kept touched (16 MiB): above what a posting of 10,000 employees reads of
// its largest table in one open (137 blocks).
constexpr size_t kLargeBlocksKept = 256;
// Slabs whose pages were given back, listed for the next large blocks; a freed block with no
// room on that list keeps its pages on the free list instead, so no slab's address is lost.
constexpr size_t kIdleSlabsListed = 4096;
constexpr size_t kAlignment = 16;   // every block, as operator new promises

// A block of at least n bytes (n <= kLargestSmallBlock, or kSmallestLargeBlock <= n <=
// kLargestBlock), or nullptr when the pool does not serve that size or cannot serve it.
void* allocate(size_t n) noexcept;
// Whether p is a block of the pool (false for nullptr and for any other memory).
bool owns(const void* p) noexcept;
// Returns a block of the pool to its list.
void release(void* p) noexcept;
// The usable size of a block of the pool.
size_t blockSize(const void* p) noexcept;
// Whether the calling thread is the one that first allocated (the one with lists of its own).
bool isOwner() noexcept;

// For tests, on the owner thread: of the small class of an n-byte request, the freed blocks the
// owner keeps, the most it keeps, and the blocks it has handed to the shared set so far (all 0
// for sizes without a small class).
struct OwnerFigures {
    size_t kept = 0, bound = 0, handedOver = 0;
};
OwnerFigures ownerFigures(size_t n) noexcept;

}  // namespace rt::blockpool

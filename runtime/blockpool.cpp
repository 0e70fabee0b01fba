// Size-class free lists over slabs of one reserved address range (see blockpool.h).
#include "runtime/blockpool.h"

#include <atomic>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mman.h>
#endif

namespace rt::blockpool {
namespace {

constexpr size_t kSlabBytes = size_t{64} << 10;
// Address space set aside at the first use; only the slabs in use are backed by memory.
constexpr size_t kReserveBytes = sizeof(void*) >= 8 ? size_t{16} << 30 : size_t{256} << 20;
constexpr size_t kMaxSlabs = kReserveBytes / kSlabBytes;

// Small classes in four tiers, each step a small share of the size: 16 to 256 bytes in steps
// of 16, to 1024 in steps of 64, to 4096 in steps of 256, to 16384 in steps of 1024. One large
// class after them: a whole slab (blockpool.h).
struct Tier { size_t upTo, step; };
constexpr Tier kTiers[] = {{256, 16}, {1024, 64}, {4096, 256}, {16384, 1024}};
static_assert(kTiers[3].upTo == kLargestSmallBlock);

constexpr int kSmallClasses = 16 + 12 + 12 + 12;
constexpr int kLargeClass = kSmallClasses;
constexpr int kClasses = kSmallClasses + 1;

// The class of an n-byte request, -1 for the sizes the pool leaves to the caller.
constexpr int classOf(size_t n) {
    if (n > kLargestSmallBlock) return n >= kSmallestLargeBlock && n <= kLargestBlock ? kLargeClass : -1;
    if (n == 0) n = 1;
    int first = 0;
    size_t below = 0;
    for (const Tier& t : kTiers) {
        if (n <= t.upTo) return first + static_cast<int>((n - below + t.step - 1) / t.step) - 1;
        first += static_cast<int>((t.upTo - below) / t.step);
        below = t.upTo;
    }
    return -1;
}
constexpr size_t classBytes(int c) {
    if (c == kLargeClass) return kSlabBytes;
    size_t below = 0;
    for (const Tier& t : kTiers) {
        const auto count = static_cast<int>((t.upTo - below) / t.step);
        if (c < count) return below + static_cast<size_t>(c + 1) * t.step;
        c -= count;
        below = t.upTo;
    }
    return 0;
}

// Freed small blocks of the owner beyond this many bytes in one class go to the shared list,
// so that the memory a thread frees for another is not kept from it. The owner keeps them in
// batches of a kOwnerBatches-th of that: past the bound its oldest batch leaves, the coldest
// blocks, and a thread that frees and takes again near the bound moves no list at all.
constexpr size_t kOwnerKeptBytes = size_t{4} << 20;
constexpr size_t kOwnerBatches = 8;

// The same two functions as tables, for the paths taken on every block: the class of each
// request up to kTableBytes by its 16-byte step, and the bytes of each class.
constexpr size_t kTableBytes = 1024;
struct Tables {
    uint8_t classOfStep[kTableBytes / 16 + 1] = {};
    size_t bytes[kClasses] = {};
    size_t ownerKept[kSmallClasses] = {};    // blocks, kOwnerKeptBytes of each class
    size_t ownerBatch[kSmallClasses] = {};   // blocks, a kOwnerBatches-th of that
    constexpr Tables() {
        for (size_t k = 0; k <= kTableBytes / 16; ++k) classOfStep[k] = static_cast<uint8_t>(classOf(k * 16));
        for (int c = 0; c < kClasses; ++c) bytes[c] = classBytes(c);
        for (int c = 0; c < kSmallClasses; ++c) {
            ownerKept[c] = kOwnerKeptBytes / classBytes(c);
            ownerBatch[c] = ownerKept[c] / kOwnerBatches;
        }
    }
};
constexpr Tables kTables;

constexpr int classOfRequest(size_t n) {
    return n <= kTableBytes ? kTables.classOfStep[(n + 15) / 16] : classOf(n);
}
constexpr size_t bytesOf(int c) { return kTables.bytes[c]; }
static_assert([] {
    for (size_t n = 0; n <= kTableBytes + 1; ++n)
        if (classOfRequest(n) != classOf(n)) return false;
    return true;
}());

static_assert(classOf(kLargestSmallBlock) == kSmallClasses - 1 && classBytes(kSmallClasses - 1) == kLargestSmallBlock);
static_assert(classOf(16) == 0 && classOf(17) == 1 && classOf(256) == 15 && classOf(257) == 16);
static_assert(classOf(1024) == 27 && classOf(1025) == 28 && classBytes(28) == 1280 && classOf(4097) == 40);
static_assert(classOf(16385) == -1 && classOf(kSmallestLargeBlock - 1) == -1 && classOf(kLargestBlock + 1) == -1);
static_assert(classOf(kSmallestLargeBlock) == kLargeClass && classOf(kLargestBlock) == kLargeClass);
static_assert(classBytes(kLargeClass) == kLargestBlock && kSlabBytes % kLargestSmallBlock == 0);
static_assert(kOwnerKeptBytes / kLargestSmallBlock / kOwnerBatches >= 1, "every class's batch holds blocks");

// A spin lock: the program allocates from one thread almost always, and an uncontended
// exchange costs a fraction of the system's locks (which under some Windows layers cost more
// than the allocation itself). A waiter gives its time slice away instead of burning it.
class Lock {
public:
    void lock() noexcept {
        while (busy_.exchange(true, std::memory_order_acquire))
            while (busy_.load(std::memory_order_relaxed)) yieldSlice();
    }
    void unlock() noexcept { busy_.store(false, std::memory_order_release); }
private:
    static void yieldSlice() noexcept {
#ifdef _WIN32
        SwitchToThread();
#else
        sched_yield();
#endif
    }
    std::atomic<bool> busy_{false};
};

struct Guard {
    explicit Guard(Lock& l) noexcept : l_(l) { l_.lock(); }
    ~Guard() { l_.unlock(); }
    Lock& l_;
};

struct FreeBlock { FreeBlock* next; };

// A list of freed blocks of one class, with its last block (to join two lists at once) and
// its length (to bound it).
struct FreeList {
    FreeBlock* head = nullptr;
    FreeBlock* tail = nullptr;
    size_t count = 0;

    void push(void* p) noexcept {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = head;
        if (!head) tail = b;
        head = b;
        ++count;
    }
    void* pop() noexcept {
        FreeBlock* b = head;
        if (b) {
            head = b->next;
            --count;
        }
        return b;
    }
    // Moves every block of `from` to the front of this list.
    void takeAll(FreeList& from) noexcept {
        if (!from.head) return;
        from.tail->next = head;
        if (!head) tail = from.tail;
        head = from.head;
        count += from.count;
        from = FreeList{};
    }
};

// The owner's freed blocks of one class behind its front list, as batches the front list was
// when it filled, newest last. Taking a batch back or letting the oldest go moves two pointers.
struct Batches {
    FreeList batch[kOwnerBatches] = {};
    size_t oldest = 0, count = 0;
    size_t blocks = 0;   // in all of them

    void pushNewest(FreeList& from) noexcept {
        blocks += from.count;
        batch[(oldest + count++) % kOwnerBatches] = from;
        from = FreeList{};
    }
    // Moves the newest batch to `to`; false when there is none.
    bool popNewest(FreeList& to) noexcept {
        if (count == 0) return false;
        FreeList& newest = batch[(oldest + --count) % kOwnerBatches];
        blocks -= newest.count;
        to.takeAll(newest);
        return true;
    }
    // Moves the oldest batch to `to`.
    void popOldest(FreeList& to) noexcept {
        FreeList& first = batch[oldest];
        blocks -= first.count;
        to.takeAll(first);
        oldest = (oldest + 1) % kOwnerBatches;
        --count;
    }
};

// Where a class hands out never-used blocks: the unused tail of its newest slab.
struct Carving {
    char* next[kClasses] = {};
    char* end[kClasses] = {};
};

// The calling thread, told apart from every other live thread by an address of its own.
inline uintptr_t currentThread() noexcept {
#ifdef _WIN32
    // The thread's own information block, whose address the gs segment holds at 0x30 (what the
    // system's own inline accessor reads, without its out-of-bounds warning under this compiler).
    uintptr_t block;
    asm("movq %%gs:0x30, %0" : "=r"(block));
    return block;
#else
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
#endif
}

enum class State : uint8_t { Untried, Ready, Unavailable };

// All of it zero or constant at start: usable from any static constructor or destructor.
//
// The thread that reserved the range (the program's main thread) owns a second set of small
// lists and carvings, which it uses with no lock: the program allocates from that thread
// almost always, and even an uncontended lock costs a locked instruction per call. Other
// threads, and large blocks, use the shared set under the lock. A block may be freed on any
// thread: it joins that thread's set, and the owner takes the shared list of a class whole
// before it carves a new slab. The owner frees to the front list of the class; a full front
// list becomes a batch, and past the bound the oldest batches go to the shared list.
struct Pool {
    Lock lock;
    State state = State::Untried;
    std::atomic<uintptr_t> first{0}, limit{0};   // the reserved range (0, 0 before)
    std::atomic<uintptr_t> owner{0};             // currentThread() of the owner, once reserved
    size_t slabsUsed = 0;
    FreeList shared[kClasses] = {};
    size_t largeFree = 0;   // blocks on shared[kLargeClass], at most kLargeBlocksKept
    char* idleSlabs[kIdleSlabsListed] = {};   // large slabs with no pages, to commit again
    size_t idleCount = 0;
    Carving sharedCarving;
    uint8_t slabClass[kMaxSlabs] = {};
    // The owner's own, touched by the owner thread only.
    FreeList owned[kSmallClasses] = {};        // the front lists, freed last, taken first
    Batches ownedBatches[kSmallClasses] = {};
    Carving ownerCarving;
    size_t handedOver[kSmallClasses] = {};     // blocks the owner gave the shared set, ever
};

constinit Pool pool;

char* reserveRange() noexcept {
#ifdef _WIN32
    return static_cast<char*>(VirtualAlloc(nullptr, kReserveBytes, MEM_RESERVE, PAGE_NOACCESS));
#else
    void* p = mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
#endif
}

bool commitSlab(char* at) noexcept {
#ifdef _WIN32
    return VirtualAlloc(at, kSlabBytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
#else
    return mprotect(at, kSlabBytes, PROT_READ | PROT_WRITE) == 0;
#endif
}

// Gives a large slab's pages back to the system; its address stays reserved.
bool decommitSlab(char* at) noexcept {
#ifdef _WIN32
    return VirtualFree(at, kSlabBytes, MEM_DECOMMIT) != 0;
#else
    return madvise(at, kSlabBytes, MADV_DONTNEED) == 0 && mprotect(at, kSlabBytes, PROT_NONE) == 0;
#endif
}

// Under the lock: a large block from a slab whose pages were given back, or nullptr. A slab
// the system refuses pages for stays listed for a later try, so its address is not lost.
void* recommitIdleSlab() noexcept {
    if (pool.idleCount == 0) return nullptr;
    char* slab = pool.idleSlabs[pool.idleCount - 1];
    if (!commitSlab(slab)) return nullptr;
    --pool.idleCount;
    return slab;
}

// Under the lock: a fresh slab for class c, carved from `carving`; false when the range is
// used up or unavailable.
bool newSlab(int c, Carving& carving) noexcept {
    if (pool.state == State::Untried) {
        char* base = reserveRange();
        pool.state = base ? State::Ready : State::Unavailable;
        if (base) {
            pool.first.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
            pool.limit.store(reinterpret_cast<uintptr_t>(base) + kReserveBytes, std::memory_order_release);
            pool.owner.store(currentThread(), std::memory_order_relaxed);
        }
    }
    if (pool.state != State::Ready || pool.slabsUsed == kMaxSlabs) return false;
    char* slab = reinterpret_cast<char*>(pool.first.load(std::memory_order_relaxed)) + pool.slabsUsed * kSlabBytes;
    if (!commitSlab(slab)) return false;
    pool.slabClass[pool.slabsUsed++] = static_cast<uint8_t>(c);
    carving.next[c] = slab;
    // A slab holds whole blocks only; a class whose size does not divide it leaves a tail.
    carving.end[c] = slab + kSlabBytes / bytesOf(c) * bytesOf(c);
    return true;
}

// The next never-used block of class c from `carving`, a new slab made under the lock when
// the current one is used up; nullptr when none can be made.
void* carve(int c, Carving& carving) noexcept {
    if (carving.next[c] == carving.end[c] && !newSlab(c, carving)) return nullptr;
    void* p = carving.next[c];
    carving.next[c] += bytesOf(c);
    return p;
}

// The paths off the owner's small lists sit in functions of their own, so that the common
// one saves no registers for them.

// The owner's path for a small class whose front list is empty: its newest batch, else the
// carving's next block, else the shared list whole, else a fresh block.
[[gnu::noinline]] void* refillOwned(int c) noexcept {
    FreeList& mine = pool.owned[c];
    if (pool.ownedBatches[c].popNewest(mine)) return mine.pop();
    if (pool.ownerCarving.next[c] != pool.ownerCarving.end[c]) return carve(c, pool.ownerCarving);
    Guard g(pool.lock);
    mine.takeAll(pool.shared[c]);
    if (void* p = mine.pop()) return p;
    return carve(c, pool.ownerCarving);
}

// The owner's front list of class c is full: it becomes the newest batch, after the oldest
// batches went to the shared list as far as needed to leave room for a front list within the
// bound. A batch may hold more than the front list's size (the shared list taken whole): the
// room is counted in blocks.
[[gnu::noinline]] void sealFront(int c) noexcept {
    Batches& batches = pool.ownedBatches[c];
    FreeList& front = pool.owned[c];
    const size_t batchesKept = kTables.ownerKept[c] - kTables.ownerBatch[c];
    FreeList leaving;
    while (batches.count > 0 && (batches.count == kOwnerBatches || batches.blocks + front.count > batchesKept))
        batches.popOldest(leaving);
    if (leaving.count > 0) {
        pool.handedOver[c] += leaving.count;
        Guard g(pool.lock);
        pool.shared[c].takeAll(leaving);
    }
    batches.pushNewest(front);
}

// Any other thread, or a large block: the shared set under the lock.
[[gnu::noinline]] void* allocateShared(int c) noexcept {
    Guard g(pool.lock);
    if (void* p = pool.shared[c].pop()) {
        if (c == kLargeClass) --pool.largeFree;
        return p;
    }
    if (c == kLargeClass)
        if (void* p = recommitIdleSlab()) return p;
    return carve(c, pool.sharedCarving);
}

[[gnu::noinline]] void releaseShared(void* p, int c) noexcept {
    Guard g(pool.lock);
    if (c == kLargeClass) {
        auto* at = static_cast<char*>(p);
        // Beyond the bound the pages go back and the slab waits for the next large block. A slab
        // the idle list has no room for keeps its pages on the free list, so its address is never
        // lost; nor are pages that could not be given back.
        if (pool.largeFree >= kLargeBlocksKept && pool.idleCount < kIdleSlabsListed && decommitSlab(at)) {
            pool.idleSlabs[pool.idleCount++] = at;
            return;
        }
        ++pool.largeFree;
    }
    pool.shared[c].push(p);
}

}  // namespace

bool isOwner() noexcept { return pool.owner.load(std::memory_order_relaxed) == currentThread(); }

void* allocate(size_t n) noexcept {
    const int c = classOfRequest(n);
    if (c < 0) return nullptr;
    if (c == kLargeClass || !isOwner()) return allocateShared(c);
    if (void* p = pool.owned[c].pop()) return p;
    return refillOwned(c);
}

bool owns(const void* p) noexcept {
    const auto a = reinterpret_cast<uintptr_t>(p);
    return a >= pool.first.load(std::memory_order_acquire) && a < pool.limit.load(std::memory_order_acquire);
}

size_t blockSize(const void* p) noexcept {
    const size_t slab = (reinterpret_cast<uintptr_t>(p) - pool.first.load(std::memory_order_acquire)) / kSlabBytes;
    return bytesOf(pool.slabClass[slab]);
}

void release(void* p) noexcept {
    const size_t slab = (reinterpret_cast<uintptr_t>(p) - pool.first.load(std::memory_order_acquire)) / kSlabBytes;
    const int c = pool.slabClass[slab];
    if (c == kLargeClass || !isOwner()) return releaseShared(p, c);
    FreeList& mine = pool.owned[c];
    mine.push(p);
    if (mine.count >= kTables.ownerBatch[c]) sealFront(c);
}

OwnerFigures ownerFigures(size_t n) noexcept {
    const int c = classOfRequest(n);
    if (c < 0 || c == kLargeClass) return {};
    return {pool.owned[c].count + pool.ownedBatches[c].blocks, kTables.ownerKept[c], pool.handedOver[c]};
}

}  // namespace rt::blockpool

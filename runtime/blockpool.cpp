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
static_assert(classOf(kLargestSmallBlock) == kSmallClasses - 1 && classBytes(kSmallClasses - 1) == kLargestSmallBlock);
static_assert(classOf(16) == 0 && classOf(17) == 1 && classOf(256) == 15 && classOf(257) == 16);
static_assert(classOf(1024) == 27 && classOf(1025) == 28 && classBytes(28) == 1280 && classOf(4097) == 40);
static_assert(classOf(16385) == -1 && classOf(kSmallestLargeBlock - 1) == -1 && classOf(kLargestBlock + 1) == -1);
static_assert(classOf(kSmallestLargeBlock) == kLargeClass && classOf(kLargestBlock) == kLargeClass);
static_assert(classBytes(kLargeClass) == kLargestBlock && kSlabBytes % kLargestSmallBlock == 0);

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

enum class State : uint8_t { Untried, Ready, Unavailable };

// All of it zero or constant at start: usable from any static constructor or destructor.
struct Pool {
    Lock lock;
    State state = State::Untried;
    std::atomic<uintptr_t> first{0}, limit{0};   // the reserved range (0, 0 before)
    size_t slabsUsed = 0;
    FreeBlock* freeList[kClasses] = {};
    size_t largeFree = 0;   // blocks on freeList[kLargeClass], at most kLargeBlocksKept
    char* idleSlabs[kIdleSlabsListed] = {};   // large slabs with no pages, to commit again
    size_t idleCount = 0;
    char* next[kClasses] = {};   // the unused tail of each class's newest slab
    char* end[kClasses] = {};
    uint8_t slabClass[kMaxSlabs] = {};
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

// Under the lock: a large block from a slab whose pages were given back, or nullptr.
void* recommitIdleSlab() noexcept {
    while (pool.idleCount > 0) {
        char* slab = pool.idleSlabs[--pool.idleCount];
        if (commitSlab(slab)) return slab;
    }
    return nullptr;
}

// Under the lock: a fresh slab for class c; false when the range is used up or unavailable.
bool newSlab(int c) noexcept {
    if (pool.state == State::Untried) {
        char* base = reserveRange();
        pool.state = base ? State::Ready : State::Unavailable;
        if (base) {
            pool.first.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
            pool.limit.store(reinterpret_cast<uintptr_t>(base) + kReserveBytes, std::memory_order_release);
        }
    }
    if (pool.state != State::Ready || pool.slabsUsed == kMaxSlabs) return false;
    char* slab = reinterpret_cast<char*>(pool.first.load(std::memory_order_relaxed)) + pool.slabsUsed * kSlabBytes;
    if (!commitSlab(slab)) return false;
    pool.slabClass[pool.slabsUsed++] = static_cast<uint8_t>(c);
    pool.next[c] = slab;
    // A slab holds whole blocks only; a class whose size does not divide it leaves a tail.
    pool.end[c] = slab + kSlabBytes / classBytes(c) * classBytes(c);
    return true;
}

}  // namespace

void* allocate(size_t n) noexcept {
    const int c = classOf(n);
    if (c < 0) return nullptr;
    Guard g(pool.lock);
    if (FreeBlock* b = pool.freeList[c]) {
        pool.freeList[c] = b->next;
        if (c == kLargeClass) --pool.largeFree;
        return b;
    }
    if (c == kLargeClass)
        if (void* p = recommitIdleSlab()) return p;
    if (pool.next[c] == pool.end[c] && !newSlab(c)) return nullptr;
    void* p = pool.next[c];
    pool.next[c] += classBytes(c);
    return p;
}

bool owns(const void* p) noexcept {
    const auto a = reinterpret_cast<uintptr_t>(p);
    return a >= pool.first.load(std::memory_order_acquire) && a < pool.limit.load(std::memory_order_acquire);
}

size_t blockSize(const void* p) noexcept {
    const size_t slab = (reinterpret_cast<uintptr_t>(p) - pool.first.load(std::memory_order_acquire)) / kSlabBytes;
    return classBytes(pool.slabClass[slab]);
}

void release(void* p) noexcept {
    const size_t slab = (reinterpret_cast<uintptr_t>(p) - pool.first.load(std::memory_order_acquire)) / kSlabBytes;
    Guard g(pool.lock);
    const int c = pool.slabClass[slab];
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
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pool.freeList[c];
    pool.freeList[c] = b;
}

}  // namespace rt::blockpool

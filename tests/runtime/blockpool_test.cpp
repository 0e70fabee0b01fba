// The block pool under the Windows operator new: every size class hands out aligned blocks of
// at least the asked size, a freed block is reused, foreign memory is never taken for a block,
// and two threads allocating and freeing at once corrupt nothing.
#include "runtime/blockpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace bp = rt::blockpool;

namespace {
// The main thread owns the pool, as in the program (whose operator new allocates there before
// main): reserved here, before any test, so that no filter or order of the tests hands the
// owner's lists to a thread of one of them.
const bool mainThreadOwnsThePool = [] {
    bp::release(bp::allocate(1));
    return bp::isOwner();
}();
}  // namespace

TEST(BlockPool, EverySizeAlignedDistinctAndWritable) {
    std::vector<void*> blocks;
    // Every size of the small classes, then a spread over the larger ones and their bounds.
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 1100; ++n) sizes.push_back(n);
    for (size_t n = 1101; n < bp::kLargestSmallBlock; n += 97) sizes.push_back(n);
    for (size_t n : {size_t{4095}, size_t{4096}, size_t{4097}, bp::kLargestSmallBlock, bp::kSmallestLargeBlock,
                     size_t{65335}, bp::kLargestBlock - 1, bp::kLargestBlock})
        sizes.push_back(n);
    for (size_t n : sizes) {
        void* p = bp::allocate(n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_TRUE(bp::owns(p));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % bp::kAlignment, 0u) << n;
        EXPECT_GE(bp::blockSize(p), n);
        std::memset(p, static_cast<int>(n & 0xFF), n);
        blocks.push_back(p);
    }
    for (size_t k = 0; k < blocks.size(); ++k) {
        const size_t n = sizes[k];
        const auto* b = static_cast<const unsigned char*>(blocks[k]);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(b[i], n & 0xFF) << "block of " << n << " overwritten";
    }
    for (void* p : blocks) bp::release(p);
}

TEST(BlockPool, FreedBlockIsReusedAndLargeOrForeignIsRefused) {
    void* a = bp::allocate(40);
    bp::release(a);
    EXPECT_EQ(bp::allocate(48), a);   // same class, front of its list
    bp::release(a);
    for (size_t n : {bp::kLargestSmallBlock + 1, size_t{32768}, size_t{49152}, bp::kSmallestLargeBlock - 1, bp::kLargestBlock + 1})
        EXPECT_EQ(bp::allocate(n), nullptr) << n;   // left to the caller's heap
    void* heap = std::malloc(32);
    int local = 0;
    EXPECT_FALSE(bp::owns(heap));
    EXPECT_FALSE(bp::owns(&local));
    EXPECT_FALSE(bp::owns(nullptr));
    std::free(heap);
}

TEST(BlockPool, ManySlabsAndTwoThreads) {
    auto churn = [](int seed, bool& ok) {
        std::vector<std::pair<unsigned char*, size_t>> live;
        for (int i = 0; i < 200000; ++i) {
            const size_t n = 1 + static_cast<size_t>((i * 7919 + seed) % 600);
            auto* p = static_cast<unsigned char*>(bp::allocate(n));
            if (!p) { ok = false; return; }
            std::memset(p, seed, n);
            live.emplace_back(p, n);
            if (i % 3 == 2) {
                auto [q, m] = live[live.size() / 2];
                for (size_t k = 0; k < m; ++k)
                    if (q[k] != static_cast<unsigned char>(seed)) { ok = false; return; }
                bp::release(q);
                live[live.size() / 2] = live.back();
                live.pop_back();
            }
        }
        for (auto [q, m] : live) bp::release(q);
    };
    bool ok1 = true, ok2 = true;
    std::thread t1(churn, 0x11, std::ref(ok1)), t2(churn, 0x22, std::ref(ok2));
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

// Large blocks freed beyond the kept bound give their pages back (they come back zeroed); their
// slabs serve the next large blocks again, committed and writable. Exactly the bound is kept.
TEST(BlockPool, LargeBlocksBeyondTheBoundAreGivenBackAndTheirSlabsReused) {
    const size_t many = bp::kLargeBlocksKept + 40;
    std::vector<unsigned char*> blocks;
    for (int round = 0; round < 3; ++round) {
        size_t givenBack = 0;
        for (size_t k = 0; k < many; ++k) {
            auto* p = static_cast<unsigned char*>(bp::allocate(bp::kLargestBlock));
            ASSERT_NE(p, nullptr) << "round " << round << " block " << k;
            ASSERT_EQ(bp::blockSize(p), bp::kLargestBlock);
            if (p[0] == 0 && p[bp::kLargestBlock - 1] == 0) ++givenBack;
            std::memset(p, round + 1, bp::kLargestBlock);
            blocks.push_back(p);
        }
        // The first round finds the list as earlier tests left it; later ones find it full.
        if (round > 0) {
            EXPECT_EQ(givenBack, many - bp::kLargeBlocksKept) << "round " << round;
        }
        for (void* p : blocks) bp::release(p);
        blocks.clear();
    }
}

// A peak of large blocks beyond what the idle list can name loses no slab: freed and taken
// again, the same number of blocks needs no slab beyond those the first peak made.
TEST(BlockPool, APeakBeyondTheIdleListLosesNoSlab) {
    const size_t many = bp::kLargeBlocksKept + bp::kIdleSlabsListed + 40;
    std::vector<unsigned char*> blocks;
    blocks.reserve(many);
    unsigned char* highest[2] = {nullptr, nullptr};
    for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < many; ++k) {
            auto* p = static_cast<unsigned char*>(bp::allocate(bp::kLargestBlock));
            ASSERT_NE(p, nullptr) << "round " << round << " block " << k;
            highest[round] = std::max(highest[round], p);
            blocks.push_back(p);
        }
        for (void* p : blocks) bp::release(p);
        blocks.clear();
    }
    EXPECT_LE(highest[1], highest[0]) << "the second peak needed slabs the first had made and lost";
}

// The thread that first allocated keeps lists of its own, used with no lock: it churns while
// another thread does, blocks cross between the two (made on one, freed on the other) both
// ways, and no block is handed out twice or overwritten.
TEST(BlockPool, OwnerAndAnotherThreadTradeBlocks) {
    constexpr int kRounds = 5000;
    constexpr size_t kSize = 72;
    std::vector<unsigned char*> fromOwner(kRounds, nullptr), fromOther(kRounds, nullptr);
    std::atomic<int> ownerMade{0}, otherMade{0};
    std::atomic<bool> otherOk{true};
    ASSERT_TRUE(mainThreadOwnsThePool && bp::isOwner()) << "the owner's path would go untried";
    auto fill = [](unsigned char* p, int tag) { std::memset(p, tag, kSize); };
    auto intact = [](const unsigned char* p, int tag) {
        return std::all_of(p, p + kSize, [tag](unsigned char b) { return b == static_cast<unsigned char>(tag); });
    };
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i) {
            auto* p = static_cast<unsigned char*>(bp::allocate(kSize));
            if (!p) { otherOk = false; break; }
            fill(p, 0xB0 | (i & 15));
            fromOther[i] = p;
            otherMade.store(i + 1, std::memory_order_release);
            // Frees what the owner made, once it is there: a block of the owner's set joins the shared one.
            while (ownerMade.load(std::memory_order_acquire) <= i) std::this_thread::yield();
            if (!fromOwner[i]) break;   // the owner stopped
            if (!intact(fromOwner[i], 0xA0 | (i & 15))) { otherOk = false; break; }
            bp::release(fromOwner[i]);
        }
    });
    bool ownerOk = true;
    for (int i = 0; i < kRounds; ++i) {
        auto* p = static_cast<unsigned char*>(bp::allocate(kSize));
        EXPECT_NE(p, nullptr);
        if (!p) {
            ownerMade.store(kRounds, std::memory_order_release);   // the other thread stops waiting
            ownerOk = false;
            break;
        }
        fill(p, 0xA0 | (i & 15));
        fromOwner[i] = p;
        ownerMade.store(i + 1, std::memory_order_release);
        while (otherMade.load(std::memory_order_acquire) <= i && otherOk) std::this_thread::yield();
        if (!otherOk) break;
        if (!intact(fromOther[i], 0xB0 | (i & 15))) ownerOk = false;
        bp::release(fromOther[i]);
    }
    other.join();
    EXPECT_TRUE(ownerOk);
    EXPECT_TRUE(otherOk);
}

// Blocks the owner frees past its own bound go to the shared list, where another thread takes
// them instead of carving fresh slabs: memory freed by one thread is reused by the other.
TEST(BlockPool, BlocksTheOwnerFreesServeAnotherThread) {
    constexpr size_t kSize = 4000;   // a class of its own in these tests
    constexpr size_t kBlocks = 3000;  // 12 MiB: well past the owner's bound
    ASSERT_TRUE(mainThreadOwnsThePool && bp::isOwner()) << "the owner's path would go untried";
    std::vector<void*> blocks;
    for (size_t k = 0; k < kBlocks; ++k) blocks.push_back(bp::allocate(kSize));
    std::set<void*> freed(blocks.begin(), blocks.end());
    for (void* p : blocks) bp::release(p);
    size_t reused = 0;
    std::thread other([&] {
        std::vector<void*> taken;
        for (size_t k = 0; k < kBlocks / 2; ++k) taken.push_back(bp::allocate(kSize));
        reused = static_cast<size_t>(std::count_if(taken.begin(), taken.end(), [&](void* p) { return freed.count(p) > 0; }));
        for (void* p : taken) bp::release(p);
    });
    other.join();
    EXPECT_EQ(reused, kBlocks / 2) << "the other thread carved new blocks while the owner kept freed ones";
}

// The owner frees past its bound: only the excess leaves, the owner keeps near its bound from
// then on, and freeing and taking again at the bound hands over at most a small share of it,
// however long it goes on: no list bounces between the owner and the shared set.
TEST(BlockPool, TheOwnerHandsOverOnlyWhatPassesItsBound) {
    constexpr size_t kSize = 3000;   // a class of its own in these tests
    ASSERT_TRUE(mainThreadOwnsThePool && bp::isOwner()) << "the owner's path would go untried";
    const size_t bound = bp::ownerFigures(kSize).bound;
    ASSERT_GT(bound, 64u);
    const auto nearTheBound = [bound](size_t kept) { return kept <= bound && kept >= bound - bound / 4; };

    std::vector<void*> live;
    for (size_t k = 0; k < 2 * bound; ++k) live.push_back(bp::allocate(kSize));
    const bp::OwnerFigures before = bp::ownerFigures(kSize);
    const size_t toFree = bound + bound / 2;
    for (size_t k = 1; k <= toFree; ++k) {
        bp::release(live.back());
        live.pop_back();
        const size_t kept = bp::ownerFigures(kSize).kept;
        if (k >= bound) {
            ASSERT_TRUE(nearTheBound(kept)) << "free " << k << ": " << kept << " kept of " << bound;
        }
    }
    const bp::OwnerFigures freed = bp::ownerFigures(kSize);
    EXPECT_EQ(freed.kept + (freed.handedOver - before.handedOver), before.kept + toFree) << "a freed block was lost";

    // Each round frees a few of the live blocks and takes as many again: the owner's list goes
    // past the bound and back, and stays well above empty.
    for (int round = 0; round < 2000; ++round) {
        const size_t n = 1 + static_cast<size_t>(round * 37) % (bound / 16);
        for (size_t k = 0; k < n; ++k) {
            bp::release(live.back());
            live.pop_back();
        }
        const size_t kept = bp::ownerFigures(kSize).kept;
        ASSERT_TRUE(kept <= bound && kept >= bound / 2) << "round " << round << ": " << kept << " kept of " << bound;
        for (size_t k = 0; k < n; ++k) live.push_back(bp::allocate(kSize));
    }
    const size_t handedInChurn = bp::ownerFigures(kSize).handedOver - freed.handedOver;
    EXPECT_LE(handedInChurn, bound / 4) << "blocks bounced between the owner and the shared set";
    for (void* p : live) bp::release(p);
}

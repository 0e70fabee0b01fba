// Page faults and the allocator's freed memory, on each system.
#include "memory_state.h"

#include <cstdlib>
#include <memory>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

namespace postingbench {

uint64_t pageFaults() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PageFaultCount;
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<uint64_t>(usage.ru_minflt);
#endif
}

void keepFreedMemory() {
#if !defined(_WIN32) && defined(__GLIBC__)
    // No trimming of the heap's top, and blocks of any size the sides make taken from the
    // heap rather than mapped and unmapped one by one.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
#endif
}

void warmHeap(size_t bytes) {
    // Many blocks rather than one, so that they come from, and go back to, the heap the sides
    // allocate from; each above the largest the run-time's own pool serves under Windows, so
    // that the pool's size classes are left as they were.
    constexpr size_t kBlock = 64 << 10;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (size_t done = 0; done < bytes; done += kBlock) {
        blocks.emplace_back(new char[kBlock]);
        // Written through a volatile pointer: the stores are kept though nothing reads them.
        volatile char* block = blocks.back().get();
        for (size_t at = 0; at < kBlock; at += 4096) block[at] = 1;
    }
}

}  // namespace postingbench

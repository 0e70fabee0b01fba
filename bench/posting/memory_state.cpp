// Page faults and the allocator's freed memory, on each system.
#include "memory_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

#include "runtime/blockpool.h"
#else
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

namespace postingbench {

#ifdef _WIN32
namespace {

// The unix process id under wine (0 elsewhere). The system's counters answer 0 there, but the
// process is a unix process with a /proc entry of its own. Files are opened by wine's server,
// so /proc/self would be the server's: the id is asked of the kernel directly (getpid, call
// 39 on x86-64), which only a wine process may do, hence the check for wine's own export.
unsigned long unixProcessId() {
#if defined(__x86_64__)
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return 0;
    long pid = 39;
    asm volatile("syscall" : "+a"(pid) : : "rcx", "r11", "memory");
    return pid > 0 ? static_cast<unsigned long>(pid) : 0;
#else
    return 0;
#endif
}

// Minor faults (the 10th field of /proc/PID/stat, as natively), false when not under wine.
bool unixMinorFaults(uint64_t& out) {
    static const unsigned long pid = unixProcessId();
    if (pid == 0) return false;
    const std::string path = "\\\\?\\unix\\proc\\" + std::to_string(pid) + "\\stat";
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    char text[1024];
    DWORD got = 0;
    const bool read = ReadFile(f, text, sizeof text - 1, &got, nullptr);
    CloseHandle(f);
    if (!read || got == 0) return false;
    text[got] = 0;
    // The command name (2nd field) may hold blanks: the fields are counted after its ')'.
    const char* at = std::strrchr(text, ')');
    for (int field = 2; at && field < 10; ++field) at = std::strchr(at + 1, ' ');
    if (!at) return false;
    out = std::strtoull(at + 1, nullptr, 10);
    return true;
}

}  // namespace
#endif

uint64_t pageFaults() {
#ifdef _WIN32
    if (uint64_t faults = 0; unixMinorFaults(faults)) return faults;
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

#ifdef _WIN32
namespace {

// The bytes of every size class of the run-time's pool touched by the warm-up: above what
// the largest side holds at once in any one class (the posting, some 14 MiB of 2 KiB blocks).
constexpr size_t kPoolBytesPerClass = size_t{16} << 20;
// One heap block kept in this many: the free space between two kept blocks (15 x 128 KiB)
// serves any block the heap takes apart from its large ones.
constexpr size_t kHeapBlocksPerKept = 16;

// Under Windows the program's small blocks come from the run-time's pool (blockpool.h),
// whose slabs each serve one size class and are kept for the process's life: a side that
// holds more blocks of a class than every side before it commits fresh slabs, a page fault
// per page, whatever the C heap holds. Each class is filled to kPoolBytesPerClass with
// touched blocks, then freed highest address first, so that the blocks are handed out again
// in address order, as a fresh slab hands them out.
void warmPool(std::vector<void*>& blocks) {
    namespace bp = rt::blockpool;
    blocks.reserve(kPoolBytesPerClass / bp::kAlignment);
    for (size_t n = 1; n <= bp::kLargestBlock;) {
        size_t size = 0;
        for (size_t held = 0; held < kPoolBytesPerClass; held += size) {
            void* p = ::operator new(n);
            if (!bp::owns(p)) {   // the pool has no more room: the heap's share is warmed apart
                ::operator delete(p);
                break;
            }
            size = bp::blockSize(p);
            volatile char* block = static_cast<char*>(p);
            for (size_t at = 0; at < size; at += 4096) block[at] = 1;
            blocks.push_back(p);
        }
        std::sort(blocks.begin(), blocks.end(), std::greater<>());
        for (void* p : blocks) ::operator delete(p);
        blocks.clear();
        if (size == 0) return;
        n = size + 1;   // the next class
        if (n > bp::kLargestSmallBlock && n < bp::kSmallestLargeBlock) n = bp::kSmallestLargeBlock;
    }
}

}  // namespace
#endif

void HeapWarmer::warm() {
    // Many blocks rather than one, so that they come from, and go back to, the heap the sides
    // allocate from; each above the largest the run-time's own pool serves under Windows,
    // which is warmed apart.
    constexpr size_t kBlock = 128 << 10;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(bytes_ / kBlock + 1);
    for (size_t done = 0; done < bytes_; done += kBlock) {
        blocks.emplace_back(new char[kBlock]);
        // Written through a volatile pointer: the stores are kept though nothing reads them.
        volatile char* block = blocks.back().get();
        for (size_t at = 0; at < kBlock; at += 4096) block[at] = 1;
    }
#ifdef _WIN32
    // Kept the first time only: later warm-ups fill the free space between them again.
    if (kept_.empty())
        for (size_t i = kHeapBlocksPerKept - 1; i < blocks.size(); i += kHeapBlocksPerKept) kept_.push_back(std::move(blocks[i]));
    blocks.clear();
    warmPool(poolBlocks_);
#endif
}

}  // namespace postingbench

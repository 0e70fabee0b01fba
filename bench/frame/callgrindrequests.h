// Requests to callgrind when the bench runs under it (run.sh --instructions): zero the counts,
// dump them under a name. Valgrind's client-request sequence for x86-64 (rotations of rdi that
// leave it as it was, then an exchange of rbx with itself) is a few instructions that do
// nothing elsewhere. Written out here because the instrument's own header passes its
// arguments as `unsigned long`, 32 bits on Windows.
#pragma once

#include <cstdint>

namespace bench::callgrind {

inline uint64_t request(uint64_t code, uint64_t argument = 0) {
    volatile uint64_t args[6] = {code, argument, 0, 0, 0, 0};
    uint64_t result = 0;
    __asm__ volatile("rolq $3, %%rdi ; rolq $13, %%rdi\n\t"
                     "rolq $61, %%rdi ; rolq $51, %%rdi\n\t"
                     "xchgq %%rbx, %%rbx"
                     : "=d"(result)
                     : "a"(&args[0]), "0"(result)
                     : "cc", "memory");
    return result;
}

// The tool's requests are numbered from its two letters.
inline constexpr uint64_t kToolBase = (uint64_t{'C'} << 24) | (uint64_t{'T'} << 16);
inline void zeroCounts() { request(kToolBase + 1); }
inline void dumpCounts(const char* name) { request(kToolBase + 3, reinterpret_cast<uintptr_t>(name)); }

}  // namespace bench::callgrind

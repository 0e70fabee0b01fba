// memcmp, memcpy, memmove and memset for the Windows programs. The system C library's versions
// compare and copy a byte (or a string instruction) at a time for short lengths under some
// Windows layers, and short lengths are what the run-time uses most: keys, names, record
// fields. These take a machine word or a 16-byte vector at a time and handle any length and
// any alignment; memmove copies overlapping ranges as the standard requires. Long forward
// copies and fills go to the processor's string instructions, which move whole cache lines
// at a time on every processor of the last decade: a 64 KiB table block copied or cleared
// 16 bytes at a time takes several times as long.
//
// Built without the compiler's own view of these functions (see runtime/CMakeLists.txt), so a
// loop here is never turned back into a call to itself.
#ifdef _WIN32
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

inline uint64_t load64(const unsigned char* p) {
    uint64_t v;
    __builtin_memcpy(&v, p, 8);
    return v;
}
inline uint32_t load32(const unsigned char* p) {
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
inline void store64(unsigned char* p, uint64_t v) { __builtin_memcpy(p, &v, 8); }
inline void store32(unsigned char* p, uint32_t v) { __builtin_memcpy(p, &v, 4); }
// From this length on, a forward copy or a fill is left to the string instructions.
constexpr size_t kStringInstructionBytes = 2048;

inline void copyForwardLong(unsigned char* d, const unsigned char* s, size_t n) {
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
}
inline void fillLong(unsigned char* d, unsigned char byte, size_t n) {
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(byte) : "memory");
}

inline __m128i load128(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store128(unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Up to 32 bytes: every load before any store, so overlapping ranges come out right.
inline void copySmall(unsigned char* d, const unsigned char* s, size_t n) {
    if (n >= 16) {
        const __m128i a = load128(s), b = load128(s + n - 16);
        store128(d, a);
        store128(d + n - 16, b);
    } else if (n >= 8) {
        const uint64_t a = load64(s), b = load64(s + n - 8);
        store64(d, a);
        store64(d + n - 8, b);
    } else if (n >= 4) {
        const uint32_t a = load32(s), b = load32(s + n - 4);
        store32(d, a);
        store32(d + n - 4, b);
    } else if (n > 0) {
        const unsigned char a = s[0], b = s[n / 2], c = s[n - 1];
        d[0] = a;
        d[n / 2] = b;
        d[n - 1] = c;
    }
}

// The first differing byte of two equal 8-byte words decides: compare them as big-endian numbers.
inline int wordOrder(uint64_t x, uint64_t y) {
    x = __builtin_bswap64(x);
    y = __builtin_bswap64(y);
    return x < y ? -1 : 1;
}

}  // namespace

extern "C" {

int memcmp(const void* a, const void* b, size_t n) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    while (n >= 16) {
        const int diff = _mm_movemask_epi8(_mm_cmpeq_epi8(load128(p), load128(q))) ^ 0xFFFF;
        if (diff) {
            const int i = __builtin_ctz(static_cast<unsigned>(diff));
            return p[i] < q[i] ? -1 : 1;
        }
        p += 16;
        q += 16;
        n -= 16;
    }
    if (n >= 8) {
        uint64_t x = load64(p), y = load64(q);
        if (x != y) return wordOrder(x, y);
        x = load64(p + n - 8);
        y = load64(q + n - 8);
        return x == y ? 0 : wordOrder(x, y);
    }
    for (; n > 0; --n, ++p, ++q)
        if (*p != *q) return *p < *q ? -1 : 1;
    return 0;
}

void* memmove(void* dst, const void* src, size_t n) {
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    if (n <= 32) {
        copySmall(d, s, n);
        return dst;
    }
    if (static_cast<size_t>(d - s) >= n) {
        // The string instruction is slow on overlapping ranges (a shift down): only apart.
        if (n >= kStringInstructionBytes && static_cast<size_t>(s - d) >= n) {
            copyForwardLong(d, s, n);
            return dst;
        }
        // Forward: the destination does not start inside the source. The last 16 bytes are
        // read first, as the loop may overwrite them when the ranges overlap.
        const __m128i tail = load128(s + n - 16);
        unsigned char* end = d + n - 16;
        for (; d < end; d += 16, s += 16) store128(d, load128(s));
        store128(end, tail);
    } else {
        // Backward: the destination starts inside the source.
        const __m128i head = load128(s);
        for (size_t i = n; i > 16; i -= 16) store128(d + i - 16, load128(s + i - 16));
        store128(d, head);
    }
    return dst;
}

void* memcpy(void* dst, const void* src, size_t n) { return memmove(dst, src, n); }

void* memset(void* dst, int c, size_t n) {
    auto* d = static_cast<unsigned char*>(dst);
    const auto byte = static_cast<unsigned char>(c);
    if (n >= kStringInstructionBytes) {
        fillLong(d, byte, n);
    } else if (n >= 16) {
        const __m128i v = _mm_set1_epi8(static_cast<char>(byte));
        unsigned char* end = d + n - 16;
        for (unsigned char* p = d; p < end; p += 16) store128(p, v);
        store128(end, v);
    } else if (n >= 8) {
        const uint64_t v = 0x0101010101010101ull * byte;
        store64(d, v);
        store64(d + n - 8, v);
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = byte;
    }
    return dst;
}

}  // extern "C"
#endif

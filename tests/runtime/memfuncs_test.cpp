// The memory functions the programs link (our own on Windows): every length up to past the
// vector width, every alignment, overlapping moves both ways, and compares decided by bytes
// above 0x7F, against byte-at-a-time references.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Called through pointers the compiler cannot see through, so the library's functions run.
using CmpFn = int (*)(const void*, const void*, size_t);
using MoveFn = void* (*)(void*, const void*, size_t);
using SetFn = void* (*)(void*, int, size_t);
CmpFn volatile cmpFn = &std::memcmp;
MoveFn volatile moveFn = &std::memmove;
MoveFn volatile copyFn = &std::memcpy;
SetFn volatile setFn = &std::memset;

int sign(int v) { return (v > 0) - (v < 0); }

std::vector<unsigned char> pattern(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 37 + 11);
    return v;
}

}  // namespace

TEST(MemFuncs, CompareEveryLengthPositionAndHighByte) {
    for (size_t n = 0; n <= 70; ++n)
        for (size_t off = 0; off < 4; ++off) {
            std::vector<unsigned char> a = pattern(n + 8), b = a;
            ASSERT_EQ(cmpFn(a.data() + off, b.data() + off, n), 0) << n;
            for (size_t at = 0; at < n; ++at) {
                b = a;
                b[off + at] = static_cast<unsigned char>(a[off + at] ^ 0x80);   // crosses 0x7F
                const int want = a[off + at] < b[off + at] ? -1 : 1;
                ASSERT_EQ(sign(cmpFn(a.data() + off, b.data() + off, n)), want) << n << " at " << at;
                ASSERT_EQ(sign(cmpFn(b.data() + off, a.data() + off, n)), -want) << n << " at " << at;
            }
        }
}

TEST(MemFuncs, CopyMoveAndSetEveryLengthAndOverlap) {
    for (size_t n = 0; n <= 100; ++n) {
        for (size_t off = 0; off < 4; ++off) {
            std::vector<unsigned char> src = pattern(n + 8), dst(n + 8, 0xEE);
            copyFn(dst.data() + off, src.data(), n);
            for (size_t i = 0; i < n + 8; ++i)
                ASSERT_EQ(dst[i], (i >= off && i < off + n) ? src[i - off] : 0xEE) << n << "+" << off;
            setFn(dst.data() + off, 0xA5, n);
            for (size_t i = 0; i < n + 8; ++i) ASSERT_EQ(dst[i], (i >= off && i < off + n) ? 0xA5 : 0xEE);
        }
        for (int shift : {-33, -17, -9, -1, 1, 3, 8, 16, 31}) {
            std::vector<unsigned char> buf = pattern(n + 80), want = buf;
            const size_t from = 40, to = static_cast<size_t>(40 + shift);
            for (size_t i = 0; i < n; ++i) want[to + i] = buf[from + i];
            moveFn(buf.data() + to, buf.data() + from, n);
            ASSERT_EQ(buf, want) << n << " shifted " << shift;
        }
    }
}

// Long lengths, around the one where copies and fills change method: exact bytes, nothing
// written past either end, overlapping moves both ways (near and far) and odd alignments.
TEST(MemFuncs, LongCopyMoveAndSetAroundTheMethodChange) {
    for (size_t n : {size_t{2047}, size_t{2048}, size_t{2049}, size_t{4101}, size_t{65536 + 3}}) {
        for (size_t off : {size_t{0}, size_t{1}, size_t{7}}) {
            std::vector<unsigned char> src = pattern(n + 16), dst(n + 16, 0xEE);
            copyFn(dst.data() + off, src.data() + 3, n);
            for (size_t i = 0; i < n + 16; ++i)
                ASSERT_EQ(dst[i], (i >= off && i < off + n) ? src[i - off + 3] : 0xEE) << n << "+" << off << " at " << i;
            setFn(dst.data() + off, 0x5A, n);
            for (size_t i = 0; i < n + 16; ++i)
                ASSERT_EQ(dst[i], (i >= off && i < off + n) ? 0x5A : 0xEE) << n << "+" << off << " at " << i;
        }
        // Shifts down by just under, exactly and just over the length: overlapping and apart.
        const long len = static_cast<long>(n);
        for (long shift : {-4096L, -33L, -1L, 1L, 33L, 4096L, -(len - 1), -len, -(len + 1), len - 1, len, len + 1}) {
            const size_t from = n + 4100, to = static_cast<size_t>(static_cast<long>(from) + shift);
            std::vector<unsigned char> buf = pattern(3 * n + 8300), want = buf;
            for (size_t i = 0; i < n; ++i) want[to + i] = buf[from + i];
            moveFn(buf.data() + to, buf.data() + from, n);
            ASSERT_EQ(buf, want) << n << " shifted " << shift;
        }
    }
}

// Growable arrays in global memory: growth steps, the resize rule, positions out of range, the
// walk, and the 16-bit limit refused rather than wrapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "source/winapi/globalarray.h"

namespace globalarray_test {

using namespace win;

// Frees the block at the end of the scope, also when a failed ASSERT leaves the test early; a null
// handle is skipped.
struct Array {
    HGLOBAL h;
    explicit Array(HGLOBAL block) : h(block) {}
    ~Array() {
        if (h) GlobalFree(h);
    }
};

TEST(GlobalArray, GrowthStepsFollowTheElementSize) {
    struct Case {
        size_t size, count;
        uint16_t step, dataBytes, elemSize;
    } cases[] = {
        {12, 8, 10, 120, 12},   // 128 / 12, and 12 × 10 is more than 12 × 8
        {200, 1, 2, 400, 200},  // above 128 bytes: the smallest step, 2
        {0, 0, 64, 128, 2},     // a size of 0 counts as 2
        {64, 1, 8, 512, 64},    // 512 / 64
        {4, 100, 32, 400, 4},   // the count asks more than one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Array a(globalArrayNew(c.size, c.count));
        ASSERT_NE(a.h, nullptr);
        GlobalArrayHeader h = globalArrayHeader(a.h);
        EXPECT_EQ(h.step, c.step);
        // The larger of size × step and size × count: 4 × 100 = 400 beats 4 × 32 = 128, while 64 ×
        // 8 = 512 beats 64 × 1.
        EXPECT_EQ(h.dataBytes, c.dataBytes);
        EXPECT_EQ(h.count, c.count);
        EXPECT_EQ(h.elemSize, c.elemSize);
        // GlobalSize may report more than was asked for, so this is a lower bound.
        EXPECT_GE(GlobalSize(a.h), sizeof(GlobalArrayHeader) + c.dataBytes);
    }
}

TEST(GlobalArray, AddResizesByTheStepRuleAndKeepsTheElements) {
    Array a(globalArrayNew(12, 8));
    // Eleven letters and the closing null fill the element exactly, so all 12 bytes can be
    // compared.
    char twelve[12] = "abcdefghijk";
    // Add answers the new element's position, counted from 1: eight elements exist, so this is the
    // ninth.
    EXPECT_EQ(globalArrayAdd(a.h, twelve), 9u);
    EXPECT_EQ(globalArrayHeader(a.h).dataBytes, 216);   // 12 × (9 + 9 mod 10)
    char out[12] = {};
    globalArrayGet(a.h, 9, out);
    EXPECT_EQ(std::memcmp(out, twelve, 12), 0);
    // The buffer starts with a 1 so that a get which wrote nothing would fail the comparison.
    char zeros[12] = {}, first[12] = {1};
    globalArrayGet(a.h, 1, first);
    EXPECT_EQ(std::memcmp(first, zeros, 12), 0);   // the new block starts zero-filled

    Array b(globalArrayNew(200, 1));
    uint8_t big[200] = {7};
    EXPECT_EQ(globalArrayAdd(b.h, big), 2u);
    EXPECT_EQ(globalArrayHeader(b.h).dataBytes, 400);   // 200 × (2 + 0): unchanged
    EXPECT_EQ(globalArrayHeader(b.h).count, 2);
}

TEST(GlobalArray, PositionsOutsideTheCountAreLeftAlone) {
    Array a(globalArrayNew(4, 2));
    uint32_t v = 0xA1B2C3D4, out = 0x11111111;
    // With two elements, 0 and 3 lie just outside the valid positions 1 to 2; the marker in out
    // shows that get wrote nothing.
    for (size_t pos : {size_t{0}, size_t{3}}) {
        globalArrayPut(a.h, pos, &v);
        globalArrayGet(a.h, pos, &out);
        EXPECT_EQ(out, 0x11111111u);
    }
    globalArrayPut(a.h, 2, &v);
    globalArrayGet(a.h, 2, &out);
    EXPECT_EQ(out, v);
}

TEST(GlobalArray, EvalStopsAtTheFirstNonZeroAnswer) {
    Array a(globalArrayNew(2, 0));
    for (uint16_t v : {5, 6, 7, 8}) globalArrayAdd(a.h, &v);
    int calls = 0;
    // Builds callbacks that answer 1 for the wanted value and 0 otherwise, all adding to the same
    // call counter.
    auto is = [&](uint16_t wanted) {
        return [&calls, wanted](void* p) {
            ++calls;
            return *static_cast<uint16_t*>(p) == wanted ? 1 : 0;
        };
    };
    // A start and a count of 0 walk the whole array; the answer is the position where the callback
    // stopped it, 3 for the value 7.
    EXPECT_EQ(globalArrayEval(a.h, is(7), 0, 0), 3u);
    EXPECT_EQ(globalArrayEval(a.h, is(9), 0, 0), 0u);
    calls = 0;
    EXPECT_EQ(globalArrayEval(a.h, is(9), 2, 1), 0u);
    // Starting at 2 with a count of 1 visits the 6 alone.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(globalArrayEval(a.h, is(8), 2, 2), 0u);   // positions 2 and 3 only
    EXPECT_EQ(globalArrayEval(a.h, is(8), 3, 5), 4u);   // fewer than 5 remain: to the end
    EXPECT_EQ(globalArrayEval(nullptr, is(5), 0, 0), 0u);
    EXPECT_EQ(globalArrayEval(a.h, nullptr, 0, 0), 0u);
}

TEST(GlobalArray, DataPastSixteenBitsIsRefusedNotWrapped) {
    EXPECT_EQ(globalArrayNew(1000, 66), nullptr);   // 66,000 bytes
    Array a(globalArrayNew(1000, 63));               // 63,000 bytes, step 2
    ASSERT_NE(a.h, nullptr);
    uint8_t element[1000] = {9};
    EXPECT_EQ(globalArrayAdd(a.h, element), 64u);    // 1000 × (64 + 0) = 64,000 bytes fit
    // 66,000 wrapped to 16 bits would be 464, far too small for the elements held, so add answers
    // 0 instead of a position.
    EXPECT_EQ(globalArrayAdd(a.h, element), 0u);     // 1000 × (65 + 1) = 66,000 would wrap
    // A refused add must leave the array as it was: the count, the size and the last element are
    // all read back.
    GlobalArrayHeader h = globalArrayHeader(a.h);
    EXPECT_EQ(h.count, 64);
    EXPECT_EQ(h.dataBytes, 64000);
    uint8_t out[1000] = {};
    globalArrayGet(a.h, 64, out);
    EXPECT_EQ(out[0], 9);
}

}  // namespace globalarray_test

// Leaf packing kept up to date entry by entry agrees with packing counted from scratch, and
// with what the page encoder accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "runtime/tables/cdx_key.h"
#include "runtime/tables/cdx_node.h"

using namespace rt::tables;

namespace {

std::string randomKey(std::mt19937& rng, int len, bool character) {
    std::string k;
    const int n = std::uniform_int_distribution<int>(0, len)(rng);
    for (int i = 0; i < n; ++i) k += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 2)(rng));
    if (character) return cdxkey::character(k, len);
    k.resize(static_cast<size_t>(len), '\0');
    return k;
}

}  // namespace

TEST(CdxLeafPacking, KeptByInsertsMatchesCountedAndEncoder) {
    struct Case { int keyLen; bool character; uint32_t maxRecno; };
    const Case cases[] = {{10, true, 300}, {18, true, 70000}, {8, false, 0xFFFFFFFFu}, {4, false, 200}};
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        const CdxKeyFormat fmt{c.keyLen, c.character};
        for (int round = 0; round < 40; ++round) {
            CdxNode leaf(c.keyLen);
            leaf.packing = leafPacking(leaf, fmt);
            for (;;) {
                const std::string key = randomKey(rng, c.keyLen, c.character);
                const uint32_t recno = std::uniform_int_distribution<uint32_t>(1, c.maxRecno)(rng);
                size_t at = 0;
                while (at < leaf.size() && (leaf.key(at) < key || (leaf.key(at) == key && leaf.recno(at) < recno))) ++at;
                insertLeafEntry(leaf, at, key, recno, fmt);
                const CdxPacking counted = leafPacking(leaf, fmt);
                ASSERT_TRUE(leaf.packing.known);
                ASSERT_EQ(leaf.packing.freeBytes, counted.freeBytes);
                ASSERT_EQ(leaf.packing.entryBytes, counted.entryBytes);
                unsigned char page[kCdxPage];
                ASSERT_EQ(encodeNode(leaf, fmt, page), counted.freeBytes >= 0);
                ASSERT_EQ(nodeFits(leaf, fmt), counted.freeBytes >= 0);
                if (counted.freeBytes < 0) break;
            }
        }
    }
}

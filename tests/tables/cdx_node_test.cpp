// Leaf packing kept up to date entry by entry agrees with packing counted from scratch, and
// with what the page encoder accepts; inserts that reuse the last insert's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "runtime/tables/cdx.h"
#include "runtime/tables/cdx_key.h"
#include "runtime/tables/cdx_node.h"
#include "tests/support/scratch_dir.h"
#include "tests/tables/cdx_defs.h"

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

// An insert next to the last one reuses the last insert's path through the tree: changes made
// in between by this open (deletes, page splits on the way) or by another open of the file
// must send it down from the root again.
TEST(CdxTreePath, NeighbouringInsertsStayInOrderWhateverChangedBetween) {
    auto dir = testsupport::scratchDir();
    const std::string path = (dir / "paths.cdx").string();
    auto one = CdxBag::create(path, false);
    CdxTag& first = one->addTag(cdxtest::charTag("K", 12));
    auto two = CdxBag::open(path, false, false);
    CdxTag& second = *two->find("K");
    std::set<std::pair<std::string, uint32_t>> model;
    uint32_t recno = 0;
    auto add = [&](CdxTag& tag, int base, int suffix) {
        char text[16];
        std::snprintf(text, sizeof text, "%05d%03d", base, suffix);
        const std::string key = cdxkey::character(text, 12);
        ASSERT_TRUE(tag.insert(key, ++recno));
        model.insert({key, recno});
    };
    for (int base = 0; base < 3000; ++base) add(first, base, 0);
    std::mt19937 rng(5);
    for (int run = 0; run < 60; ++run) {
        // A run of keys just after one already there, falling in the same leaf and splitting
        // it and the pages above it, through one of the two opens; the other open adds and
        // removes entries of its own between runs.
        CdxTag& tag = run % 3 == 2 ? second : first;
        CdxTag& other = run % 3 == 2 ? first : second;
        const int base = std::uniform_int_distribution<int>(0, 2999)(rng);
        const bool downwards = run % 2 == 0;
        for (int i = 1; i < 400; ++i) add(tag, base, downwards ? 1000 - i : i);
        if (run % 5 == 4) {
            auto victim = std::next(model.begin(), std::uniform_int_distribution<size_t>(0, model.size() - 1)(rng));
            ASSERT_TRUE(other.erase(victim->first, victim->second));
            model.erase(victim);
            add(other, std::uniform_int_distribution<int>(0, 2999)(rng), 999);
        }
    }
    const std::vector<std::pair<std::string, uint32_t>> want(model.begin(), model.end());
    for (CdxTag* tag : {&first, &second}) {
        std::vector<std::pair<std::string, uint32_t>> got;
        CdxCursor c(*tag);
        for (bool ok = c.first(); ok; ok = c.next()) got.emplace_back(c.key(), c.recno());
        EXPECT_EQ(got, want);
    }
}

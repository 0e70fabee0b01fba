// Tags against a sorted multimap: inserts, deletes, page splits and merges, navigation.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "runtime/tables/cdx.h"
#include "tests/support/scratch_dir.h"
#include "tests/tables/cdx_defs.h"

using namespace rt::tables;
using cdxtest::charTag;

namespace {

using Model = std::multimap<std::string, uint32_t>;

std::vector<std::pair<std::string, uint32_t>> walk(CdxTag& tag) {
    std::vector<std::pair<std::string, uint32_t>> out;
    CdxCursor c(tag);
    for (bool ok = c.first(); ok; ok = c.next()) out.emplace_back(c.key(), c.recno());
    return out;
}

std::vector<std::pair<std::string, uint32_t>> sorted(const Model& m) {
    std::set<std::pair<std::string, uint32_t>> s(m.begin(), m.end());
    return {s.begin(), s.end()};
}

std::string randomKey(std::mt19937& rng, int len) {
    std::string k;
    const int n = std::uniform_int_distribution<int>(0, len)(rng);
    for (int i = 0; i < n; ++i) k += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 5)(rng));
    return cdxkey::character(k, len);
}


}  // namespace

TEST(CdxTree, RandomInsertsAndDeletesMatchModel) {
    auto dir = testsupport::scratchDir();
    auto bag = CdxBag::create((dir / "t.cdx").string());
    CdxTag& tag = bag->addTag(charTag("NOMBRE", 12));
    std::mt19937 rng(7);
    Model model;
    for (uint32_t r = 1; r <= 6000; ++r) {
        std::string k = randomKey(rng, 12);
        ASSERT_TRUE(tag.insert(k, r));
        model.emplace(k, r);
    }
    EXPECT_EQ(walk(tag), sorted(model));
    EXPECT_EQ(tag.count(), model.size());
    // Delete about two thirds, in random order: pages empty out and merge.
    std::vector<std::pair<std::string, uint32_t>> all(model.begin(), model.end());
    std::shuffle(all.begin(), all.end(), rng);
    for (size_t i = 0; i < all.size() * 2 / 3; ++i) {
        ASSERT_TRUE(tag.erase(all[i].first, all[i].second));
        auto range = model.equal_range(all[i].first);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == all[i].second) { model.erase(it); break; }
    }
    EXPECT_FALSE(tag.erase(all[0].first, all[0].second));
    EXPECT_EQ(walk(tag), sorted(model));
    // Backwards as well.
    std::vector<std::pair<std::string, uint32_t>> back;
    CdxCursor c(tag);
    for (bool ok = c.last(); ok; ok = c.prev()) back.emplace_back(c.key(), c.recno());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, sorted(model));
    // Reopen from disk.
    const std::string path = bag->path();
    bag.reset();
    auto again = CdxBag::open(path, true, false);
    ASSERT_EQ(again->tags().size(), 1u);
    EXPECT_EQ(walk(*again->find("nombre")), sorted(model));
}

// Keys that repeat out of order (a posting's rows by concept, one row per employee) go where
// the same key went last; erases between them free pages, which another tag of the bag takes
// again while the places kept for the first tag's keys are forgotten.
TEST(CdxTree, KeysRepeatingOutOfOrderKeepTheOrderThroughFreedPages) {
    auto dir = testsupport::scratchDir();
    auto bag = CdxBag::create((dir / "g.cdx").string());
    CdxTag& byConcept = bag->addTag(charTag("CONCEPTO", 11));
    CdxTag& byRow = bag->addTag(charTag("FILA", 11));
    Model concepts, rows;
    std::mt19937 rng(11);
    uint32_t rec = 0;
    auto post = [&](int employees, bool everyTag) {
        for (int e = 0; e < employees; ++e)
            for (int c = 0; c < 62; c += 1 + e % 3) {
                const std::string k = cdxkey::character("C" + std::to_string(100 + c) + "20260101", 11);
                ++rec;
                if (everyTag) {
                    // Keys shaped as the other tag's, around them: a page of one taken by the
                    // other would pass for a leaf where a concept's key goes.
                    std::string r = "C" + std::to_string(100 + c);
                    while (r.size() < 11) r += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
                    ASSERT_TRUE(byRow.insert(r, rec));
                    rows.emplace(r, rec);
                }
                ASSERT_TRUE(byConcept.insert(k, rec));
                concepts.emplace(k, rec);
            }
    };
    post(300, false);
    EXPECT_EQ(walk(byConcept), sorted(concepts));
    // Two rows of three erased: leaves join their neighbours and the pages they leave go back
    // to the file, some of them the place kept for a key; the other tag's splits take them.
    for (auto it = concepts.begin(); it != concepts.end();) {
        if (it->second % 3 == 0) {
            ++it;
            continue;
        }
        ASSERT_TRUE(byConcept.erase(it->first, it->second));
        it = concepts.erase(it);
    }
    post(300, true);
    EXPECT_EQ(walk(byConcept), sorted(concepts));
    EXPECT_EQ(walk(byRow), sorted(rows));
    const std::string path = bag->path();
    bag.reset();
    auto again = CdxBag::open(path, true, false);
    EXPECT_EQ(walk(*again->find("concepto")), sorted(concepts));
    EXPECT_EQ(walk(*again->find("fila")), sorted(rows));
}

TEST(CdxTree, DeletingEverythingLeavesAnEmptyTag) {
    auto dir = testsupport::scratchDir();
    auto bag = CdxBag::create((dir / "t.cdx").string());
    CdxTag& tag = bag->addTag(charTag("K", 20));
    for (uint32_t r = 1; r <= 3000; ++r) tag.insert(cdxkey::character(std::to_string(r * 7919 % 3001), 20), r);
    for (uint32_t r = 1; r <= 3000; ++r) ASSERT_TRUE(tag.erase(cdxkey::character(std::to_string(r * 7919 % 3001), 20), r));
    EXPECT_EQ(tag.count(), 0u);
    CdxCursor c(tag);
    EXPECT_FALSE(c.first());
    EXPECT_TRUE(c.eof());
    // Freed pages are used again.
    const auto size = std::filesystem::file_size(bag->path());
    for (uint32_t r = 1; r <= 3000; ++r) tag.insert(cdxkey::character(std::to_string(r * 7919 % 3001), 20), r);
    EXPECT_EQ(std::filesystem::file_size(bag->path()), size);
    EXPECT_EQ(tag.count(), 3000u);
}

TEST(CdxTree, NumericKeysAndLargeRecordNumbers) {
    auto dir = testsupport::scratchDir();
    auto bag = CdxBag::create((dir / "n.cdx").string());
    CdxTag& tag = bag->addTag(cdxtest::numberTag("IMPORTE", "IMPORTE"));
    std::mt19937 rng(3);
    Model model;
    for (int i = 0; i < 4000; ++i) {
        const double v = std::uniform_int_distribution<int>(-500, 500)(rng) / 4.0;
        const uint32_t rec = static_cast<uint32_t>(i) * 4099 + 16000000;
        tag.insert(cdxkey::number(v), rec);
        model.emplace(cdxkey::number(v), rec);
    }
    EXPECT_EQ(walk(tag), sorted(model));
}

TEST(CdxTree, UniqueKeepsFirstAndCandidateRefuses) {
    auto dir = testsupport::scratchDir();
    auto bag = CdxBag::create((dir / "u.cdx").string());
    CdxTagDef u = charTag("U", 4);
    u.unique = true;
    CdxTag& uniq = bag->addTag(u);
    EXPECT_TRUE(uniq.insert("AAAA", 1));
    EXPECT_FALSE(uniq.insert("AAAA", 2));
    EXPECT_TRUE(uniq.insert("BBBB", 3));
    EXPECT_EQ(uniq.count(), 2u);
    CdxTagDef c = charTag("C", 4);
    c.candidate = true;
    CdxTag& cand = bag->addTag(c);
    EXPECT_TRUE(cand.insert("AAAA", 1));
    EXPECT_THROW(cand.insert("AAAA", 2), CdxError);
    EXPECT_FALSE(cand.insert("AAAA", 1));
    EXPECT_EQ(cand.count(), 1u);
}

TEST(CdxBagTags, TagsKeepCreationOrderAndExpressions) {
    auto dir = testsupport::scratchDir();
    auto bag = CdxBag::create((dir / "b.cdx").string());
    const char* names[] = {"ZETA", "ALFA", "MEDIO"};
    for (const char* n : names) {
        CdxTagDef s = charTag(n, 10);
        s.keyExpr = std::string("UPPER(") + n + ")";
        if (n[0] == 'A') s.forExpr = "!DELETED()";
        if (n[0] == 'M') s.descending = true;
        bag->addTag(s);
    }
    const std::string path = bag->path();
    bag.reset();
    auto b = CdxBag::open(path, false, false);
    auto tags = b->tags();
    ASSERT_EQ(tags.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tags[i]->name(), names[i]);
    EXPECT_EQ(tags[1]->def().forExpr, "!DELETED()");
    EXPECT_EQ(tags[0]->def().keyExpr, "UPPER(ZETA)");
    EXPECT_TRUE(tags[2]->def().descending);
    EXPECT_TRUE(b->removeTag("alfa"));
    EXPECT_EQ(b->tags().size(), 2u);
    EXPECT_EQ(b->find("ALFA"), nullptr);
    ASSERT_NE(b->find("medio"), nullptr);
}

// Pages held in memory until the end of a batch, even when the cache starts over many times
// in between, reach the file exactly as pages written one change at a time.
TEST(CdxTree, BatchedChangesWriteTheSameFile) {
    auto dir = testsupport::scratchDir();
    std::mt19937 rng(5);
    std::vector<std::pair<std::string, uint32_t>> added;
    {
        auto bag = CdxBag::create((dir / "plain.cdx").string());
        CdxTag& a = bag->addTag(charTag("A", 18));
        CdxTag& b = bag->addTag(charTag("B", 6));
        for (uint32_t r = 1; r <= 3000; ++r) {
            std::string k = randomKey(rng, 18);
            ASSERT_TRUE(a.insert(k, r));
            ASSERT_TRUE(b.insert(k.substr(0, 6), r));
            added.emplace_back(k, r);
        }
    }
    std::filesystem::copy_file(dir / "plain.cdx", dir / "batch.cdx");
    // The same changes to both copies: pages the batch reads come from the file, so its
    // small cache starts over again and again with changed pages in it.
    std::vector<std::pair<bool, std::pair<std::string, uint32_t>>> changes;
    for (uint32_t r = 3001; r <= 6000; ++r) {
        changes.push_back({true, {randomKey(rng, 18), r * 613}});
        if (r % 2 == 0) {
            auto& e = added[std::uniform_int_distribution<size_t>(0, added.size() - 1)(rng)];
            if (e.second) changes.push_back({false, e});
            e.second = 0;
        }
    }
    auto apply = [&](const char* name, bool batched) {
        auto bag = CdxBag::open((dir / name).string(), false, true);
        if (batched) {
            bag->store().setCacheLimit(6);
            bag->beginBatch();
        }
        CdxTag& a = *bag->find("A");
        CdxTag& b = *bag->find("B");
        for (const auto& [insert, e] : changes) {
            if (insert) {
                EXPECT_TRUE(a.insert(e.first, e.second));
                EXPECT_TRUE(b.insert(e.first.substr(0, 6), e.second));
            } else {
                EXPECT_TRUE(a.erase(e.first, e.second));
                EXPECT_TRUE(b.erase(e.first.substr(0, 6), e.second));
            }
        }
        if (batched) bag->endBatch();
        auto entries = walk(a);
        const std::string path = bag->path();
        bag.reset();
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_pair(entries, bytes);
    };
    auto [oneByOne, plain] = apply("plain.cdx", false);
    auto [inBatch, batched] = apply("batch.cdx", true);
    EXPECT_EQ(inBatch, oneByOne);
    ASSERT_EQ(batched.size(), plain.size());
    // Only the change counter (header bytes 8..11) differs: one batch against a change each.
    batched.replace(8, 4, plain, 8, 4);
    EXPECT_TRUE(batched == plain);
}

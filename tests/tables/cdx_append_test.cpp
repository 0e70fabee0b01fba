// Inserts next to the last one (rows appended in key order, keys repeated, runs inside one
// leaf) go into the cached leaf in place: the tag must come out as a full insert would have
// left it, in order, every page's parent entry its greatest entry, and the same after the
// file is written and read again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "runtime/tables/cdx.h"
#include "runtime/tables/cdx_key.h"
#include "tests/support/scratch_dir.h"
#include "tests/tables/cdx_defs.h"

using namespace rt::tables;

namespace nearlast {

using NearEntries = std::vector<std::pair<std::string, uint32_t>>;

std::string nearKey(int n, int len = 10) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", n);
    return cdxkey::character(text, len);
}

// The greatest entry under `page`, checking on the way that each interior entry is its
// child's greatest entry and that leaves hold their entries in order.
std::pair<std::string, uint32_t> checkSubtree(CdxStore& s, uint32_t page, const CdxKeyFormat& f, int depth = 0) {
    EXPECT_LT(depth, 32);
    const CdxNode n = s.peek(page, f);   // a copy: reading the children may drop the page
    EXPECT_FALSE(n.empty()) << "page " << page;
    if (n.empty()) return {};
    if (n.leaf()) return {std::string(n.key(n.size() - 1)), n.recno(n.size() - 1)};
    for (size_t i = 0; i < n.size(); ++i) {
        const auto greatest = checkSubtree(s, n.child(i), f, depth + 1);
        EXPECT_EQ(greatest.first, std::string(n.key(i))) << "entry " << i << " of page " << page;
        EXPECT_EQ(greatest.second, n.recno(i)) << "entry " << i << " of page " << page;
    }
    return {std::string(n.key(n.size() - 1)), n.recno(n.size() - 1)};
}

void checkTagShape(CdxTag& tag) {
    CdxStore::Access a(tag.store(), false);
    const CdxTagHeader& h = tag.tree().header();
    const CdxKeyFormat f = h.format();
    const uint32_t root = h.root;
    if (!tag.store().peek(root, f).empty()) checkSubtree(tag.store(), root, f);
}

NearEntries walkTag(CdxTag& tag, bool reversed = false) {
    NearEntries got;
    CdxCursor c(tag, reversed);
    for (bool ok = c.first(); ok; ok = c.next()) got.emplace_back(c.key(), c.recno());
    return got;
}

struct InsertRun {
    const char* what;
    bool unique;
    bool descending;
    // The n-th insert (from 0) as key and record number; false ends the run.
    std::function<bool(int n, std::string& key, uint32_t& recno)> next;
};

}  // namespace nearlast

using namespace nearlast;

TEST(CdxNearLastInsert, TagsComeOutAsFullInsertsLeaveThem) {
    const InsertRun cases[] = {
        {"ascending keys, leaves filling and splitting", false, false,
         [](int n, std::string& k, uint32_t& r) { k = nearKey(n); r = static_cast<uint32_t>(n + 1); return n < 6000; }},
        {"one key for every row, across many splits", false, false,
         [](int n, std::string& k, uint32_t& r) { k = nearKey(20261201); r = static_cast<uint32_t>(n + 1); return n < 6000; }},
        {"runs of equal keys", false, false,
         [](int n, std::string& k, uint32_t& r) { k = nearKey(n / 150); r = static_cast<uint32_t>(n + 1); return n < 6000; }},
        {"a key out of order after every fifty in order", false, false,
         [](int n, std::string& k, uint32_t& r) {
             r = static_cast<uint32_t>(n + 1);
             k = n % 50 == 49 ? nearKey((n * 7919) % (2 * n + 1)) : nearKey(2 * n);
             return n < 6000;
         }},
        {"runs inside one leaf, then at the end again", false, false,
         [](int n, std::string& k, uint32_t& r) {
             r = static_cast<uint32_t>(n + 1);
             k = n < 3000 ? nearKey(10 * n) : n < 3400 ? nearKey(10 * 1500 + 1 + (n - 3000) % 9) : nearKey(10 * n);
             return n < 5000;
         }},
        {"unique tag with every key three times", true, false,
         [](int n, std::string& k, uint32_t& r) { k = nearKey(n / 3); r = static_cast<uint32_t>(n + 1); return n < 6000; }},
        {"unique tag, repeats inside a leaf", true, false,
         [](int n, std::string& k, uint32_t& r) {
             r = static_cast<uint32_t>(n + 1);
             k = n < 3000 ? nearKey(2 * n) : nearKey(2 * ((n - 3000) % 1000) + (n % 2));
             return n < 5000;
         }},
        {"descending tag", false, true,
         [](int n, std::string& k, uint32_t& r) { k = nearKey(n / 7); r = static_cast<uint32_t>(n + 1); return n < 6000; }},
    };
    auto dir = testsupport::scratchDir();
    int file = 0;
    for (const InsertRun& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool batch : {false, true}) {
            SCOPED_TRACE(batch ? "kept in memory until the end" : "written at every insert");
            const std::string path = (dir / ("near" + std::to_string(++file) + ".cdx")).string();
            std::set<std::pair<std::string, uint32_t>> model;
            std::set<std::string> keysSeen;
            {
                auto bag = CdxBag::create(path);
                CdxTagDef def = cdxtest::charTag("K", 10);
                def.unique = c.unique;
                def.descending = c.descending;
                CdxTag& tag = bag->addTag(def);
                if (batch) bag->beginBatch();
                std::string key;
                uint32_t recno = 0;
                for (int n = 0; c.next(n, key, recno); ++n) {
                    const bool fresh = !c.unique || !keysSeen.count(key);
                    ASSERT_EQ(tag.insert(key, recno), fresh) << n;
                    ASSERT_FALSE(tag.insert(key, recno)) << "the same entry twice, " << n;
                    if (fresh) model.insert({key, recno});
                    keysSeen.insert(key);
                }
                if (batch) bag->endBatch();
                NearEntries want(model.begin(), model.end());
                if (c.descending) want.assign(model.rbegin(), model.rend());
                EXPECT_EQ(walkTag(tag), want);
                checkTagShape(tag);
            }
            auto again = CdxBag::open(path, true, true);
            CdxTag& tag = *again->find("K");
            const NearEntries ascending(model.begin(), model.end());
            EXPECT_EQ(walkTag(tag, c.descending), ascending);
            EXPECT_EQ(tag.count(), model.size());
            checkTagShape(tag);
            for (const auto& [key, recno] : model) {
                ASSERT_TRUE(tag.holds(key, recno)) << recno;
            }
        }
    }
}

// Two tags of one bag take their inserts in turn (each page change of one moves the store on):
// each keeps inserting next to its own last entry, and both come out whole. Within a batch
// a seek between the inserts finds the entries just added at the end.
TEST(CdxNearLastInsert, TwoTagsOfOneBagInTurn) {
    auto dir = testsupport::scratchDir();
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "no batch");
        const std::string path = (dir / (batch ? "two-batch.cdx" : "two.cdx")).string();
        auto bag = CdxBag::create(path);
        CdxTag& up = bag->addTag(cdxtest::charTag("UP", 10));
        CdxTag& same = bag->addTag(cdxtest::charTag("SAME", 10));
        if (batch) bag->beginBatch();
        NearEntries wantUp, wantSame;
        for (int n = 0; n < 5000; ++n) {
            const auto recno = static_cast<uint32_t>(n + 1);
            ASSERT_TRUE(up.insert(nearKey(n), recno));
            ASSERT_TRUE(same.insert(nearKey(7), recno));
            wantUp.emplace_back(nearKey(n), recno);
            wantSame.emplace_back(nearKey(7), recno);
            if (n % 97 == 0) {
                CdxCursor c(up);
                ASSERT_TRUE(c.seek(nearKey(n))) << n;
                EXPECT_EQ(c.recno(), recno);
                EXPECT_FALSE(c.seek(nearKey(n + 1))) << n;
                CdxCursor s(same);
                ASSERT_TRUE(s.seek(nearKey(7), true)) << n;
                EXPECT_EQ(s.recno(), recno);
            }
        }
        if (batch) bag->endBatch();
        EXPECT_EQ(walkTag(up), wantUp);
        EXPECT_EQ(walkTag(same), wantSame);
        checkTagShape(up);
        checkTagShape(same);
        bag.reset();
        auto again = CdxBag::open(path, true, true);
        EXPECT_EQ(walkTag(*again->find("UP")), wantUp);
        checkTagShape(*again->find("SAME"));
    }
}

// A bag closed in the middle of a batch of inserts at the end of a tag (its store writes the
// pages as it goes) leaves every parent entry right.
TEST(CdxNearLastInsert, BagClosedInsideABatch) {
    auto dir = testsupport::scratchDir();
    const std::string path = (dir / "closed.cdx").string();
    NearEntries want;
    {
        auto bag = CdxBag::create(path);
        CdxTag& tag = bag->addTag(cdxtest::charTag("K", 10));
        bag->beginBatch();
        for (int n = 0; n < 4000; ++n) {
            ASSERT_TRUE(tag.insert(nearKey(n), static_cast<uint32_t>(n + 1)));
            want.emplace_back(nearKey(n), static_cast<uint32_t>(n + 1));
        }
    }
    auto again = CdxBag::open(path, true, true);
    CdxTag& tag = *again->find("K");
    EXPECT_EQ(walkTag(tag), want);
    checkTagShape(tag);
    CdxCursor c(tag);
    EXPECT_TRUE(c.seek(nearKey(3999)));
}

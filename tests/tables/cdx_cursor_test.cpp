// Cursor over a tag: seeks, key numbers, scopes, descending order, relative positions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/tables/cdx.h"
#include "tests/support/scratch_dir.h"

using namespace rt::tables;

namespace {

class CdxCursorTest : public ::testing::Test {
protected:
    void build(bool descending) {
        bag_.reset();   // closed before its folder is made afresh
        bag_ = CdxBag::create((testsupport::scratchDir() / "c.cdx").string());
        CdxTagDef s;
        s.name = "COD";
        s.keyExpr = "COD";
        s.keyLen = 6;
        s.descending = descending;
        tag_ = &bag_->addTag(s);
        // Keys "A00".."J99" (1000 keys), record n = position in key order + 1; duplicates of
        // "C50" on records 2001..2003.
        uint32_t rec = 1;
        for (char c = 'A'; c <= 'J'; ++c)
            for (int i = 0; i < 100; ++i) {
                char k[16];   // room for any int: the sanitizer build loses the range of i
                std::snprintf(k, sizeof k, "%c%02d", c, i);
                tag_->insert(cdxkey::character(k, 6), rec++);
            }
        for (uint32_t r = 2001; r <= 2003; ++r) tag_->insert(cdxkey::character("C50", 6), r);
    }
    std::unique_ptr<CdxBag> bag_;
    CdxTag* tag_ = nullptr;
};

}  // namespace

TEST_F(CdxCursorTest, SeeksExactSoftAndLast) {
    build(false);
    CdxCursor c(*tag_);
    struct Case { const char* key; bool last; bool found; uint32_t recno; };
    const Case cases[] = {
        {"C50", false, true, 251},      // first of the duplicates
        {"C50", true, true, 2003},      // last of them
        {"C", false, true, 201},        // a prefix
        {"C", true, true, 300},
        {"C5", true, true, 260},
        {"C50A", false, false, 252},    // soft: the next key
        {"K", false, false, 0},         // past the end
        {"", false, true, 1},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.seek(k.key, k.last), k.found) << k.key;
        EXPECT_EQ(c.recno(), k.recno) << k.key;
        EXPECT_EQ(c.eof(), k.recno == 0) << k.key;
    }
}

TEST_F(CdxCursorTest, KeyNumbersAndGoTo) {
    build(false);
    CdxCursor c(*tag_);
    EXPECT_EQ(c.keyCount(), 1003u);
    ASSERT_TRUE(c.seek("A00"));
    EXPECT_EQ(c.keyNo(), 1u);
    ASSERT_TRUE(c.seek("C50", true));
    EXPECT_EQ(c.keyNo(), 254u);
    ASSERT_TRUE(c.goKeyNo(1003));
    EXPECT_EQ(c.recno(), 1000u);
    EXPECT_FALSE(c.goKeyNo(1004));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.keyNo(), 0u);
}

TEST_F(CdxCursorTest, ScopesLimitMovesCountsAndNumbers) {
    build(false);
    CdxCursor c(*tag_);
    c.setScope(cdxkey::character("B", 1), std::string("C"));
    EXPECT_EQ(c.keyCount(), 203u);
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.recno(), 101u);
    EXPECT_EQ(c.keyNo(), 1u);
    ASSERT_TRUE(c.last());
    EXPECT_EQ(c.recno(), 300u);
    EXPECT_EQ(c.keyNo(), 203u);
    EXPECT_FALSE(c.next());
    EXPECT_TRUE(c.eof());
    ASSERT_TRUE(c.first());
    EXPECT_FALSE(c.prev());          // stays on the first
    EXPECT_EQ(c.recno(), 101u);
    EXPECT_FALSE(c.seek("D00"));     // outside the scope
    EXPECT_TRUE(c.eof());
    ASSERT_TRUE(c.goKeyNo(2));
    EXPECT_EQ(c.recno(), 102u);
}

TEST_F(CdxCursorTest, DescendingRunsBackwards) {
    build(true);
    CdxCursor c(*tag_);
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.recno(), 1000u);
    EXPECT_EQ(c.keyNo(), 1u);
    ASSERT_TRUE(c.seek("C50"));
    EXPECT_EQ(c.recno(), 2003u);   // the first in descending order
    ASSERT_TRUE(c.seek("C50", true));
    EXPECT_EQ(c.recno(), 251u);
    EXPECT_FALSE(c.seek("C50A"));  // soft: the next smaller key
    EXPECT_EQ(c.recno(), 2003u);
    c.setScope(std::string("C"), std::string("B"));
    EXPECT_EQ(c.keyCount(), 203u);
    ASSERT_TRUE(c.first());
    EXPECT_EQ(c.recno(), 300u);
    ASSERT_TRUE(c.last());
    EXPECT_EQ(c.recno(), 101u);
    EXPECT_EQ(c.keyNo(), 203u);
    ASSERT_TRUE(c.goKeyNo(1));
    EXPECT_EQ(c.recno(), 300u);
}

TEST_F(CdxCursorTest, RelativePositionRoundTrips) {
    for (bool desc : {false, true}) {
        build(desc);
        CdxCursor c(*tag_);
        ASSERT_TRUE(c.setRelPos(0.0));
        EXPECT_EQ(c.keyNo(), 1u);
        ASSERT_TRUE(c.setRelPos(1.0));
        EXPECT_EQ(c.keyNo(), 1003u);
        for (double r : {0.1, 0.25, 0.5, 0.9}) {
            ASSERT_TRUE(c.setRelPos(r));
            const double got = c.relPos();
            EXPECT_NEAR(got, r, 0.02) << desc;
            EXPECT_EQ(c.keyNo(), static_cast<uint64_t>(std::llround(r * 1003))) << desc;
        }
    }
}

TEST_F(CdxCursorTest, FindsItsPlaceAfterChanges) {
    build(false);
    CdxCursor c(*tag_);
    ASSERT_TRUE(c.seek("B10"));
    tag_->erase(cdxkey::character("B10", 6), 111);   // the current entry goes away
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 112u);
    tag_->insert(cdxkey::character("B111", 6), 5000);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.recno(), 5000u);
    ASSERT_TRUE(c.prev());
    EXPECT_EQ(c.recno(), 112u);
}

// A seek made from where the cursor stands (after another seek or a step) lands where a fresh
// cursor's seek lands, in either direction, for first and last keys, across leaf pages.
TEST_F(CdxCursorTest, SeeksFromWhereItStandsLandAsAFreshSeek) {
    std::vector<std::string> keys = {"", "0", "A", "A00", "A001", "B5", "B99Z", "C", "C49", "C50",
                                     "C50A", "C51", "D", "I", "J99", "J99Z", "K"};
    for (char c = 'A'; c <= 'J'; ++c)
        for (int i = 0; i < 100; i += 7) keys.push_back(std::string(1, c) + static_cast<char>('0' + i / 10) +
                                                        static_cast<char>('0' + i % 10));
    for (bool desc : {false, true}) {
        build(desc);
        CdxCursor walked(*tag_);
        for (bool last : {false, true})
            for (const std::string& from : keys)
                for (const std::string& to : keys) {
                    walked.seek(from, last);
                    if (from.size() == 3) walked.next();   // a step along the walk as well
                    CdxCursor fresh(*tag_);
                    const bool found = fresh.seek(to, last);
                    ASSERT_EQ(walked.seek(to, last), found) << desc << last << " " << from << " -> " << to;
                    ASSERT_EQ(walked.recno(), fresh.recno()) << desc << last << " " << from << " -> " << to;
                    ASSERT_EQ(walked.eof(), fresh.eof()) << desc << last << " " << from << " -> " << to;
                }
    }
}

TEST_F(CdxCursorTest, ASeekAfterAChangeSeesTheChange) {
    build(false);
    CdxCursor c(*tag_);
    ASSERT_TRUE(c.seek("C10"));
    tag_->insert(cdxkey::character("C105", 6), 6000);
    ASSERT_TRUE(c.seek("C105"));
    EXPECT_EQ(c.recno(), 6000u);
    tag_->erase(cdxkey::character("C105", 6), 6000);
    EXPECT_FALSE(c.seek("C105"));
    EXPECT_EQ(c.recno(), 212u);   // C11
}

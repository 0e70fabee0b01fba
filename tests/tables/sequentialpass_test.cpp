// A pass in file order over a held table keeps a few blocks: those it leaves go to the file
// with their changes (after the journal the table writes after), and come back when read again.
#include "runtime/tables/counters.h"
#include "runtime/tables/tablefile.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;
using rt::Value;

namespace {

// Rows of about a kilobyte: 65 to a 64 KB block, so 640 rows make ten blocks.
constexpr int kRows = 640;
constexpr size_t kRecordLen = 1 + 1000;
constexpr uint64_t kBlocks = 10;

class SequentialPassTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        call("DBCREATE", {text(path("big.dbf")), Value::array({row({text("TEXTO"), text("C"), num(1000), num(0)})})});
        call("DBCREATE", {text(path("jour.dbf")), Value::array({row({text("ANTES"), text("C"), num(8), num(0)})})});
        ASSERT_TRUE(use("big.dbf", "BIG", false));
        for (int i = 1; i <= kRows; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text("fila " + std::to_string(i))});
        }
        call("DBCLOSEAREA");
        ASSERT_TRUE(use("jour.dbf", "JOUR"));
        ASSERT_TRUE(use("big.dbf", "BIG"));
        ASSERT_TRUE(call("FLOCK").asLogical());
    }
    static rt::tables::WorkArea& area(const char* alias) {
        return *rt::tables::areas().area(static_cast<int>(call("SELECT", {text(alias)}).asInt64()));
    }
    static uint64_t reads() { return rt::tables::engineCounters().reads; }
    // Reads every row in file order; the reads it took.
    static uint64_t walk() {
        const uint64_t before = reads();
        for (call("DBGOTO", {num(1)}); !call("EOF").asLogical(); call("DBSKIP")) call("FIELDGET", {num(1)});
        return reads() - before;
    }
    bool deletedOnDisk(int rec) const {
        std::string b = readBytes(dir / "big.dbf");
        const size_t headerLen = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
        return b.at(headerLen + static_cast<size_t>(rec - 1) * kRecordLen) == '*';
    }
    int64_t countOnDisk(const std::string& name) const {
        std::string b = readBytes(dir / name);
        return b.size() < 8 ? -1 : static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8;
    }
};

TEST_F(SequentialPassTest, AHeldTableKeepsWhatItReadButAPassKeepsOnlyAFewBlocks) {
    EXPECT_EQ(walk(), kBlocks - 1);   // the first came with the lock
    EXPECT_EQ(walk(), 0u);            // held: every block stays
    call("DBUNLOCK");   // the blocks dropped
    ASSERT_TRUE(call("FLOCK").asLogical());
    rt::tables::SequentialPass pass(area("BIG").table());
    EXPECT_EQ(walk(), kBlocks);
    EXPECT_EQ(walk(), kBlocks);   // the blocks left as the pass went on: read again
}

TEST_F(SequentialPassTest, APassBegunOnAWarmCacheKeepsOnlyTheBlocksUsedLast) {
    EXPECT_EQ(walk(), kBlocks - 1);   // held: every block stays
    rt::tables::SequentialPass pass(area("BIG").table());
    const uint64_t before = reads();
    call("DBGOTO", {num(kRows)});     // the last block stays with the pass
    EXPECT_EQ(reads() - before, 0u);
    EXPECT_EQ(walk(), kBlocks);       // the first six left when it began, and each read lets one go
}

TEST_F(SequentialPassTest, ChangesOfTheBlocksAPassLeavesReachTheFileAndNoneIsLost) {
    rt::runtime().settings.deleted = false;
    {
        rt::tables::SequentialPass pass(area("BIG").table());
        for (int rec = 1; rec <= kRows; rec += 2) {
            call("DBGOTO", {num(rec)});
            call("DBDELETE");
        }
        call("DBGOTO", {num(kRows)});
        EXPECT_TRUE(deletedOnDisk(1));            // its block left long ago, with the change
        EXPECT_FALSE(deletedOnDisk(kRows - 1));   // still held
    }
    call("DBCOMMIT");
    for (int rec : {1, 2, 65, 66, 319, 320, kRows - 1, kRows}) EXPECT_EQ(deletedOnDisk(rec), rec % 2 == 1) << rec;
    walk();   // after the pass a held table keeps its blocks again
    EXPECT_EQ(walk(), 0u);
}

TEST_F(SequentialPassTest, ABlockLeavingAPassWaitsForTheJournalItWritesAfter) {
    call("DBSELECTAREA", {text("JOUR")});
    ASSERT_TRUE(call("FLOCK").asLogical());
    area("BIG").writeAfter(&area("JOUR"));
    rt::tables::SequentialPass pass(area("BIG").table());
    for (int rec = 1; rec <= kRows; rec += 64) {
        call("DBSELECTAREA", {text("JOUR")});
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(std::to_string(rec))});
        call("DBSELECTAREA", {text("BIG")});
        call("DBGOTO", {num(rec)});
        call("DBDELETE");
    }
    call("DBGOTO", {num(kRows)});
    ASSERT_TRUE(deletedOnDisk(1));
    EXPECT_EQ(countOnDisk("jour.dbf"), kRows / 64);   // every row written so far, before the balances
}

}  // namespace

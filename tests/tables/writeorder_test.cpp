// Write-back order: a table told to write after another (a journal of its before-images)
// sends none of its records to the file before that one's, held, written through or killed.
#include "tests/tables/table_fixture.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tabletest;
using rt::Value;

namespace {

class WriteOrderTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        call("DBCREATE", {text(path("bal.dbf")), Value::array({row({text("SALDO"), text("N"), num(8), num(0)})})});
        call("DBCREATE", {text(path("jour.dbf")), Value::array({row({text("ANTES"), text("C"), num(8), num(0)})})});
        ASSERT_TRUE(use("bal.dbf", "BAL"));
        for (int i = 0; i < 3; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), num(100)});
        }
        call("DBCLOSEAREA");
        ASSERT_TRUE(use("bal.dbf", "BAL"));
        ASSERT_TRUE(use("jour.dbf", "JOUR"));
    }
    static rt::tables::WorkArea& area(const char* alias) {
        return *rt::tables::areas().area(static_cast<int>(call("SELECT", {text(alias)}).asInt64()));
    }
    // Records the header of a table's file counts, and one field of a record, as on disk.
    int64_t countOnDisk(const std::string& name) const {
        std::string b = readBytes(dir / name);
        return b.size() < 8 ? -1 : static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8;
    }
    std::string balanceOnDisk(int rec) const {
        std::string b = readBytes(dir / "bal.dbf");
        const size_t headerLen = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
        return b.substr(headerLen + static_cast<size_t>(rec - 1) * 9 + 1, 8);
    }
    // A journal row, then the balance it describes.
    void journalThenWrite(int rec, int value) {
        call("DBSELECTAREA", {text("JOUR")});
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(std::to_string(rec))});
        call("DBSELECTAREA", {text("BAL")});
        call("DBGOTO", {num(rec)});
        if (!call("DBRLOCK").asLogical()) ADD_FAILURE() << "record lock refused";
        call("FIELDPUT", {num(1), num(value)});
    }
};

TEST_F(WriteOrderTest, HeldTablesKeepBothInMemoryAndTheJournalGoesOutFirst) {
    call("DBSELECTAREA", {text("JOUR")});
    ASSERT_TRUE(call("FLOCK").asLogical());
    call("DBSELECTAREA", {text("BAL")});
    ASSERT_TRUE(call("FLOCK").asLogical());
    area("BAL").writeAfter(&area("JOUR"));
    EXPECT_TRUE(area("BAL").writesAfter(area("JOUR")));
    for (int rec : {1, 2, 3}) journalThenWrite(rec, 50 + rec);
    call("DBSELECTAREA", {text("BAL")});
    call("DBGOTO", {num(1)});
    EXPECT_EQ(countOnDisk("jour.dbf"), 0);           // nothing went out row by row
    EXPECT_EQ(balanceOnDisk(1), "     100");
    call("DBCOMMIT");                                // the balances first asked for: the journal leads
    EXPECT_EQ(countOnDisk("jour.dbf"), 3);
    EXPECT_EQ(balanceOnDisk(3), "      53");
}

TEST_F(WriteOrderTest, AWriteThroughWaitsForTheJournalToo) {
    call("DBSELECTAREA", {text("JOUR")});
    ASSERT_TRUE(call("FLOCK").asLogical());
    area("BAL").writeAfter(&area("JOUR"));
    journalThenWrite(2, 7);
    EXPECT_EQ(countOnDisk("jour.dbf"), 0);
    call("DBUNLOCK");                                // BAL is not held: its record goes out now
    EXPECT_EQ(balanceOnDisk(2), "       7");
    EXPECT_EQ(countOnDisk("jour.dbf"), 1);
}

TEST_F(WriteOrderTest, EndsWhenTheJournalClosesOrIsTakenAway) {
    area("BAL").writeAfter(&area("JOUR"));
    rt::tables::WorkArea& journal = area("JOUR");
    call("DBSELECTAREA", {text("JOUR")});
    call("DBCLOSEAREA");
    call("DBSELECTAREA", {text("BAL")});
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    call("FIELDPUT", {num(1), num(9)});
    call("DBUNLOCK");                                // no journal any more: written as ever
    EXPECT_EQ(balanceOnDisk(1), "       9");
    (void)journal;
    ASSERT_TRUE(use("jour.dbf", "JOUR"));
    area("BAL").writeAfter(&area("JOUR"));
    area("BAL").writeAfter(nullptr);
    EXPECT_FALSE(area("BAL").writesAfter(area("JOUR")));
}

#ifndef _WIN32
// A process killed at any point leaves no balance on disk without its journal row: killed
// before the commit, neither is there; after the balances' commit, both are.
TEST_F(WriteOrderTest, AKilledWriterNeverLeavesABalanceWithoutItsJournalRow) {
    for (int stage : {0, 1, 2}) {
        call("DBCLOSEALL");
        ASSERT_TRUE(use("bal.dbf", "BAL"));
        ASSERT_TRUE(use("jour.dbf", "JOUR"));
        const int64_t rowsBefore = countOnDisk("jour.dbf");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            call("DBSELECTAREA", {text("JOUR")});
            call("FLOCK");
            call("DBSELECTAREA", {text("BAL")});
            call("FLOCK");
            area("BAL").writeAfter(&area("JOUR"));
            journalThenWrite(1, 200 + stage);
            if (stage >= 1) call("DBCOMMIT");           // the balance asked out: the journal leads
            if (stage >= 2) {
                call("DBSELECTAREA", {text("JOUR")});
                call("DBCOMMIT");
            }
            _exit(9);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        const bool balanceOut = balanceOnDisk(1) == "     " + std::to_string(200 + stage);
        const bool rowOut = countOnDisk("jour.dbf") == rowsBefore + 1;
        EXPECT_EQ(balanceOut, stage >= 1) << "stage " << stage;
        EXPECT_TRUE(!balanceOut || rowOut) << "stage " << stage;
    }
}
#endif

}  // namespace

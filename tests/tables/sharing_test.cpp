// Two terminals on one table: separate processes appending and updating at once, locks
// refused across processes, and a process killed in the middle of its appends.
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "tests/support/file_wait.h"
#include "tests/tables/table_fixture.h"
#include "tests/tables/worker_process.h"

using namespace tabletest;
using rt::Value;

namespace {

// Runs contention on one small table, shared.dbf, between work areas of this process and worker
// processes that play the other terminals. The tests seed rows, start workers or open a second
// area, try an open, a lock or an append that must be refused or granted, and then read back what
// reached the file. Workers that hold the table are steered by two files in the scratch folder:
// ready, awaited before the test goes on, and release, written to let the worker finish. A test
// that calls holder() must call release() before it expects the refused operation to work.
class SharingTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The tests address these columns by position: TAG is 1, SEQ 2, HITS 3 and NOTE 4. The
        // workers write the same columns, so the order and widths must stay as they expect.
        call("DBCREATE", {text(table()), Value::array({row({text("TAG"), text("C"), num(2), num(0)}),
                                                        row({text("SEQ"), text("N"), num(6), num(0)}),
                                                        row({text("HITS"), text("N"), num(8), num(0)}),
                                                        row({text("NOTE"), text("M"), num(10), num(0)})})});
    }
    std::string table() const { return path("shared.dbf"); }

    // Seeds rows 1 to n with SEQ equal to the record number and leaves HITS blank, which reads as
    // 0. The table is closed again at the end, because an area left open here would itself get in
    // the way of a later exclusive open.
    void addRows(int n) {
        ASSERT_TRUE(use("shared.dbf", "S"));
        for (int i = 1; i <= n; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text("00")});
            call("FIELDPUT", {num(2), num(i)});
        }
        call("DBCLOSEAREA");
    }

    // Starts a worker that holds the table and waits until it does.
    std::unique_ptr<WorkerProcess> holder(const std::string& how) {
        auto w = std::make_unique<WorkerProcess>(std::vector<std::string>{"hold", table(), how, dir.string()});
        // The wait is bounded, so its outcome is checked by looking for the file afterwards. That
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        testsupport::waitForFile(dir / "ready", std::chrono::seconds(30));
        EXPECT_TRUE(std::filesystem::exists(dir / "ready")) << "the worker never held the table";
        return w;
    }
    // Both files are removed only after the worker has exited. A ready file left behind would make
    // the next holder() in the same test return before its worker holds anything.
    void release(WorkerProcess& w) {
        writeBytes(dir / "release", "x");
        EXPECT_EQ(w.wait(), 0);
        std::filesystem::remove(dir / "ready");
        std::filesystem::remove(dir / "release");
    }
};

// Lost work shows up in two ways: a row overwritten by another append lowers the row count, and an
// update made on an old value lowers the sum of HITS.
TEST_F(SharingTest, FourProcessesAppendAndUpdateWithoutLosingARow) {
    constexpr int kOps = 2000, kRows = 10;
    addRows(kRows);
    std::vector<std::unique_ptr<WorkerProcess>> workers;
    workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{"append", table(), std::to_string(kOps), "A"}));
    workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{"append", table(), std::to_string(kOps), "B"}));
    workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{"update", table(), std::to_string(kOps), std::to_string(kRows)}));
    workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{"update", table(), std::to_string(kOps), std::to_string(kRows)}));
    // All four are already running before the first wait, so their work overlaps.
    for (auto& w : workers) ASSERT_TRUE(w->started());
    for (auto& w : workers) EXPECT_EQ(w->wait(), 0);

    ASSERT_TRUE(use("shared.dbf", "S"));
    // With 10 seeded rows and two appenders of 2000 each, the table must hold 4010 records.
    EXPECT_EQ(call("LASTREC").asInt64(), kRows + 2 * kOps);
    std::map<std::string, std::set<int64_t>> seqs;
    int64_t hits = 0, rows = 0;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
        // A set drops duplicates, so 2000 distinct values with 2000 as the highest mean that no
        // SEQ was written twice in place of another. TAG is two wide, hence the keys "A " and "B
        // ".
        seqs[call("FIELDGET", {num(1)}).str()].insert(call("FIELDGET", {num(2)}).asInt64());
        hits += call("FIELDGET", {num(3)}).asInt64();
        ++rows;
    }
    EXPECT_EQ(rows, kRows + 2 * kOps);
    EXPECT_EQ(seqs["A "].size(), static_cast<size_t>(kOps));
    EXPECT_EQ(seqs["B "].size(), static_cast<size_t>(kOps));
    EXPECT_EQ(*seqs["A "].rbegin(), kOps);
    // Each update adds one hit to some seeded row, so two updaters of 2000 leave 4000 in total,
    // however the hits are spread.
    EXPECT_EQ(hits, 2 * kOps);
}

TEST_F(SharingTest, ExclusiveHolderRefusesOpenWithError21AndNetErr) {
    addRows(1);
    auto w = holder("exclusive");
    {
        // While this scope lives, an error comes out as a BreakSignal carrying the error object.
        // It must end before the second attempt below, which needs the default block the fixture
        // installed.
        rt::ErrorBlockScope scope(rt::breakBlock());
        Value err;
        try {
            use("shared.dbf", "S");
        } catch (const rt::BreakSignal& b) {
            err = b.value;
        }
        ASSERT_FALSE(err.isNil());
        EXPECT_EQ(genCode(err), rt::eg::Open);
        // Windows reports a sharing violation as 32 and a denied access as 5; either is a valid
        // refusal.
        EXPECT_TRUE(osCode(err) == 32 || osCode(err) == 5) << osCode(err);
        EXPECT_TRUE(rt::errorField(err, rt::ErrField::CanDefault).asLogical());
    }
    // The default handler's .F.: the open fails quietly and NETERR tells why.
    EXPECT_FALSE(use("shared.dbf", "S"));
    EXPECT_TRUE(call("NETERR").asLogical());
    // A refused open leaves the current area empty, not half open.
    EXPECT_FALSE(call("USED").asLogical());
    release(*w);
    EXPECT_TRUE(use("shared.dbf", "S"));
    EXPECT_FALSE(call("NETERR").asLogical());
}

TEST_F(SharingTest, SharedHolderRefusesExclusiveOpen) {
    addRows(1);
    auto w = holder("shared");
    EXPECT_FALSE(use("shared.dbf", "S", false));
    EXPECT_TRUE(call("NETERR").asLogical());
    // The same worker still holds the table here, so it was the exclusive mode that was refused
    // and not the table as such.
    EXPECT_TRUE(use("shared.dbf", "S", true));
    release(*w);
}

TEST_F(SharingTest, FileLockElsewhereRefusesAppendWithError40) {
    addRows(2);
    auto w = holder("flock");
    ASSERT_TRUE(use("shared.dbf", "S"));
    Value err = errorOf([] { call("DBAPPEND"); });
    ASSERT_FALSE(err.isNil());
    EXPECT_EQ(genCode(err), rt::eg::AppendLock);
    // The same append under the default error block: nothing is thrown, NETERR is set and no row
    // is added.
    call("DBAPPEND");
    EXPECT_TRUE(call("NETERR").asLogical());
    EXPECT_EQ(call("LASTREC").asInt64(), 2);
    EXPECT_FALSE(call("FLOCK").asLogical());
    call("DBGOTO", {num(2)});
    // A file lock held elsewhere covers each record, so a single record lock is refused as well.
    EXPECT_FALSE(call("DBRLOCK").asLogical());
    release(*w);
    call("DBAPPEND");
    EXPECT_FALSE(call("NETERR").asLogical());
    EXPECT_EQ(call("LASTREC").asInt64(), 3);
}

TEST_F(SharingTest, RecordLockElsewhereRefusesThatRecordOnly) {
    addRows(2);
    auto w = holder("rlock1");
    ASSERT_TRUE(use("shared.dbf", "S"));
    call("DBGOTO", {num(1)});
    EXPECT_FALSE(call("DBRLOCK").asLogical());
    // A file lock needs the whole table, so one record locked elsewhere is enough to refuse it,
    // while record 2 can still be locked.
    EXPECT_FALSE(call("FLOCK").asLogical());
    EXPECT_TRUE(call("DBRLOCK", {num(2)}).asLogical());
    release(*w);
    EXPECT_TRUE(call("DBRLOCK", {num(1)}).asLogical());
    // The record locks this area now holds itself do not stand in the way of its own file lock.
    EXPECT_TRUE(call("FLOCK").asLogical());
}

// Locks belong to the area, not to the process: a second area is refused just as another terminal
// would be. It may still append, since only record 1 is locked.
TEST_F(SharingTest, TwoAreasOfOneProcessExcludeEachOther) {
    addRows(1);
    ASSERT_TRUE(use("shared.dbf", "S1"));
    ASSERT_TRUE(use("shared.dbf", "S2"));
    call("DBSELECTAREA", {text("S1")});
    EXPECT_TRUE(call("DBRLOCK", {num(1)}).asLogical());
    call("DBSELECTAREA", {text("S2")});
    EXPECT_FALSE(call("DBRLOCK", {num(1)}).asLogical());
    call("DBAPPEND");
    call("FIELDPUT", {num(2), num(77)});
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("S1")});
    call("DBGOBOTTOM");   // the other area's row shows at the next movement
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 77);
}

// Two areas of one process join an empty list one after the other, as two participants of a
// chat on one terminal do: each reads both rows afterwards.
TEST_F(SharingTest, TwoAreasOfOneProcessReadEachOthersAppendedRows) {
    auto join = [&](const char* alias, const char* name) {
        ASSERT_TRUE(use("shared.dbf", alias));
        // This walk also takes each area to the end of the file before the later row exists, so S1
        // has seen an empty table when LU is appended through S2.
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) EXPECT_NE(call("FIELDGET", {num(1)}).str(), name);
        call("DBAPPEND");
        ASSERT_FALSE(call("NETERR").asLogical());
        call("FIELDPUT", {num(1), text(name)});
        // The row is committed while its lock is still held, so another area cannot lock it before
        // its values are written.
        call("DBCOMMIT");
        call("DBRUNLOCK");
    };
    join("S1", "AN");
    join("S2", "LU");
    for (const char* alias : {"S1", "S2"}) {
        call("DBSELECTAREA", {text(alias)});
        std::vector<std::string> names;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) names.push_back(call("FIELDGET", {num(1)}).str());
        EXPECT_EQ(names, (std::vector<std::string>{"AN", "LU"})) << alias;
    }
}

TEST_F(SharingTest, KilledInTheMiddleOfAppendsLeavesATableThatOpens) {
    {
        WorkerProcess w({"appendloop", table(), dir.string()});
        ASSERT_TRUE(w.started());
        testsupport::waitForFile(dir / "ready", std::chrono::seconds(30));
        ASSERT_TRUE(std::filesystem::exists(dir / "ready"));
        // Gives the worker time to go on appending, so that the kill lands among the appends and
        // not at a quiet moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        w.kill();
        // The exit code of a killed process says nothing here; the wait makes sure it is gone,
        // with its handles and locks, before the table is opened.
        w.wait();
    }
    ASSERT_TRUE(use("shared.dbf", "S"));
    int64_t count = call("LASTREC").asInt64();
    EXPECT_GE(count, 50);
    int64_t expected = 1;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"), ++expected) {
        int64_t seq = call("FIELDGET", {num(2)}).asInt64();
        // The last row may have been appended blank and killed before its values were written.
        if (expected == count && seq == 0) break;
        EXPECT_EQ(seq, expected);
        std::string memo = call("FIELDGET", {num(4)}).str();
        // The kill may fall between the row and its memo, so an empty memo is accepted, but a memo
        // that is there must be the row's own, such as "memo 7" for SEQ 7.
        EXPECT_TRUE(memo.empty() || memo == "memo " + std::to_string(seq));
    }
    // Appending must work at once: no lock of the dead process remains and the record count still
    // leads to the right place.
    call("DBAPPEND");
    EXPECT_FALSE(call("NETERR").asLogical());
    EXPECT_EQ(call("LASTREC").asInt64(), count + 1);
}

TEST_F(SharingTest, AppendsUnderTheFileLockReachOthersAtCommit) {
    addRows(2);
    ASSERT_TRUE(use("shared.dbf", "S1"));
    ASSERT_TRUE(use("shared.dbf", "S2"));
    // S2 was opened last and is the current area, so it is the one that takes the lock.
    ASSERT_TRUE(call("FLOCK").asLogical());
    for (int i = 1; i <= 500; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(2), num(i)});
    }
    EXPECT_EQ(call("LASTREC").asInt64(), 502);
    call("DBSELECTAREA", {text("S1")});
    EXPECT_EQ(call("LASTREC").asInt64(), 2);   // still in the holder's buffer
    call("DBAPPEND");                             // and nobody else appends meanwhile
    EXPECT_TRUE(call("NETERR").asLogical());
    call("DBSELECTAREA", {text("S2")});
    // Unlocking writes out the held rows. S1 then counts 2 + 500 = 502 without having moved.
    call("DBUNLOCK");
    call("DBSELECTAREA", {text("S1")});
    EXPECT_EQ(call("LASTREC").asInt64(), 502);
    call("DBGOBOTTOM");
    EXPECT_EQ(call("FIELDGET", {num(2)}).asInt64(), 500);
}

TEST_F(SharingTest, AnotherProcessesChangesShowAtTheNextMovement) {
    addRows(1);
    ASSERT_TRUE(use("shared.dbf", "S"));
    EXPECT_EQ(call("FIELDGET", {num(3)}).asInt64(), 0);
    WorkerProcess appender({"append", table(), "3", "W"});
    WorkerProcess updater({"update", table(), "10", "1"});
    EXPECT_EQ(appender.wait(), 0);
    EXPECT_EQ(updater.wait(), 0);
    EXPECT_EQ(call("FIELDGET", {num(3)}).asInt64(), 0);   // no movement yet: the buffer as read
    // A skip of zero stays on the record but counts as a movement, so the buffer is read again and
    // shows the ten updates made to the only seeded row.
    call("DBSKIP", {num(0)});
    EXPECT_EQ(call("FIELDGET", {num(3)}).asInt64(), 10);
    EXPECT_EQ(call("LASTREC").asInt64(), 4);
    call("DBGOBOTTOM");
    EXPECT_EQ(call("FIELDGET", {num(1)}).str(), "W ");
}

}  // namespace

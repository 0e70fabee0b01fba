// Two terminals keeping the same index tags: processes appending and changing keys at once,
// every tag complete and in key order afterwards; a process killed while appending or while
// changing keys.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "runtime/tables/cdx_store.h"
#include "tests/support/file_wait.h"
#include "tests/tables/table_fixture.h"
#include "tests/tables/worker_process.h"

using namespace tabletest;
using rt::Value;

namespace {

class OrderSharingTest : public TableTest {
protected:
    // The table the worker program knows: TAG, SEQ, HITS, NOTE.
    void makeTable(const std::string& table) {
        call("DBCREATE", {text(table), Value::array({row({text("TAG"), text("C"), num(2), num(0)}),
                                                     row({text("SEQ"), text("N"), num(6), num(0)}),
                                                     row({text("HITS"), text("N"), num(8), num(0)}),
                                                     row({text("NOTE"), text("M"), num(10), num(0)})})});
    }

    // Starts a worker, lets it run `after` past its ready mark and kills it.
    void killWhenReady(const std::vector<std::string>& args, std::chrono::microseconds after) {
        std::filesystem::remove(dir / "ready");
        WorkerProcess w(args);
        ASSERT_TRUE(w.started());
        testsupport::waitForFile(dir / "ready", std::chrono::seconds(30));
        ASSERT_TRUE(std::filesystem::exists(dir / "ready"));
        std::this_thread::sleep_for(after);
        w.kill();
        w.wait();
    }

    // Adds the bag to the current area (opened exclusive); a bag that reports itself damaged
    // must name its file, and is rebuilt. True when it was.
    bool addBagOrRebuild(const std::string& bag, const std::string& fileName) {
        Value err = errorOf([&] { call("ORDLISTADD", {text(bag)}); });
        if (err.isNil()) return false;
        EXPECT_EQ(genCode(err), rt::eg::Corruption);
        EXPECT_NE(fileNameOf(err).find(fileName), std::string::npos);
        call("DBREINDEX");
        return true;
    }
};

}  // namespace

TEST_F(OrderSharingTest, ProcessesKeepEveryTagInKeyOrder) {
    constexpr int kOps = 2000, kRows = 10;
    const std::string table = path("shared.dbf"), bag = path("shared.cdx");
    makeTable(table);
    ASSERT_TRUE(use("shared.dbf", "S"));
    for (int i = 1; i <= kRows; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text("00")});
        call("FIELDPUT", {num(2), num(i)});
    }
    call("DBUNLOCK");
    for (const char* key : {"TAG", "SEQ", "HITS"}) call("ORDCREATE", {text(bag), text(key), text(key)});
    call("DBCLOSEAREA");

    std::vector<std::unique_ptr<WorkerProcess>> workers;
    for (const char* t : {"A", "B"})
        workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{"append", table, std::to_string(kOps), t, bag}));
    for (int i = 0; i < 2; ++i)
        workers.push_back(std::make_unique<WorkerProcess>(
            std::vector<std::string>{"update", table, std::to_string(kOps), std::to_string(kRows), bag}));
    for (auto& w : workers) ASSERT_TRUE(w->started());
    for (auto& w : workers) EXPECT_EQ(w->wait(), 0);

    ASSERT_TRUE(use("shared.dbf", "S"));
    call("ORDLISTADD", {text(bag)});
    const int64_t total = call("LASTREC").asInt64();
    EXPECT_EQ(total, kRows + 2 * kOps);
    for (int field = 1; field <= 3; ++field) {
        call("ORDSETFOCUS", {num(field)});
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), total) << field;
        std::set<int64_t> seen;
        Value prev;
        int64_t hits = 0;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            EXPECT_TRUE(seen.insert(call("RECNO").asInt64()).second) << "a record twice in tag " << field;
            Value v = call("FIELDGET", {num(field)});
            if (!prev.isNil()) {
                if (field == 1) EXPECT_LE(prev.str(), v.str());
                else EXPECT_LE(prev.asInt64(), v.asInt64());
            }
            prev = v;
            hits += call("FIELDGET", {num(3)}).asInt64();
        }
        EXPECT_EQ(static_cast<int64_t>(seen.size()), total) << field;
        EXPECT_EQ(hits, 2 * kOps) << field;
    }
}

// A process killed at any moment while changing keys leaves a bag whose every entry matches
// its record, or one that reports itself damaged until DBREINDEX: never a stale entry.
TEST_F(OrderSharingTest, KilledWhileChangingKeysLeavesNoStaleEntry) {
    constexpr int kRows = 10, kRounds = 8;
    const std::string table = path("keys.dbf"), bag = path("keys.cdx");
    call("DBCREATE", {text(table), Value::array({row({text("TAG"), text("C"), num(2), num(0)}),
                                                 row({text("SEQ"), text("N"), num(10), num(0)})})});
    ASSERT_TRUE(use("keys.dbf", "K"));
    for (int i = 1; i <= kRows; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text("00")});
        call("FIELDPUT", {num(2), num(i)});
    }
    call("DBUNLOCK");
    for (const char* key : {"TAG", "SEQ"}) call("ORDCREATE", {text(bag), text(key), text(key)});
    call("DBCLOSEAREA");

    std::mt19937 random(20261212);
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(killWhenReady({"keyloop", table, bag, dir.string(), std::to_string(round * 10000000)},
                                              std::chrono::microseconds(random() % 20000)));
        ASSERT_TRUE(use("keys.dbf", "K", false));
        addBagOrRebuild(bag, "keys.cdx");
        // SEQ values are all different: each record's entry is found by its own value.
        call("ORDSETFOCUS", {text("SEQ")});
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), kRows) << round;
        for (int r = 1; r <= kRows; ++r) {
            call("DBGOTO", {num(r)});
            const Value seq = call("FIELDGET", {num(2)});
            EXPECT_TRUE(call("DBSEEK", {seq}).asLogical()) << "round " << round << " record " << r;
            EXPECT_EQ(call("RECNO").asInt64(), r) << round;
        }
        call("DBCLOSEAREA");
    }
}

// A process killed at any moment of its appends: the bag either holds every record's keys or
// reports itself damaged (naming the file) until DBREINDEX rebuilds it; never missing rows
// without a word.
TEST_F(OrderSharingTest, KilledAppenderLeavesABagThatIsRightOrSaysItIsNot) {
    const std::string table = path("killed.dbf"), bag = path("killed.cdx");
    makeTable(table);
    ASSERT_TRUE(use("killed.dbf", "K"));
    call("ORDCREATE", {text(bag), text("SEQ"), text("SEQ")});
    call("DBCLOSEAREA");
    for (int round = 0; round < 3; ++round) {
        ASSERT_NO_FATAL_FAILURE(killWhenReady({"appendloop", table, dir.string(), bag}, std::chrono::milliseconds(10 * round)));
        ASSERT_TRUE(use("killed.dbf", "K", false));
        const int64_t count = call("LASTREC").asInt64();
        const bool rebuilt = addBagOrRebuild(bag, "killed.cdx");
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), count) << "round " << round << (rebuilt ? " (rebuilt)" : "");
        call("DBCLOSEAREA");
    }
}

namespace {

// The table of runs.dbf with five tags in runs.cdx: ascending, one repeated key, descending,
// with a FOR condition, unique.
class RunsTest : public OrderSharingTest {
protected:
    void makeRunsTable() {
        makeTable(tablePath());
        ASSERT_TRUE(use("runs.dbf", "R"));
        call("ORDCREATE", {text(bagPath()), text("SEQ"), text("SEQ")});
        call("ORDCREATE", {text(bagPath()), text("TAG"), text("TAG")});
        call("ORDCONDSET", {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), yes()});
        call("ORDCREATE", {text(bagPath()), text("DOWN"), text("SEQ")});
        call("ORDCONDSET", {text("SEQ % 3 = 0")});
        call("ORDCREATE", {text(bagPath()), text("THIRDS"), text("SEQ")});
        call("ORDCREATE", {text(bagPath()), text("ONCE"), text("TAG"), Value(), yes()});
        call("DBCLOSEAREA");
    }

    // Every order of the current area holds the rows it must, in key order.
    void everyOrderHoldsItsRows() {
        EXPECT_EQ(call("ORDCOUNT").asInt64(), 5);
        const int64_t rows = call("LASTREC").asInt64();
        // What each order must hold, from the rows themselves (a row the worker had only
        // appended is blank: its SEQ 0 is a third, its blank TAG a value of its own).
        int64_t thirds = 0;
        std::set<std::string> tags;
        for (int64_t r = 1; r <= rows; ++r) {
            call("DBGOTO", {num(static_cast<double>(r))});
            thirds += call("FIELDGET", {num(2)}).asInt64() % 3 == 0;
            tags.insert(call("FIELDGET", {num(1)}).str());
        }
        struct Expect { const char* order; int64_t count; int direction; };
        const Expect orders[] = {{"SEQ", rows, 1}, {"TAG", rows, 0}, {"DOWN", rows, -1}, {"THIRDS", thirds, 1},
                                 {"ONCE", static_cast<int64_t>(tags.size()), 0}};
        for (const Expect& e : orders) {
            call("ORDSETFOCUS", {text(e.order)});
            ASSERT_EQ(call("ORDSETFOCUS").str(), e.order);
            EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), e.count) << e.order;
            std::set<int64_t> seen;
            int64_t prev = -1;
            for (call("DBGOTOP"); !call("EOF").asLogical() && seen.size() <= static_cast<size_t>(rows); call("DBSKIP")) {
                seen.insert(call("RECNO").asInt64());
                const int64_t seq = call("FIELDGET", {num(2)}).asInt64();
                if (prev >= 0 && e.direction > 0) {
                    EXPECT_GE(seq, prev) << e.order;
                }
                if (prev >= 0 && e.direction < 0) {
                    EXPECT_LE(seq, prev) << e.order;
                }
                prev = seq;
            }
            EXPECT_EQ(static_cast<int64_t>(seen.size()), e.count) << e.order;
        }
    }

    std::string tablePath() { return path("runs.dbf"); }
    std::string bagPath() { return path("runs.cdx"); }
};

}  // namespace

// A process killed in the middle of a run of appends whose keys all go at the end of their
// tags: when it left the bag unmarked, the next open uses it as it is, without a rebuild, and
// finds every row through every order in key order; else the bag says it is damaged and
// DBREINDEX makes it whole. Rounds go on until one kill fell between two appends (on a loaded
// machine a kill lands inside an append's write about every other time).
TEST_F(RunsTest, KilledInARunOfAppendsAtTheEndOfEveryTag) {
    ASSERT_NO_FATAL_FAILURE(makeRunsTable());
    int whole = 0;
    for (int round = 0; round < 4 || (whole == 0 && round < 24); ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(killWhenReady({"appendloop", tablePath(), dir.string(), bagPath()}, std::chrono::milliseconds(15 * (round % 4))));
        const bool marked = rt::tables::indexLeftHalfWritten(bagPath());
        ASSERT_TRUE(use("runs.dbf", "R", false));
        const bool rebuilt = addBagOrRebuild(bagPath(), "runs.cdx");
        EXPECT_EQ(rebuilt, marked);
        if (!rebuilt) ++whole;
        everyOrderHoldsItsRows();
        call("DBCLOSEAREA");
        EXPECT_FALSE(rt::tables::indexLeftHalfWritten(bagPath()));
    }
    EXPECT_GT(whole, 0);
}

// A writer killed while a split's pages were going out leaves a tag header written and the
// new pages it points to not (past the end of the file), under the mark: the bag reports
// itself damaged, and DBREINDEX rebuilds every tag with its definition.
TEST_F(RunsTest, HalfWrittenSplitIsRebuiltWithEveryTag) {
    ASSERT_NO_FATAL_FAILURE(makeRunsTable());
    ASSERT_TRUE(use("runs.dbf", "R"));
    call("ORDLISTADD", {text(bagPath())});
    for (int i = 1; i <= 30; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text("K")});
        call("FIELDPUT", {num(2), num(i)});
        call("DBUNLOCK");
    }
    call("DBCLOSEAREA");
    std::string bytes;
    {
        std::ifstream in(bagPath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each tag header: its key text at 512 (length at 510, the zero byte counted), its root
    // page at 0. Every header gets a root one page past the end; the mark (offset 16) is set.
    const auto le16 = [&](size_t at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
    const auto putLe32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    int headers = 0;
    for (size_t at = 1024; at + 1024 <= bytes.size(); at += 512) {
        const int len = le16(at + 510);
        const std::string_view expr(bytes.data() + at + 512, static_cast<size_t>(len > 0 ? len - 1 : 0));
        if (len < 4 || len > 5 || (expr != "SEQ" && expr != "TAG") || bytes[at + 512 + static_cast<size_t>(len) - 1] != 0) continue;
        putLe32(at, static_cast<uint32_t>(bytes.size() + 512));
        ++headers;
    }
    ASSERT_EQ(headers, 5);
    putLe32(16, 1);
    {
        std::ofstream out(bagPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(rt::tables::indexLeftHalfWritten(bagPath()));
    ASSERT_TRUE(use("runs.dbf", "R", false));
    ASSERT_TRUE(addBagOrRebuild(bagPath(), "runs.cdx"));
    everyOrderHoldsItsRows();
    call("DBCLOSEAREA");
    EXPECT_FALSE(rt::tables::indexLeftHalfWritten(bagPath()));
    // Another terminal opens it as it would any sound bag.
    ASSERT_TRUE(use("runs.dbf", "R"));
    EXPECT_TRUE(errorOf([&] { call("ORDLISTADD", {text(bagPath())}); }).isNil());
    call("DBCLOSEAREA");
}

namespace {

class KilledAppenderTest : public OrderSharingTest {
protected:
    // KEYS.DBF with 10 rows and the tags SEQ and TAG in keys.cdx.
    void makeKeyedTable() {
        makeTable(path("keys.dbf"));
        ASSERT_TRUE(use("keys.dbf", "K", false));
        for (int i = 1; i <= 10; ++i) appendRowHere(i);
        for (const char* key : {"SEQ", "TAG"}) call("ORDCREATE", {text(path("keys.cdx")), text(key), text(key)});
        call("DBCLOSEAREA");
    }
    void appendRowHere(int seq) {
        do call("DBAPPEND"); while (call("NETERR").asLogical());
        call("FIELDPUT", {num(1), text("B")});
        call("FIELDPUT", {num(2), num(seq)});
        call("DBUNLOCK");
    }
    // The next open for writing: every row of the table through every order, or the bag
    // reporting itself damaged (then rebuilt). True when it was not damaged.
    bool everyRowInEveryOrder(const std::string& what) {
        EXPECT_TRUE(use("keys.dbf", "K", false)) << what;
        const bool rebuilt = addBagOrRebuild(path("keys.cdx"), "keys.cdx");
        const int64_t rows = call("LASTREC").asInt64();
        for (const char* order : {"SEQ", "TAG"}) {
            call("ORDSETFOCUS", {text(order)});
            EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), rows) << what << " " << order;
            std::set<int64_t> seen;
            for (call("DBGOTOP"); !call("EOF").asLogical() && seen.size() <= static_cast<size_t>(rows); call("DBSKIP"))
                seen.insert(call("RECNO").asInt64());
            EXPECT_EQ(static_cast<int64_t>(seen.size()), rows) << what << " " << order;
        }
        call("DBCLOSEAREA");
        return !rebuilt;
    }
};

}  // namespace

// A terminal killed with its append half done, another appending while it holds its row and
// after it died: at the next open for writing every row is found through every order, the
// dead terminal's row included.
TEST_F(KilledAppenderTest, RowsOfAKilledAppenderAreFoundThroughEveryOrder) {
    for (const char* point : {"blank", "values", "keyed"}) {
        for (bool alsoWhileItHolds : {true, false}) {
            const std::string what = std::string(point) + (alsoWhileItHolds ? ", appends while it holds its row" : "");
            SCOPED_TRACE(what);
            makeKeyedTable();
            ASSERT_TRUE(use("keys.dbf", "K"));
            call("ORDLISTADD", {text(path("keys.cdx"))});
            std::filesystem::remove(dir / "ready");
            WorkerProcess w({"appendhold", path("keys.dbf"), path("keys.cdx"), dir.string(), point});
            ASSERT_TRUE(w.started());
            for (int i = 0; i < 3000 && !std::filesystem::exists(dir / "ready"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_TRUE(std::filesystem::exists(dir / "ready"));
            if (alsoWhileItHolds)
                for (int i = 1; i <= 3; ++i) appendRowHere(100 + i);
            w.kill();
            w.wait();
            for (int i = 1; i <= 2; ++i) appendRowHere(200 + i);
            call("DBCLOSEAREA");
            EXPECT_TRUE(everyRowInEveryOrder(what));
        }
    }
}

// Killed at random moments of its appends while this terminal appends too, and this one
// appending after it: every row through every order, or the bag says it is damaged.
TEST_F(KilledAppenderTest, RandomKillsWhileAnotherAppendsLeaveNoRowUnkeyed) {
    makeKeyedTable();
    std::mt19937 random(15);
    std::string before = "made";   // how the last round left the bag, said if the next open fails
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(use("keys.dbf", "K"));
        const Value opened = errorOf([&] { call("ORDLISTADD", {text(path("keys.cdx"))}); });
        ASSERT_TRUE(opened.isNil()) << "the bag does not open at the round's start ("
                                    << rt::errorField(opened, rt::ErrField::Description).str() << " "
                                    << fileNameOf(opened) << "); the round before: " << before;
        std::filesystem::remove(dir / "ready");
        WorkerProcess w({"appendloop", path("keys.dbf"), dir.string(), path("keys.cdx")});
        ASSERT_TRUE(w.started());
        for (int i = 0; i < 3000 && !std::filesystem::exists(dir / "ready"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(dir / "ready"));
        for (int i = 1; i <= 20; ++i) appendRowHere(1000 * round + i);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        w.kill();
        w.wait();
        // Killed while its keys were going in, it left the bag marked: an error naming it.
        const Value err = errorOf([&] {
            for (int i = 1; i <= 2; ++i) appendRowHere(1000 * round + 500 + i);
        });
        if (!err.isNil()) {
            EXPECT_EQ(genCode(err), rt::eg::Corruption);
            EXPECT_NE(fileNameOf(err).find("keys.cdx"), std::string::npos);
        }
        call("DBCLOSEAREA");
        const bool clean = everyRowInEveryOrder("round " + std::to_string(round));
        before = std::string(err.isNil() ? "appends after the kill went in" : "appends after the kill refused") +
                 (clean ? ", bag found whole" : ", bag rebuilt");
    }
}

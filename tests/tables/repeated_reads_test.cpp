// Reads answered again without going to the files: a move to the record already in the buffer,
// a seek of the key sought last, the blank record past the end reached again. Each must give way
// to whatever changed what it was made from: another area's write, a ZAP, a reindex, a row
// appended by another terminal.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/tables/workarea.h"

#include "tests/tables/table_fixture.h"
#include "tests/tables/worker_process.h"

using namespace tabletest;
using rt::Value;

namespace {

class RepeatedReadsTest : public TableTest {
protected:
    // The worker's table with rows AA 1, BB 2, BB 3, CC 4, and a bag ordered by TAG.
    void SetUp() override {
        TableTest::SetUp();
        call("DBCREATE", {text(table()), workerStruct()});
        ASSERT_TRUE(use("keep.dbf", "K", false));
        const char* tags[] = {"AA", "BB", "BB", "CC"};
        for (int i = 0; i < 4; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(tags[i])});
            call("FIELDPUT", {num(2), num(i + 1)});
        }
        call("ORDCREATE", {text(bag()), text("TAG"), text("TAG")});
        call("DBCLOSEAREA");
    }
    std::string table() const { return path("keep.dbf"); }
    std::string bag() const { return path("keep.cdx"); }

    bool openKeep(const std::string& alias, bool shared) {
        if (!use("keep.dbf", alias, shared)) return false;
        call("ORDLISTADD", {text(bag())});
        call("ORDSETFOCUS", {num(1)});
        return true;
    }
    static void select(const char* alias) { call("DBSELECTAREA", {text(alias)}); }
    static int64_t seq() { return call("FIELDGET", {num(2)}).asInt64(); }
    static std::string tag() { return call("FIELDGET", {num(1)}).str(); }
    static int64_t recNo() { return call("RECNO").asInt64(); }
    static bool eof() { return call("EOF").asLogical(); }
    static bool seek(const std::string& key, bool soft = false, bool last = false) {
        return call("DBSEEK", {text(key), yes(soft), yes(last)}).asLogical();
    }
    // Another area of this process writes SEQ of record n.
    void otherAreaWrites(int64_t n, int64_t value) {
        ASSERT_TRUE(use("keep.dbf", "OTHER"));
        call("DBGOTO", {num(static_cast<double>(n))});
        ASSERT_TRUE(call("DBRLOCK").asLogical());
        call("FIELDPUT", {num(2), num(static_cast<double>(value))});
        call("DBCLOSEAREA");
    }
};

// How the first area holds the table while it stands on record 2.
enum class Hold { SharedUnlocked, FileLockReleased };

TEST_F(RepeatedReadsTest, AMoveToTheRecordStoodOnSeesAnotherAreasWrite) {
    for (Hold how : {Hold::SharedUnlocked, Hold::FileLockReleased}) {
        SCOPED_TRACE(how == Hold::SharedUnlocked ? "shared, unlocked" : "file lock taken and released");
        ASSERT_TRUE(use("keep.dbf", "A"));
        if (how == Hold::FileLockReleased) {
            ASSERT_TRUE(call("FLOCK").asLogical());
        }
        call("DBGOTO", {num(2)});
        const int64_t before = seq();
        if (how == Hold::FileLockReleased) call("DBUNLOCK");
        otherAreaWrites(2, before + 40);
        select("A");
        call("DBGOTO", {num(2)});
        EXPECT_EQ(seq(), before + 40);
        call("DBCLOSEAREA");
    }
}

TEST_F(RepeatedReadsTest, AMoveToTheRecordStoodOnAfterAZapReadsTheNewRecord) {
    ASSERT_TRUE(use("keep.dbf", "A", false));
    call("DBGOTO", {num(1)});
    ASSERT_EQ(tag(), "AA");
    call("DBZAP");
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("ZZ")});
    call("DBCOMMIT");
    call("DBGOTO", {num(1)});
    EXPECT_EQ(tag(), "ZZ");
    call("DBGOTO", {num(1)});   // and again, now standing on it
    EXPECT_EQ(tag(), "ZZ");
}

// Hooks with no order that note the record's SEQ when the table is rewritten whole.
struct RewriteWatcher : rt::tables::IndexHooks {
    double* seen;
    explicit RewriteWatcher(double* s) : seen(s) {}
    bool ordered() const override { return false; }
    rt::tables::RecNo firstRecord(rt::tables::WorkArea&) override { return 0; }
    rt::tables::RecNo lastRecord(rt::tables::WorkArea&) override { return 0; }
    rt::tables::RecNo nextRecord(rt::tables::WorkArea&, int) override { return 0; }
    bool seek(rt::tables::WorkArea&, const Value&, bool, bool) override { return false; }
    void recordChanging(rt::tables::WorkArea&) override {}
    void recordWritten(rt::tables::WorkArea&, bool) override {}
    void tableRewritten(rt::tables::WorkArea& wa) override { *seen = wa.getField(2).asDouble(); }
    void flush(rt::tables::WorkArea&) override {}
    void close(rt::tables::WorkArea&) override {}
};

TEST_F(RepeatedReadsTest, ThePackSeesTheRecordStoodOnAsItWasBeforeTheRewrite) {
    ASSERT_TRUE(use("keep.dbf", "A", false));
    call("DBGOTO", {num(1)});
    call("DBDELETE");
    call("DBGOTO", {num(3)});
    ASSERT_EQ(seq(), 3);        // the table holds the records in memory again
    call("DBGOTO", {num(2)});   // not looked at: SEQ 2 here, SEQ 3 at 2 once packed
    double seen = 0;
    rt::tables::areas().current()->setIndexHooks(std::make_unique<RewriteWatcher>(&seen));
    call("DBPACK");
    EXPECT_EQ(seen, 2);
}

TEST_F(RepeatedReadsTest, AMoveToTheRecordStoodOnKeepsNoChangeLeftInTheBuffer) {
    ASSERT_TRUE(use("keep.dbf", "A", false));
    call("DBGOTO", {num(3)});
    call("FIELDPUT", {num(2), num(77)});
    call("DBGOTO", {num(3)});   // written on the way
    EXPECT_EQ(seq(), 77);
    call("DBGOTO", {num(3)});
    EXPECT_EQ(seq(), 77);
}

TEST_F(RepeatedReadsTest, ASeekRepeatedLandsWhereTheFirstDid) {
    struct Case {
        const char* key;
        bool soft, last;
        bool found;
        int64_t rec;   // 0: end of file
    };
    const Case cases[] = {
        {"BB", false, false, true, 2}, {"BB", false, true, true, 3}, {"AA", false, false, true, 1},
        {"BA", true, false, false, 2}, {"BA", false, false, false, 0}, {"ZZ", true, false, false, 0},
        {"CC", false, true, true, 4},
    };
    ASSERT_TRUE(openKeep("A", false));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.soft ? " soft" : "") + (c.last ? " last" : ""));
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(seek(c.key, c.soft, c.last), c.found);
            if (c.rec == 0) {
                EXPECT_TRUE(eof());
            } else {
                EXPECT_EQ(recNo(), c.rec);
            }
            call("DBGOTOP");   // the cursor moves away between the two seeks
        }
    }
}

TEST_F(RepeatedReadsTest, ASeekAgainSeesAKeyAnotherAreaAppended) {
    ASSERT_TRUE(openKeep("A", true));
    EXPECT_FALSE(seek("DD"));
    ASSERT_TRUE(openKeep("B", true));
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("DD")});
    call("FIELDPUT", {num(2), num(5)});
    call("DBUNLOCK");
    select("A");
    EXPECT_TRUE(seek("DD"));
    EXPECT_EQ(seq(), 5);
}

TEST_F(RepeatedReadsTest, ASeekAgainSeesAKeyThisAreaChanged) {
    ASSERT_TRUE(openKeep("A", true));
    ASSERT_TRUE(seek("BB"));
    ASSERT_EQ(recNo(), 2);
    ASSERT_TRUE(call("DBRLOCK").asLogical());
    call("FIELDPUT", {num(1), text("AB")});   // now sorted where the entry sought stood
    call("DBUNLOCK");
    EXPECT_TRUE(seek("BB"));
    EXPECT_EQ(recNo(), 3);
}

TEST_F(RepeatedReadsTest, ASeekAgainAfterAZapFindsNothing) {
    ASSERT_TRUE(openKeep("A", false));
    ASSERT_TRUE(seek("AA"));
    call("DBZAP");
    EXPECT_FALSE(seek("AA"));
    EXPECT_TRUE(eof());
}

TEST_F(RepeatedReadsTest, ASeekAgainAfterAReindexFollowsTheRebuiltTag) {
    ASSERT_TRUE(openKeep("A", false));
    ASSERT_TRUE(seek("BB"));
    ASSERT_EQ(recNo(), 2);
    // Record 2 changed with no order open: the bag no longer knows it until rebuilt.
    call("ORDLISTCLEAR");
    call("DBGOTO", {num(2)});
    call("FIELDPUT", {num(1), text("QQ")});
    call("DBCOMMIT");
    call("ORDLISTADD", {text(bag())});
    call("ORDSETFOCUS", {num(1)});
    call("DBREINDEX");
    EXPECT_TRUE(seek("BB"));
    EXPECT_EQ(recNo(), 3);
    EXPECT_TRUE(seek("QQ"));
    EXPECT_EQ(recNo(), 2);
}

TEST_F(RepeatedReadsTest, ASeekAgainSeesARowAnotherTerminalAppended) {
    ASSERT_TRUE(openKeep("A", true));
    EXPECT_FALSE(seek("W "));
    WorkerProcess w({"append", table(), "1", "W", bag()});
    ASSERT_TRUE(w.started());
    ASSERT_EQ(w.wait(), 0) << "the other terminal did not append its row";
    EXPECT_TRUE(seek("W "));
    EXPECT_EQ(tag(), "W ");
}

TEST_F(RepeatedReadsTest, TheRecordPastTheEndIsBlankEachTimeItIsReached) {
    ASSERT_TRUE(openKeep("A", true));
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_FALSE(seek("ZZ"));
        EXPECT_EQ(tag(), "  ");
        EXPECT_EQ(seq(), 0);
        call("DBGOTO", {num(4)});
        EXPECT_EQ(tag(), "CC");
        call("DBGOTO", {num(99)});
        EXPECT_TRUE(eof());
        EXPECT_EQ(tag(), "  ");
        call("DBGOTO", {num(1)});
    }
}

}  // namespace

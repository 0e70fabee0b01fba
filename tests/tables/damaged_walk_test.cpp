// Walks over a bag that disagrees with itself or with the table: a walk in either direction,
// and a walk that goes back to a record and moves on from it, end or stop with the
// damaged-index error naming the bag; never an endless walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "runtime/tables/cdx.h"
#include "tests/support/source_dir.h"
#include "tests/tables/fuzz/bag_input.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;
using namespace rt::tables;

namespace {

constexpr int kRows = 600;
constexpr int kStepLimit = 20 * kRows;   // far more than any sound walk takes

class DamagedWalkTest : public TableTest {
protected:
    // STAFF: NAME C 10 ("N0001".. in record order), with the tag NAME in staff.cdx.
    void makeStaff() {
        std::filesystem::remove(dir / "staff.cdx");
        call("DBCREATE", {text(path("staff.dbf")), Value::array({row({text("NAME"), text("C"), num(10), num(0)})})});
        ASSERT_TRUE(use("staff.dbf", "STAFF", false));
        for (int i = 1; i <= kRows; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(nameOf(i))});
        }
        call("ORDCREATE", {text(path("staff.cdx")), text("NAME"), text("NAME")});
        call("DBCLOSEAREA");
    }
    static std::string nameOf(int i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "N%04d", i);
        return buf;
    }

    // The tag's leaf pages, left to right (a page's number is its offset in the file).
    std::vector<uint32_t> leaves() {
        auto bag = CdxBag::open(path("staff.cdx"), true, true);
        CdxTree& tree = bag->find("NAME")->tree();
        CdxStore::Access a(bag->store(), false);
        std::vector<uint32_t> out;
        for (CdxPos p = tree.first(); !p.atEnd(); tree.next(p))
            if (out.empty() || out.back() != p.leaf) out.push_back(p.leaf);
        return out;
    }

    // Sets a 4-byte link of a page in the bag's file (4: left, 8: right).
    void setLink(uint32_t page, int at, uint32_t to) {
        std::string bytes = readBytes(dir / "staff.cdx");
        std::memcpy(bytes.data() + page + at, &to, 4);   // little-endian, as the file
        writeBytes(dir / "staff.cdx", bytes);
    }

    // Runs `step` until `done` or the step limit; the error raised meanwhile, or nil. `steps`
    // counts the steps taken.
    Value walk(const std::function<void()>& start, const std::function<bool()>& done, const std::function<void()>& step,
               int& steps) {
        steps = 0;
        return errorOf([&] {
            start();
            while (!done() && steps < kStepLimit) {
                step();
                ++steps;
            }
        });
    }

    void expectDamageNamed(const Value& err, const std::string& what) {
        ASSERT_FALSE(err.isNil()) << what;
        EXPECT_EQ(genCode(err), rt::eg::Corruption) << what;
        EXPECT_NE(fileNameOf(err).find("staff.cdx"), std::string::npos) << what;
    }

    bool atEof() { return call("EOF").asLogical(); }
    bool atBof() { return call("BOF").asLogical(); }
};

}  // namespace

// A leaf linked back to itself: the walk that follows that link stops with the error; the
// other direction walks every row.
TEST_F(DamagedWalkTest, WalksOverALoopingLeafLinkEnd) {
    struct Case {
        const char* damage;
        int link;            // 4 left, 8 right
        bool toItself;       // else to the last leaf
        bool forwardFails, backwardFails;
    } cases[] = {
        {"left link to its own page", 4, true, false, true},
        {"right link to its own page", 8, true, true, false},
        {"left link to a later page", 4, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        makeStaff();
        const std::vector<uint32_t> pages = leaves();
        ASSERT_GE(pages.size(), 3u);
        const uint32_t page = pages[1];
        setLink(page, c.link, c.toItself ? page : pages.back());
        ASSERT_TRUE(use("staff.dbf", "STAFF"));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        int steps = 0;
        Value err = walk([] { call("DBGOTOP"); }, [&] { return atEof(); }, [] { call("DBSKIP"); }, steps);
        EXPECT_LT(steps, kStepLimit);
        if (c.forwardFails) expectDamageNamed(err, "forward");
        else EXPECT_TRUE(err.isNil() && steps == kRows) << steps;
        call("DBCLOSEAREA");

        ASSERT_TRUE(use("staff.dbf", "STAFF"));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        err = walk([] { call("DBGOBOTTOM"); }, [&] { return atBof(); }, [] { call("DBSKIP", {num(-1)}); }, steps);
        EXPECT_LT(steps, kStepLimit);
        if (c.backwardFails) expectDamageNamed(err, "backward");
        else EXPECT_TRUE(err.isNil() && steps == kRows) << steps;
        call("DBCLOSEAREA");
    }
}

// The loop "seek the current record's key, go back to the record, skip": when the record is
// not where its key says (its bytes changed without the index, or the bag holds a stale entry
// for it besides its own), moving on from where the key would be would revisit rows forever.
// The walk stops with the damaged-index error instead, and stays stopped until DBREINDEX.
TEST_F(DamagedWalkTest, RepositioningOnARecordTheBagDisagreesWithStops) {
    using DbfChange = std::function<void(std::string&, size_t header, size_t recLen)>;
    struct Case {
        const char* damage;
        DbfChange changeTable;                                  // on the DBF bytes
        std::function<void(const std::string&)> changeBag;     // on the bag file
    } cases[] = {
        {"one record changed without the index",
         [](std::string& dbf, size_t header, size_t recLen) { std::memcpy(&dbf[header + 299 * recLen + 1], "A000X", 5); },
         nullptr},
        {"every record changed without the index",
         [](std::string& dbf, size_t header, size_t recLen) {
             for (int i = 0; i < kRows; ++i) std::memcpy(&dbf[header + i * recLen + 1], nameOf(kRows - i).data(), 5);
         },
         nullptr},
        {"a stale entry for a record besides its own", nullptr,
         [](const std::string& bag) {
             auto b = CdxBag::open(bag, false, true);
             b->find("NAME")->insert(cdxkey::character(nameOf(500), 10), 300);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        makeStaff();
        std::string dbf = readBytes(dir / "staff.dbf");
        const size_t header = static_cast<uint8_t>(dbf[8]) | static_cast<size_t>(static_cast<uint8_t>(dbf[9])) << 8;
        const size_t recLen = static_cast<uint8_t>(dbf[10]) | static_cast<size_t>(static_cast<uint8_t>(dbf[11])) << 8;
        if (c.changeTable) c.changeTable(dbf, header, recLen);
        writeBytes(dir / "staff.dbf", dbf);
        if (c.changeBag) c.changeBag(path("staff.cdx"));

        ASSERT_TRUE(use("staff.dbf", "STAFF"));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        int steps = 0;
        Value err = walk([] { call("DBGOTOP"); }, [&] { return atEof(); },
                         [] {
                             const Value here = call("RECNO");
                             call("DBSEEK", {call("FIELDGET", {num(1)})});
                             call("DBGOTO", {here});
                             call("DBSKIP");
                         },
                         steps);
        EXPECT_LT(steps, kStepLimit);
        expectDamageNamed(err, "seek, go back, skip");
        expectDamageNamed(errorOf([] { call("DBGOTOP"); }), "after the error");
        call("DBCLOSEAREA");

        // Rebuilt, the same loop visits every row once.
        ASSERT_TRUE(use("staff.dbf", "STAFF", false));
        call("ORDLISTADD", {text(path("staff.cdx"))});
        call("DBREINDEX");
        err = walk([] { call("DBGOTOP"); }, [&] { return atEof(); },
                   [] {
                       const Value here = call("RECNO");
                       call("DBSEEK", {call("FIELDGET", {num(1)})});
                       call("DBGOTO", {here});
                       call("DBSKIP");
                   },
                   steps);
        EXPECT_TRUE(err.isNil());
        EXPECT_EQ(steps, kRows);
        call("DBCLOSEAREA");
    }
}

// Records an order rightly lacks (outside its FOR condition, or a unique order's later
// duplicates) and records outside the scope are no damage: going back to them and moving on
// works as ever.
TEST_F(DamagedWalkTest, RecordsAnOrderRightlyLacksAreNoDamage) {
    makeStaff();
    ASSERT_TRUE(use("staff.dbf", "STAFF", false));
    for (int i = 1; i <= 20; ++i) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text("N0005")});   // duplicates of record 5
    }
    call("ORDCONDSET", {text("NAME < 'N03'")});
    call("ORDCREATE", {text(path("staff.cdx")), text("LOW"), text("NAME")});
    call("ORDCREATE", {text(path("staff.cdx")), text("ONCE"), text("NAME"), Value(), yes()});
    call("DBCLOSEAREA");
    ASSERT_TRUE(use("staff.dbf", "STAFF"));
    call("ORDLISTADD", {text(path("staff.cdx"))});
    struct Case {
        const char* order;
        int record, next;   // going back to `record` and skipping lands on `next`
    } cases[] = {{"LOW", 400, 0}, {"LOW", 5, 601}, {"ONCE", 610, 6}, {"NAME", 610, 611}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + std::to_string(c.record));
        call("ORDSETFOCUS", {text(c.order)});
        call("DBGOTOP");
        call("DBGOTO", {num(c.record)});
        Value err = errorOf([] { call("DBSKIP"); });
        EXPECT_TRUE(err.isNil());
        if (c.next) EXPECT_EQ(call("RECNO").asInt64(), c.next);
        else EXPECT_TRUE(atEof());
    }
    call("ORDSETFOCUS", {text("NAME")});
    call("ORDSCOPE", {num(0), text("N01")});
    call("ORDSCOPE", {num(1), text("N01")});
    call("DBGOTO", {num(50)});
    EXPECT_TRUE(errorOf([] { call("DBSKIP"); }).isNil());
}

// The index corpus as bags over a small table, as the index fuzz target drives them: every
// walk over their orders ends.
TEST_F(DamagedWalkTest, CorpusBagsWalkToAnEnd) {
    int bags = 0;
    for (const auto& e : std::filesystem::directory_iterator(testsupport::sourceDir() / "tests" / "tables" / "corpus")) {
        if (e.path().extension() != ".cdx") continue;
        const std::string bytes = readBytes(e.path());
        EXPECT_TRUE(walkBagInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.string())) << e.path();
        ++bags;
    }
    EXPECT_GT(bags, 0);
}

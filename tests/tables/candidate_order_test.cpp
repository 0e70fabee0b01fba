// A candidate tag (one entry per key, a duplicate refused) in a work area's bag: a write or an
// append whose key another record already holds is refused whole, before the table or any tag
// changes, whether the table is shared, held under its file lock or open exclusively.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/tables/cdx.h"
#include "tests/tables/cdx_defs.h"
#include "tests/tables/table_fixture.h"

using namespace tabletest;
using rt::tables::CdxBag;
using rt::tables::cdxkey::character;

namespace {

enum class Mode { Shared, Held, Exclusive };

struct ModeCase {
    Mode mode;
    const char* name;
};

const ModeCase kModes[] = {{Mode::Shared, "compartida"}, {Mode::Held, "bloqueada"}, {Mode::Exclusive, "exclusiva"}};

using Rows = std::vector<std::pair<std::string, int64_t>>;   // "CODE/NAME" and record, in order

class CandidateOrderTest : public TableTest {
protected:
    // CODES: CODE C 4, NAME C 10; a bag with an ordinary tag on NAME first (so that it is the
    // one a half-done change would touch) and a candidate tag on CODE.
    void makeCodes() {
        call("DBCREATE", {text(path("codes.dbf")), Value::array({row({text("CODE"), text("C"), num(4), num(0)}),
                                                                   row({text("NAME"), text("C"), num(10), num(0)})})});
        ASSERT_TRUE(use("codes.dbf", "CODES", false));
        for (const auto& [code, name] : kRows) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(code)});
            call("FIELDPUT", {num(2), text(name)});
        }
        call("DBCLOSEAREA");
        auto bag = CdxBag::create(path("codes.cdx"));
        auto& byName = bag->addTag(cdxtest::charTag("BYNAME", 10, "NAME"));
        auto code = cdxtest::charTag("CODE", 4, "CODE");
        code.candidate = true;
        auto& byCode = bag->addTag(code);
        uint32_t rec = 0;
        for (const auto& [c, n] : kRows) {
            ++rec;
            byName.insert(character(n, 10), rec);
            byCode.insert(character(c, 4), rec);
        }
        bag->noteRecords(rec);
    }

    void open(Mode mode) {
        ASSERT_TRUE(use("codes.dbf", "CODES", mode != Mode::Exclusive));
        call("ORDLISTADD", {text(path("codes.cdx"))});
        if (mode == Mode::Held) {
            ASSERT_TRUE(call("FLOCK").asLogical());
        }
    }

    // Puts the fields of the current record (locking it on a shared table).
    void put(const std::string& code, const std::string& name) {
        call("DBRLOCK", {call("RECNO")});
        call("FIELDPUT", {num(1), text(code)});
        call("FIELDPUT", {num(2), text(name)});
    }

    // Gives the current record a code another record holds: refused, the bag left unmarked;
    // then the code `fixed` in its place, stored.
    void refuseThenStore(const std::string& code, const std::string& fixed, const std::string& name) {
        put(code, name);
        expectRefused(errorOf([&] { call("DBCOMMIT"); }));
        EXPECT_FALSE(bagMarked());
        put(fixed, name);
        ASSERT_TRUE(errorOf([&] { call("DBCOMMIT"); }).isNil());
    }

    Rows walk(const char* tag) {
        call("ORDSETFOCUS", {text(tag)});
        Rows out;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            out.emplace_back(call("FIELDGET", {num(1)}).str() + "/" + call("FIELDGET", {num(2)}).str(), call("RECNO").asInt64());
        return out;
    }

    // Both orders list exactly `byName` and `byCode`, counted as many.
    void expectOrders(const Rows& byName, const Rows& byCode) {
        EXPECT_EQ(walk("BYNAME"), byName);
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), static_cast<int64_t>(byName.size()));
        EXPECT_EQ(walk("CODE"), byCode);
        EXPECT_EQ(call("ORDKEYCOUNT").asInt64(), static_cast<int64_t>(byCode.size()));
    }

    // The bag reopened by a fresh shared area: no damage, both orders as given.
    void expectReopened(const Rows& byName, const Rows& byCode) {
        call("DBCLOSEALL");
        ASSERT_TRUE(use("codes.dbf", "CODES"));
        ASSERT_TRUE(errorOf([&] { call("ORDLISTADD", {text(path("codes.cdx"))}); }).isNil());
        expectOrders(byName, byCode);
    }

    // Whether a bag's file carries the "being written" mark. Where an open file cannot be read
    // by another handle (Windows share modes) it reads as unmarked; the reopening checks that
    // follow every refusal then tell a marked bag, which would refuse to open.
    bool marked(const char* file) {
        const std::string bytes = readBytes(dir / file);
        return bytes.size() > 16 && bytes[16] != 0;
    }
    bool bagMarked() { return marked("codes.cdx"); }

    static void expectRefused(const Value& err) {
        ASSERT_FALSE(err.isNil()) << "the duplicate was stored";
        EXPECT_EQ(genCode(err), rt::eg::Corruption);
        EXPECT_NE(rt::errorField(err, rt::ErrField::Description).str().find("clave duplicada en la etiqueta CODE"),
                  std::string::npos);
        EXPECT_NE(fileNameOf(err).find("codes.cdx"), std::string::npos);
    }

    static inline const std::vector<std::pair<std::string, std::string>> kRows = {
        {"A001", "ANA"}, {"B002", "BEA"}, {"C003", "CARLOS"}};
    const Rows byName_ = {{"A001/ANA       ", 1}, {"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}};
    const Rows byCode_ = byName_;
};

}  // namespace

// A stored record given another's code: refused with the record, both tags and the bag as they
// were; corrected, it is written and every order follows it.
TEST_F(CandidateOrderTest, DuplicateOnWriteChangesNothing) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        makeCodes();
        open(m.mode);
        call("DBGOTO", {num(2)});
        put("A001", "ZACARIAS");   // its name moves too: the ordinary tag must not follow
        expectRefused(errorOf([&] { call("DBCOMMIT"); }));
        EXPECT_FALSE(bagMarked());
        // Still refused while the duplicate stands; nothing half done by the first refusal.
        expectRefused(errorOf([&] { call("DBGOTOP"); }));
        put("D004", "ZACARIAS");
        ASSERT_TRUE(errorOf([&] { call("DBCOMMIT"); }).isNil());
        const Rows byName = {{"A001/ANA       ", 1}, {"C003/CARLOS    ", 3}, {"D004/ZACARIAS  ", 2}};
        const Rows byCode = {{"A001/ANA       ", 1}, {"C003/CARLOS    ", 3}, {"D004/ZACARIAS  ", 2}};
        expectOrders(byName, byCode);
        expectReopened(byName, byCode);
        call("DBCLOSEALL");
    }
}

// An appended record with a code already there: refused before its row is written.
TEST_F(CandidateOrderTest, DuplicateOnAppendChangesNothing) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        makeCodes();
        open(m.mode);
        call("DBAPPEND");
        ASSERT_NO_FATAL_FAILURE(refuseThenStore("C003", "E005", "ABEL"));
        const Rows byName = {{"E005/ABEL      ", 4}, {"A001/ANA       ", 1}, {"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}};
        const Rows byCode = {{"A001/ANA       ", 1}, {"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}, {"E005/ABEL      ", 4}};
        expectOrders(byName, byCode);
        expectReopened(byName, byCode);
        call("DBCLOSEALL");
    }
}

// Closing on a refused change is refused as well: the area stays open with the change to be
// corrected, while the table and the bag, read by another area, are as they were.
TEST_F(CandidateOrderTest, CloseWithARefusedChangeKeepsItToBeCorrected) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        makeCodes();
        open(m.mode);
        call("DBGOTO", {num(3)});
        put("B002", "ZOE");
        expectRefused(errorOf([&] { call("DBCLOSEAREA"); }));
        EXPECT_TRUE(call("USED").asLogical());
        EXPECT_FALSE(bagMarked());
        if (m.mode != Mode::Exclusive) {
            ASSERT_TRUE(use("codes.dbf", "OTHER"));
            ASSERT_TRUE(errorOf([&] { call("ORDLISTADD", {text(path("codes.cdx"))}); }).isNil());
            expectOrders(byName_, byCode_);
            call("DBCLOSEAREA");
            call("DBSELECTAREA", {text("CODES")});
        }
        put("C003", "CARLOS");
        ASSERT_TRUE(errorOf([&] { call("DBCLOSEAREA"); }).isNil());
        expectReopened(byName_, byCode_);
        call("DBCLOSEALL");
    }
}

// A second bag held before the refusing one (its path sorts first) is let go unchanged.
TEST_F(CandidateOrderTest, RefusalLeavesEveryBagOfTheAreaAsItWas) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        makeCodes();
        open(m.mode);
        call("ORDCREATE", {text(path("byname.cdx")), text("BYNAME2"), text("NAME")});
        call("DBGOTO", {num(1)});
        put("C003", "ZACARIAS");
        expectRefused(errorOf([&] { call("DBCOMMIT"); }));
        EXPECT_FALSE(bagMarked());
        // Held or exclusive, the new bag's pages wait in memory under its mark until commit.
        if (m.mode == Mode::Shared) {
            EXPECT_FALSE(marked("byname.cdx"));
        }
        put("A001", "ZACARIAS");
        ASSERT_TRUE(errorOf([&] { call("DBCOMMIT"); }).isNil());
        const Rows byName = {{"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}, {"A001/ZACARIAS  ", 1}};
        const Rows byCode = {{"A001/ZACARIAS  ", 1}, {"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}};
        EXPECT_EQ(walk("BYNAME2"), byName);
        expectOrders(byName, byCode);
        expectReopened(byName, byCode);
        ASSERT_TRUE(errorOf([&] { call("ORDLISTADD", {text(path("byname.cdx"))}); }).isNil());
        EXPECT_EQ(walk("BYNAME2"), byName);
        call("DBCLOSEALL");
    }
}

// Another area's committed key is seen by the refusal, as another process's is: each look at
// the tag is made under the bag's write lock, after the changes committed before it.
TEST_F(CandidateOrderTest, KeyCommittedByAnotherAreaIsRefused) {
    makeCodes();
    open(Mode::Shared);
    ASSERT_TRUE(use("codes.dbf", "OTHER"));
    call("ORDLISTADD", {text(path("codes.cdx"))});
    call("DBGOTO", {num(1)});
    put("X009", "ANA");
    call("DBCOMMIT");
    call("DBSELECTAREA", {text("CODES")});
    call("DBGOTO", {num(2)});
    ASSERT_NO_FATAL_FAILURE(refuseThenStore("X009", "B002", "BEA"));   // back to its own code
    call("DBAPPEND");
    ASSERT_NO_FATAL_FAILURE(refuseThenStore("X009", "E005", "ABEL"));
    const Rows byName = {{"E005/ABEL      ", 4}, {"X009/ANA       ", 1}, {"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}};
    const Rows byCode = {{"B002/BEA       ", 2}, {"C003/CARLOS    ", 3}, {"E005/ABEL      ", 4}, {"X009/ANA       ", 1}};
    expectReopened(byName, byCode);
}

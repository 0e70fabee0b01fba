// The table access layer over the table engine: borrowing an open alias, the bookkeeping of
// areas 1..15, the bounded retries of opens, locks and appends.
#include "app/shell/tableaccess.h"

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/startup.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"
#include "tests/app/child_process.h"

namespace apptest {
namespace {

using rt::Value;

// The question expected when EMPL cannot be opened, whether the holder is another area of this
// process or another process.
const std::string kEmplBusy = rt::uiText<u8"FICHERO EMPL NO ESTA DISPONIBLE. ¿ Desea reintentar ?">;

// Fixture that drives the access layer through the runtime's functions by name, as scripts do.
// Each test starts with EMPL.DBF closed, holding A1, A2 and A3, with two index files beside it and
// area 1 selected.
class TableAccessTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        call("ERRORSYS");
        app::declareAccessBookkeeping();
        call("DBCREATE", {text("EMPL.DBF"), Value::array({Value::array({text("CODTRA"), text("C"), num(12), num(0)})})});
        // The first argument asks for a new area and the last, false, for exclusive use while the
        // rows and index files are made.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMPL.DBF"), text("SETUP"), Value::logical(false)});
        for (const char* code : {"A1", "A2", "A3"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(code)});
        }
        // The index files the tests set with ABRIR.
        call("ORDCREATE", {text("NMCTTRX1.CDX"), text("CODTRA"), text("CODTRA")});
        call("ORDCREATE", {text("NMCTTRX2.CDX"), text("CODTRA"), text("CODTRA")});
        call("DBCLOSEAREA");
        call("DBSELECTAREA", {num(1)});
    }
    void TearDown() override {
        call("DBCLOSEALL");
        AppTest::TearDown();
    }
    // The bookkeeping arrays are read from the runtime's variables. Areas count from 1 and items
    // from 0, so area 3 is item 2, and area 0 must not be passed.
    Value book(const char* array, int area) { return rt::runtime().memvars.get(array).arr()->items[area - 1]; }
    // Opens EMPL shared in a given area under an alias, as another screen would have.
    void openIn(int area, const char* alias, bool shared = true) {
        // The false first argument below opens in the current area, so the area is selected first;
        // it is still selected on return. A failed ASSERT leaves only this helper, not the test
        // that called it.
        call("DBSELECTAREA", {num(area)});
        ASSERT_TRUE(call("DBUSEAREA", {Value::logical(false), Value(), text("EMPL.DBF"), text(alias),
                                       Value::logical(shared)})
                        .asLogical());
    }
    // Counts exact matches among everything the port has shown so far, so a later check in the
    // same test must include the earlier showings.
    size_t shownOf(const std::string& message) {
        size_t n = 0;
        for (const app::ui::Shown& s : port().shown()) n += s.message == message;
        return n;
    }
};

TEST_F(TableAccessTest, OpensInTheLowestFreeAreaAndCloses) {
    ASSERT_TRUE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("C"), text("NMCTTRX1.CDX"), text("NMCTTRX2.CDX")})
                    .asLogical());
    EXPECT_EQ(call("SELECT").asInt64(), 1);
    EXPECT_EQ(call("ALIAS").str(), "EMPL");
    // The index files given to ABRIR are kept as one text, separated by a blank, in the slot of
    // the area it took. CERRAR puts a single blank back there.
    EXPECT_EQ(book("INDICES", 1).str(), "NMCTTRX1.CDX NMCTTRX2.CDX");
    EXPECT_EQ(call("CERRAR").asInt64(), 0);
    EXPECT_EQ(call("ALIAS", {num(1)}).str(), "");
    EXPECT_EQ(book("INDICES", 1).str(), " ");
    EXPECT_TRUE(port().shown().empty());
}

// An alias open in area 3 while area 2 is free is still found, and borrowed rather than
// opened twice; giving it back keeps it open at its record.
TEST_F(TableAccessTest, BorrowsAnAliasOpenPastAGap) {
    openIn(3, "EMPL");
    call("DBGOTO", {num(2)});
    call("DBSELECTAREA", {num(1)});
    // The alias was opened in capitals and is asked for in small letters: the search ignores case.
    EXPECT_TRUE(call("USADA", {text("empl")}).asLogical());
    // False does not mean that no table is at hand. ABRIR warns that the alias is in use, selects
    // area 3 and goes to record 1, after noting in ABIERTA that the area was already open and in
    // ULT_REC that it stood at record 2.
    EXPECT_FALSE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("")}).asLogical());
    EXPECT_EQ(port().last().message, rt::uiText<u8"Atención..... Alias   << EMPL >>   ya está en uso.....">);
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención.... Error">);
    EXPECT_EQ(call("SELECT").asInt64(), 3);
    EXPECT_EQ(call("RECNO").asInt64(), 1);   // at its first record
    EXPECT_TRUE(book("ABIERTA", 3).asLogical());
    EXPECT_EQ(book("ULT_REC", 3).asInt64(), 2);
    // Neither call closes the borrowed area. Its alias survives and the record goes back from 1 to
    // 2, the number kept in ULT_REC.
    call("CERRAR");
    call("CERRAR", {text("EMPL")});
    EXPECT_EQ(call("ALIAS", {num(3)}).str(), "EMPL");
    EXPECT_EQ(call("RECNO").asInt64(), 2);
    EXPECT_EQ(call("ALIAS", {num(2)}).str(), "");
}

TEST_F(TableAccessTest, RefusesPastTheFifteenthArea) {
    // Takes every area ABRIR may use, with E1 to E15 all sharing the same file. Area 16 is free in
    // the engine but must stay unused, and the message names the file, EMPL, not the alias OTRA.
    for (int area = 1; area <= 15; ++area) openIn(area, ("E" + std::to_string(area)).c_str());
    EXPECT_FALSE(call("ABRIR", {text("OTRA"), text("EMPL.DBF"), text("")}).asLogical());
    EXPECT_EQ(port().last().message, rt::uiText<u8"No hay áreas de trabajo libres para abrir EMPL.">);
    EXPECT_EQ(call("ALIAS", {num(16)}).str(), "");
}

// A port that, asked whether to retry, lets the holder go first (the other terminal closes).
class ReleasingPort : public app::ui::ScriptedPort {
public:
    int choose(const app::ui::Choice& c) override {
        // The scripted port records the question and supplies the answer first; 1 is the first
        // button, yes.
        int answer = ScriptedPort::choose(c);
        if (answer == 1) {
            // Closing the holder means selecting area 20, so the area ABRIR was working in is
            // saved and selected again. Otherwise the retry would go on in the holder's area.
            int64_t previous = rt::runtime().call("SELECT").asInt64();
            rt::runtime().call("DBSELECTAREA", {num(20)});
            rt::runtime().call("DBCLOSEAREA");
            rt::runtime().call("DBSELECTAREA", {num(previous)});
        }
        return answer;
    }
};

TEST_F(TableAccessTest, TableHeldExclusivelyIsTriedTwiceThenAsked) {
    // Area 20 lies outside the 1 to 15 that ABRIR manages, so its exclusive hold acts like another
    // terminal's.
    openIn(20, "HOLDER", false);
    call("DBSELECTAREA", {num(1)});
    // Answer 2 is the second button, no, so ABRIR gives up and returns false.
    port().answer(2);
    EXPECT_FALSE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("")}).asLogical());
    ASSERT_EQ(port().shown().size(), 1u);   // no error dialog, just the question
    EXPECT_EQ(port().last().message, kEmplBusy);
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{app::kYesWide, app::kNoWide}));
    EXPECT_EQ(port().last().title, rt::uiText<u8"Seleccione su opción">);
    EXPECT_EQ(call("ALIAS", {num(1)}).str(), "");

    auto releasing = std::make_unique<ReleasingPort>();
    releasing->answer(1);
    // The reference is taken before the move, which leaves the unique_ptr empty. It is good only
    // while this port stays installed.
    ReleasingPort& p = *releasing;
    auto previous = app::ui::installPort(std::move(releasing));
    EXPECT_TRUE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("")}).asLogical());
    EXPECT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(call("ALIAS").str(), "EMPL");
    // Puts the fixture's port back; the checks through p have to come before this.
    app::ui::installPort(std::move(previous));
}

// Child job "holdexcl|<folder>": holds EMPL.DBF exclusively until the file "release" appears.
struct HolderChild {
    // Runs while static objects are set up, before main, in every process started from this
    // binary. Without a holdexcl job it returns at once, so an ordinary test run is unaffected.
    HolderChild() {
        std::string job = childJob();
        if (job.rfind("holdexcl|", 0) != 0) return;
        // The 9 characters of "holdexcl|" are cut off, leaving the folder. It becomes the current
        // one because the table and both signal files are named without a path.
        std::filesystem::current_path(job.substr(9));
        bool opened = rt::runtime()
                          .call("DBUSEAREA", {Value::logical(true), Value(), text("EMPL.DBF"), text("H"),
                                              Value::logical(false)})
                          .asLogical();
        // Announced even when the open failed, as "0", so the parent can tell a failed hold from a
        // real one.
        announceFile("ready", opened ? "1" : "0");
        waitForFile("release");
        childReport("done");
    }
} holderChild;

// Asked whether to retry, the operator first gets the other terminal to close the table.
class OtherTerminalClosesPort : public app::ui::ScriptedPort {
public:
    explicit OtherTerminalClosesPort(RunningChild& c) : child_(c) {}
    int choose(const app::ui::Choice& c) override {
        int answer = ScriptedPort::choose(c);
        // The order matters: the file tells the child to let go, and waiting for its exit makes
        // sure the table is closed before ABRIR tries again. Returning earlier would let the retry
        // race the child.
        std::ofstream("release") << "1";
        exitCode_ = child_.wait();
        return answer;
    }
    // Starts at a value other than 0, so the test's check for 0 also shows that the question was
    // asked and the child waited for.
    int exitCode_ = -2;

private:
    // Only a reference, so the child object must outlive the port.
    RunningChild& child_;
};

TEST_F(TableAccessTest, TableHeldByAnotherProcessIsOpenedAfterTheRetry) {
    RunningChild holder("holdexcl|" + folder().string());
    // Waits until the child really has the table. Without this, ABRIR might get in first and never
    // ask.
    ASSERT_EQ(holder.announced((folder() / "ready").string()), "1");
    auto p = std::make_unique<OtherTerminalClosesPort>(holder);
    p->answer(1);
    OtherTerminalClosesPort& shown = *p;
    auto previous = app::ui::installPort(std::move(p));
    EXPECT_TRUE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("")}).asLogical());
    EXPECT_EQ(shown.exitCode_, 0);
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown()[0].message, kEmplBusy);
    // Reading the three records shows that the real table was opened after the retry.
    EXPECT_EQ(call("RECCOUNT").asInt64(), 3);
    app::ui::installPort(std::move(previous));
}

TEST_F(TableAccessTest, RecordLockWaitsAreBounded) {
    openIn(20, "OTRO");
    ASSERT_TRUE(call("RLOCK").asLogical());   // another screen holds record 1
    // ABRIR leaves EMPL at record 1, the very record the other area has locked.
    ASSERT_TRUE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("")}).asLogical());
    // The argument bounds the tries: 2 gives two waiting messages, then a notice with no question.
    EXPECT_FALSE(call("REC_LOCK", {num(2)}).asLogical());
    EXPECT_EQ(shownOf("Registro bloqueado. por favor espere ..."), 2u);
    EXPECT_EQ(port().last().message, rt::uiText<u8"Registro no está disponible.">);
    // "No limit": a round of tries, then the question; "No" ends it.
    EXPECT_FALSE(call("REC_LOCK", {num(0)}).asLogical());
    EXPECT_EQ(port().last().message, rt::uiText<u8"Registro no está disponible. ¿ Desea reintentar ?">);
    // The count runs over the whole test: 2 from the first call plus one full round of kLockRound
    // from the second.
    EXPECT_EQ(shownOf("Registro bloqueado. por favor espere ..."), 2u + app::kLockRound);
    // Locks are per record, so record 2 can be had while record 1 is still held.
    call("DBGOTO", {num(2)});
    EXPECT_TRUE(call("REC_LOCK").asLogical());
}

TEST_F(TableAccessTest, AppendRefusedUnderAnotherFileLock) {
    openIn(20, "OTRO");
    ASSERT_TRUE(call("FLOCK").asLogical());
    ASSERT_TRUE(call("ABRIR", {text("EMPL"), text("EMPL.DBF"), text("")}).asLogical());
    // The append is refused after its two tries with a plain message. The check on the error list
    // makes sure the refusal is not treated as a runtime error.
    EXPECT_FALSE(call("ADD_REC", {num(2)}).asLogical());
    EXPECT_EQ(port().last().message, "NO PUEDE INCLUIR REGISTRO");
    EXPECT_EQ(shownOf("LISTA DE ERRORES PRODUCIDOS POR EL PROGAMA"), 0u);
    EXPECT_FALSE(call("PROTEGER", {num(2)}).asLogical());
    // DBUNLOCK acts on the current area, so the holder's area is selected to release the lock, and
    // area 1 again before the retry.
    call("DBSELECTAREA", {num(20)});
    call("DBUNLOCK");
    call("DBSELECTAREA", {num(1)});
    EXPECT_TRUE(call("ADD_REC").asLogical());
    // Three rows plus one, so the refused attempt added nothing.
    EXPECT_EQ(call("RECCOUNT").asInt64(), 4);
    EXPECT_TRUE(call("PROTEGER", {num(0)}).asLogical());
    call("DESPROTEGER");
}

TEST_F(TableAccessTest, RegulaAreaClosesOnlyThatAlias) {
    // Area 17 shows that REGULAAREA also reaches areas past the fifteenth. An unknown alias is
    // ignored, case does not matter, and the current area, 2, stays selected.
    openIn(17, "LEJOS");
    openIn(2, "CERCA");
    call("REGULAAREA", {text("nada")});
    call("REGULAAREA", {text("lejos")});
    EXPECT_EQ(call("ALIAS", {num(17)}).str(), "");
    EXPECT_EQ(call("ALIAS", {num(2)}).str(), "CERCA");
    EXPECT_EQ(call("SELECT").asInt64(), 2);
}

TEST_F(TableAccessTest, ReselGoesBackToTheCallersArea) {
    openIn(4, "CUATRO");
    call("DBSELECTAREA", {num(1)});
    // The frame stands for the calling screen and owns the private variable declared next. It must
    // still be alive when RESEL reads ULT_ALIAS to find the area.
    rt::FrameGuard screen("PANTALLA", {});
    rt::runtime().memvars.declarePrivate("ULT_ALIAS", text("cuatro"));
    call("RESEL");
    EXPECT_EQ(call("SELECT").asInt64(), 4);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Adds FICHA, left open and empty, as the table AREG fills. It has two character fields, so tests
// can see which one a text lands in; ORIGEN has the same two in reverse order, so a copy by
// position would not pass for a copy by name.
class AregTest : public TableAccessTest {
protected:
    void SetUp() override {
        TableAccessTest::SetUp();
        auto field = [](const char* n, const char* t, int len) {
            return Value::array({text(n), text(t), num(len), num(0)});
        };
        call("DBCREATE", {text("FICHA.DBF"), Value::array({field("NOMBRE", "C", 10), field("EDAD", "N", 3),
                                                            field("ALTA", "D", 8), field("CIUDAD", "C", 10)})});
        call("DBCREATE", {text("ORIGEN.DBF"), Value::array({field("CIUDAD", "C", 10), field("NOMBRE", "C", 10)})});
        call("ABRIR", {text("FICHA"), text("FICHA.DBF"), text("")});
    }
    // Gives a field as text to compare: character fields keep their padding, numbers print as
    // whole numbers, and a date shows only that it is one.
    std::string cell(int n) {
        Value v = call("FIELDGET", {num(n)});
        return v.isString() ? v.str() : (v.isNumber() ? std::to_string(v.asInt64()) : (v.isDate() ? "date" : "?"));
    }
};

TEST_F(AregTest, ValuesGoToTheFirstFieldOfTheirType) {
    // Each value takes the first field of its type still unfilled: 41 passes over NOMBRE to EDAD,
    // Ana takes NOMBRE, and Lima, the second text, goes on to CIUDAD. No field is logical, so the
    // last value is dropped.
    call("AREG", {Value::array({num(41), text("Ana"), Value::date(2460000), text("Lima"), Value::logical(true)})});
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
    EXPECT_EQ(cell(1), "Ana       ");
    EXPECT_EQ(cell(2), "41");
    EXPECT_EQ(call("FIELDGET", {num(3)}).julian(), 2460000);
    EXPECT_EQ(cell(4), "Lima      ");
    call("AREG", {Value::array({text("Eva")}), Value::logical(true)});   // the same record
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
    EXPECT_EQ(cell(1), "Eva       ");
}

TEST_F(AregTest, FromVariablesByPrefix) {
    rt::FrameGuard screen("PANTALLA", {});
    // MCIUDAD does not reach CIUDAD despite its name: it is the only text, so it takes NOMBRE, and
    // CIUDAD keeps its ten blanks.
    rt::runtime().memvars.declarePrivate("MCIUDAD", text("Quito"));
    rt::runtime().memvars.declarePrivate("MEDAD", num(30));
    call("AREG", {text("M")});
    EXPECT_EQ(cell(1), "Quito     ");   // the first character field: only field order counts
    EXPECT_EQ(cell(2), "30");
    EXPECT_EQ(cell(4), std::string(10, ' '));
}

TEST_F(AregTest, FromAnotherAliasByFieldName) {
    ASSERT_TRUE(call("ABRIR", {text("ORIGEN"), text("ORIGEN.DBF"), text("")}).asLogical());
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("Cali")});
    call("FIELDPUT", {num(2), text("Luis")});
    // AREG writes to the current area, and opening ORIGEN had made that one current.
    call("DBSELECTAREA", {text("FICHA")});
    // A text naming an open alias copies from its current record, matching names: field 2 of
    // ORIGEN, NOMBRE, fills field 1 of FICHA.
    call("AREG", {text("ORIGEN")});
    EXPECT_EQ(cell(1), "Luis      ");
    EXPECT_EQ(cell(4), "Cali      ");
    call("AREG", {num(5)});   // neither an array nor a text: nothing
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
}

TEST_F(AregTest, PacaPacksWhatItCanOpenAlone) {
    call("AREG", {Value::array({text("Uno")})});
    call("AREG", {Value::array({text("Dos")})});
    call("DBGOTOP");
    // Deleting needs the record lock and only marks the record. The row goes when PACA packs the
    // file, which is closed first so that it can be opened alone.
    call("RLOCK");
    call("DBDELETE");
    call("CERRAR");
    call("PACA", {text("FICHA.DBF")});
    ASSERT_TRUE(call("ABRIR", {text("FICHA"), text("FICHA.DBF"), text("")}).asLogical());
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
    EXPECT_EQ(cell(1), "Dos       ");
    call("PACA", {text("FICHA.DBF")});   // held open here: left alone, quietly
    EXPECT_EQ(call("RECCOUNT").asInt64(), 1);
    EXPECT_TRUE(port().shown().empty());
}

}  // namespace
}  // namespace apptest

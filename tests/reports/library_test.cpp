// The format library: INCLUIR and EXTRAER give back the same text, a replaced text keeps its
// place, an interrupted rewrite loses nothing, VACIAR writes every text out, and the missing
// index waits a bounded time for a library held elsewhere.
#include "runtime/lib/uitext.h"
#include "tests/reports/reports_fixture.h"

#include <fstream>

#include "tests/app/child_process.h"

namespace reportstest {
namespace {

using app::reports::LibraryRow;
using apptest::RunningChild;
using apptest::waitForFile;

const std::vector<std::pair<std::string, std::string>> kTexts = {
    {"UNO.RPU", "nA := 1\r\nnA + 1\r\n"},
    {"DOS.RPO", rt::uiText<u8"// dos\r\n\"dós\"\r\n\r\n\r\n\r\nfin">},
    {"TRES.RPU", "x"},
};

class LibraryTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        app::reports::createLibrary();
    }
    void includeAll() {
        for (const auto& [name, body] : kTexts) {
            script(name, body);
            call("INCLUIR", {text(name)});
        }
    }
    // Every row's text follows the one before it, from offset 0.
    static void expectBackToBack(const std::vector<LibraryRow>& rows) {
        int64_t at = 0;
        for (const LibraryRow& r : rows) {
            EXPECT_EQ(r.begin, at) << r.name;
            at += r.length;
        }
    }
};

TEST_F(LibraryTest, IncludeThenExtractGivesBackTheSameText) {
    includeAll();
    for (const auto& [name, body] : kTexts) {
        EXPECT_FALSE(scriptThere(name)) << name;
        call("EXTRAER", {text(name)});
        EXPECT_EQ(scriptText(name), body) << name;
        EXPECT_EQ(stored(name), body) << name;
    }
    std::vector<LibraryRow> rows = app::reports::libraryRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "DOS.RPO");
    expectBackToBack(rows);
    EXPECT_TRUE(std::filesystem::exists(folder() / "nmFuente.cdx"));
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(LibraryTest, ReplacedTextKeepsItsPlaceAndLaterOffsetsMove) {
    includeAll();
    script("UNO.RPU", "uno mas largo");
    call("INCLUIR", {text("uno.rpu")});
    std::vector<LibraryRow> rows = app::reports::libraryRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "UNO.RPU");
    EXPECT_EQ(rows[0].length, 13);
    expectBackToBack(rows);
    EXPECT_EQ(stored("UNO.RPU"), "uno mas largo");
    EXPECT_EQ(stored("TRES.RPU"), "x");
}

TEST_F(LibraryTest, MissingSourceOrFormatIsSaid) {
    call("INCLUIR", {text("NADA.RPU")});
    EXPECT_EQ(port().last().message, "El formato NADA.RPU no existe");
    call("EXTRAER", {text("NADA.RPU")});
    EXPECT_EQ(port().last().message, "El formato NADA.RPU no existe");
    EXPECT_FALSE(scriptThere("NADA.RPU"));
    script("NOMBRELARGO.RPU", "x");   // 15 characters: NOMBRE would cut it
    call("INCLUIR", {text("NOMBRELARGO.RPU")});
    EXPECT_EQ(port().last().message, rt::uiText<u8"El nombre del formato NOMBRELARGO.RPU tiene más de 12 caracteres">);
    EXPECT_TRUE(scriptThere("NOMBRELARGO.RPU"));
    EXPECT_TRUE(app::reports::libraryRows().empty());
}

// A damaged row pointing past the end of the text file reads what is there.
TEST_F(LibraryTest, RowPastTheEndOfTheTextReadsWhatIsThere) {
    includeAll();
    call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text("nmFuente.dbf"), text("F"), rt::Value::logical(false)});
    call("DBGOBOTTOM");
    call("FIELDPUT", {call("FIELDPOS", {text("LENGTH")}), num(9999999999)});
    call("DBGOTOP");
    call("FIELDPUT", {call("FIELDPOS", {text("BEGIN")}), num(-5)});
    call("DBCLOSEAREA");
    EXPECT_EQ(stored("TRES.RPU"), "x");
    EXPECT_EQ(stored("UNO.RPU"), "");
}

struct Interrupted {};

// Wherever INCLUIR stops, every text is still somewhere: the library holds the old text and
// the source is there, or the library holds the new one; the next access finishes a swap
// that was half done.
TEST_F(LibraryTest, InterruptedIncludeLosesNothing) {
    for (const char* at : {"text", "table", "swap-text", "swap-table", "index", "source"}) {
        SCOPED_TRACE(at);
        std::filesystem::remove(folder() / "nmFuente.dbf");
        app::reports::createLibrary();
        includeAll();
        script("DOS.RPO", "nuevo texto");
        EXPECT_THROW(app::reports::includeFormat("DOS.RPO",
                                                 [&](std::string_view step) {
                                                     if (step == at) throw Interrupted{};
                                                 }),
                     Interrupted);
        call("DBCLOSEALL");
        std::string now = stored("DOS.RPO");
        if (now != "nuevo texto") {
            EXPECT_EQ(now, kTexts[1].second);
            EXPECT_EQ(scriptText("DOS.RPO"), "nuevo texto");
        }
        EXPECT_EQ(stored("UNO.RPU"), kTexts[0].second);
        EXPECT_EQ(stored("TRES.RPU"), kTexts[2].second);
        expectBackToBack(app::reports::libraryRows());
    }
}

TEST_F(LibraryTest, EmptyingWritesEveryTextOutAndLeavesAnEmptyLibrary) {
    includeAll();
    port().answer(2);   // "Si"
    port().answer(1);   // the closing message
    call("VACIAR");
    EXPECT_EQ(scriptText("UNO.RPU"), "nA := 1\r\nnA + 1 ");             // line end gone, odd length padded
    EXPECT_EQ(scriptText("DOS.RPO"), rt::uiText<u8"// dos\r\n\"dós\"\r\n\r\n\r\nfin">);  // four line ends: three left
    EXPECT_EQ(scriptText("TRES.RPU"), "x ");
    EXPECT_TRUE(app::reports::libraryRows().empty());
    EXPECT_EQ(std::filesystem::file_size(folder() / "nmFuente.dbt"), 0u);
    EXPECT_EQ(port().last().message.rfind("Espacio consumido=", 0), 0u) << port().last().message;
}

TEST_F(LibraryTest, InterruptedEmptyingKeepsTheLibraryOrTheFiles) {
    for (const char* at : {"text", "table", "swap-text", "swap-table"}) {
        SCOPED_TRACE(at);
        std::filesystem::remove(folder() / "nmFuente.dbf");
        app::reports::createLibrary();
        includeAll();
        EXPECT_THROW(app::reports::emptyLibrary([&](std::string_view step) {
                         if (step == at) throw Interrupted{};
                     }),
                     Interrupted);
        call("DBCLOSEALL");
        for (const auto& [name, body] : kTexts) {
            EXPECT_TRUE(scriptThere(name)) << name;
            std::string inLibrary = stored(name);
            EXPECT_TRUE(inLibrary == body || inLibrary.empty()) << name;
        }
    }
}

// Child job "holdfuente|<folder>": holds nmFuente.dbf exclusively until "release" appears.
struct HolderChild {
    HolderChild() {
        std::string job = apptest::childJob();
        if (job.rfind("holdfuente|", 0) != 0) return;
        std::filesystem::current_path(job.substr(11));
        bool opened = rt::runtime()
                          .call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text("nmFuente.dbf"), text("H"),
                                              rt::Value::logical(false)})
                          .asLogical();
        apptest::announceFile("ready", opened ? "1" : "0");
        waitForFile("release");
        apptest::childReport("done");
    }
} holderChild;

// The question after the bounded wait: the operator lets the other terminal finish first.
class ReleasingPort : public app::ui::ScriptedPort {
public:
    explicit ReleasingPort(RunningChild& c) : child_(c) {}
    int choose(const app::ui::Choice& c) override {
        int answer = ScriptedPort::choose(c);
        std::ofstream("release") << "1";
        child_.wait();
        return answer;
    }

private:
    RunningChild& child_;
};

TEST_F(LibraryTest, MissingIndexWaitsBoundedlyThenAsks) {
    for (int answer : {2, 1}) {   // "No": the run gives up; "Si": it goes on once the table is free
        SCOPED_TRACE(answer);
        std::filesystem::remove(folder() / "release");
        std::filesystem::remove(folder() / "ready");
        script("UNO.RPU", "NX := 5");
        call("INCLUIR", {text("UNO.RPU")});
        std::filesystem::remove(folder() / "nmFuente.cdx");
        app::setPublic("NX", num(0));
        RunningChild holder("holdfuente|" + folder().string());
        ASSERT_EQ(holder.announced((folder() / "ready").string()), "1");
        auto p = std::make_unique<ReleasingPort>(holder);
        p->answer(answer);
        ReleasingPort& shown = *p;
        auto previous = app::ui::installPort(std::move(p));
        run("uno.rpu");
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_NE(shown.shown()[0].message.find(rt::uiText<u8"¿ Desea reintentar ?">), std::string::npos);
        EXPECT_EQ(app::var("NX").asInt64(), answer == 1 ? 5 : 0);
        EXPECT_EQ(std::filesystem::exists(folder() / "nmFuente.cdx"), answer == 1);
        app::ui::installPort(std::move(previous));
    }
}

// With its index in place, a library held exclusively elsewhere gets the alert; the run tries
// again once the operator confirms, and gives up when the alert is closed.
TEST_F(LibraryTest, LibraryInUseElsewhereIsAlertedAndTriedAgain) {
    script("UNO.RPU", "NX := 5");
    call("INCLUIR", {text("UNO.RPU")});
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        std::filesystem::remove(folder() / "release");
        std::filesystem::remove(folder() / "ready");
        app::setPublic("NX", num(0));
        RunningChild holder("holdfuente|" + folder().string());
        ASSERT_TRUE(holder.madeFile((folder() / "ready").string()));
        auto p = std::make_unique<ReleasingPort>(holder);
        p->answer(answer);
        ReleasingPort& shown = *p;
        auto previous = app::ui::installPort(std::move(p));
        run("uno.rpu");
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_EQ(shown.shown()[0].message,
                  "Sistema en uso en otra terminal. Por favor espere un momento y digite <Enter>");
        EXPECT_EQ(app::var("NX").asInt64(), answer == 1 ? 5 : 0);
        app::ui::installPort(std::move(previous));
    }
}

}  // namespace
}  // namespace reportstest

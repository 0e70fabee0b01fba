// The error log from the error dialog: ABREERROR makes and opens it, IMPTEXT cuts lines of 65
// characters, IMPERROR hands its report to the printing side or, without one, prints through
// the text stand-in, _SHOWERROR opens on today's entry.
#include "app/shell/errorlog.h"

#include <filesystem>
#include <memory>

#include "app/shell/errorhandler.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using rt::Value;

class ErrorLogTest : public AppTest {
protected:
    // Screens and open tables outlive a single test, so both are released here before the base
    // fixture is taken down.
    void TearDown() override {
        app::ui::installScreen<app::ErrorLogScreen>(nullptr);
        app::ui::installScreen<app::ErrorPrintScreen>(nullptr);
        app::Table::closeAll();
        AppTest::TearDown();
    }
};

TEST_F(ErrorLogTest, AbreErrorMakesTheLogAndOpensItOnce) {
    EXPECT_TRUE(call("ABREERROR").asLogical());
    // Both spellings are tried because the file name's case matters on some file systems.
    EXPECT_TRUE(fs::exists(folder() / "Error" / "Error.Dbf") || fs::exists(folder() / "Error" / "ERROR.DBF"));
    app::Table log = app::Table::byAlias("Error");
    ASSERT_TRUE(log.isOpen());
    EXPECT_EQ(log.orderName(1), "ERR_DDHH");
    EXPECT_TRUE(call("ABREERROR").asLogical());   // already open: that area again
    // Compares work areas: a second open in another area would also return true but would leave
    // two areas on the same log.
    EXPECT_EQ(app::Table::current().area(), log.area());
}

TEST_F(ErrorLogTest, ImpTextCutsLinesOf65) {
    // 150 characters split into 65, 65 and 20. The blank line between the two breaks is kept as an
    // empty entry.
    std::string longLine(150, 'a');
    Value lines = call("IMPTEXT", {text("uno\r\n" + longLine + "\r\n\r\nfin")});
    std::vector<std::string> got;
    for (const Value& v : lines.arr()->items) got.push_back(v.str());
    EXPECT_EQ(got, (std::vector<std::string>{"uno", std::string(65, 'a'), std::string(65, 'a'), std::string(20, 'a'), "", "fin"}));
}

TEST_F(ErrorLogTest, ImpErrorPrintsTheTextWithItsHeadings) {
    // No printing screen is installed here, so the report goes to a text file and a message tells
    // the user its name.
    call("IMPERROR", {Value(), text("Aplicación:\r\n   Nombre del error: Error BASE/1003")});
    std::string printed = readFile(folder() / "Error" / "Registro de Errores.txt");
    // rfind with position 0 tests whether the text starts with the heading.
    EXPECT_EQ(printed.rfind("ERROR DEL PROGRAMA ", 0), 0u);
    for (const char* part : {"Fecha :", "Hora :", rt::uiText<u8"Descripción del error">, "   Nombre del error: Error BASE/1003",
                             rt::uiText<u8"Página   1">})
        EXPECT_NE(printed.find(part), std::string::npos) << part;
    EXPECT_EQ(port().last().kind, "info");
    EXPECT_NE(port().last().message.find("Registro de Errores.txt"), std::string::npos);
}

// The printing side as the window side installs it: it gets the report, nothing is written.
struct SeenPrint : app::ErrorPrintScreen {
    std::vector<app::ErrorPrintReport> printed;
    bool print(const app::ErrorPrintReport& report) override {
        printed.push_back(report);
        return true;
    }
};

TEST_F(ErrorLogTest, ImpErrorHandsItsReportToThePrintingSide) {
    auto p = std::make_unique<SeenPrint>();
    // The raw pointer is taken before ownership moves to the installed screen; it stays usable
    // until TearDown removes that screen.
    SeenPrint* seen = p.get();
    app::ui::installScreen<app::ErrorPrintScreen>(std::move(p));
    // The text is passed in the OEM character set, but the report's lines are expected in the
    // interface's set, so IMPERROR has to convert it. The 70 x's also check the cut at 65, leaving
    // 5.
    const std::string stored = std::string(rt::oemText<u8"Acción:">) + "\r\n" + std::string(70, 'x');
    call("IMPERROR", {Value(), text(stored)});
    ASSERT_EQ(seen->printed.size(), 1u);
    const app::ErrorPrintReport& r = seen->printed[0];
    EXPECT_EQ(r.name, "Registro de Errores");
    EXPECT_EQ(r.title.rfind("ERROR DEL PROGRAMA ", 0), 0u);
    ASSERT_EQ(r.header.size(), 2u);
    EXPECT_EQ(r.header[0].rfind("Fecha :", 0), 0u);
    EXPECT_EQ(r.header[1].rfind("Hora :", 0), 0u);
    EXPECT_EQ(r.column, rt::uiText<u8"Descripción del error">);
    EXPECT_EQ(r.width, 65u);
    EXPECT_EQ(r.lines, (std::vector<std::string>{rt::uiText<u8"Acción:">, std::string(65, 'x'), std::string(5, 'x')}));
    // Once a screen has taken the report, the text file must not be written as well.
    EXPECT_FALSE(fs::exists(folder() / "Error" / "Registro de Errores.txt"));
}

TEST_F(ErrorLogTest, TheFooterNumbersThePageThreeWide) {
    // The number is padded on the left to three places, so the footer has the same length for
    // pages 1, 12 and 123.
    const std::pair<int64_t, const char*> cases[] = {{1, rt::uiText<u8"Página   1">},
                                                         {12, rt::uiText<u8"Página  12">},
                                                         {123, rt::uiText<u8"Página 123">}};
    for (const auto& [page, footer] : cases) EXPECT_EQ(app::errorPrintFooter(page), footer) << page;
}

// Notes which table is current, and on which record, at the moment _SHOWERROR opens the window; by
// the time the call returns the log is closed.
struct SeenLog : app::ErrorLogScreen {
    std::string shownName, alias;
    void browse() override {
        app::Table t = app::Table::current();
        alias = t.alias();
        shownName = t.text("ERROR");
    }
};

TEST_F(ErrorLogTest, ShowErrorOpensOnTodaysFirstEntryAndClosesTheLog) {
    // Two entries on the same day, so that landing on the first can be told from landing on the
    // latest.
    ASSERT_TRUE(app::writeErrorLog("Error BASE/1 primero", "texto 1"));
    ASSERT_TRUE(app::writeErrorLog("Error BASE/2 segundo", "texto 2"));
    auto w = std::make_unique<SeenLog>();
    SeenLog* seen = w.get();
    app::ui::installScreen<app::ErrorLogScreen>(std::move(w));
    call("_SHOWERROR");
    // The alias reads back in capitals, although it is looked up as "Error" elsewhere.
    EXPECT_EQ(seen->alias, "ERROR");
    EXPECT_EQ(seen->shownName, "Error BASE/1 primero");
    // _SHOWERROR has to close the log itself once the window returns.
    EXPECT_FALSE(app::Table::byAlias("Error").isOpen());
}

}  // namespace
}  // namespace apptest

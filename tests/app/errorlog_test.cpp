// The error log from the error dialog: ABREERROR makes and opens it, IMPTEXT cuts lines of 65
// characters, IMPERROR prints through the text stand-in, _SHOWERROR opens on today's entry.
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
    void TearDown() override {
        app::ui::installScreen<app::ErrorLogScreen>(nullptr);
        app::Table::closeAll();
        AppTest::TearDown();
    }
};

TEST_F(ErrorLogTest, AbreErrorMakesTheLogAndOpensItOnce) {
    EXPECT_TRUE(call("ABREERROR").asLogical());
    EXPECT_TRUE(fs::exists(folder() / "Error" / "Error.Dbf") || fs::exists(folder() / "Error" / "ERROR.DBF"));
    app::Table log = app::Table::byAlias("Error");
    ASSERT_TRUE(log.isOpen());
    EXPECT_EQ(log.orderName(1), "ERR_DDHH");
    EXPECT_TRUE(call("ABREERROR").asLogical());   // already open: that area again
    EXPECT_EQ(app::Table::current().area(), log.area());
}

TEST_F(ErrorLogTest, ImpTextCutsLinesOf65) {
    std::string longLine(150, 'a');
    Value lines = call("IMPTEXT", {text("uno\r\n" + longLine + "\r\n\r\nfin")});
    std::vector<std::string> got;
    for (const Value& v : lines.arr()->items) got.push_back(v.str());
    EXPECT_EQ(got, (std::vector<std::string>{"uno", std::string(65, 'a'), std::string(65, 'a'), std::string(20, 'a'), "", "fin"}));
}

TEST_F(ErrorLogTest, ImpErrorPrintsTheTextWithItsHeadings) {
    call("IMPERROR", {Value(), text("Aplicación:\r\n   Nombre del error: Error BASE/1003")});
    std::string printed = readFile(folder() / "Error" / "Registro de Errores.txt");
    EXPECT_EQ(printed.rfind("ERROR DEL PROGRAMA ", 0), 0u);
    for (const char* part : {"Fecha :", "Hora :", rt::uiText<u8"Descripción del error">, "   Nombre del error: Error BASE/1003",
                             rt::uiText<u8"Página   1">})
        EXPECT_NE(printed.find(part), std::string::npos) << part;
    EXPECT_EQ(port().last().kind, "info");
    EXPECT_NE(port().last().message.find("Registro de Errores.txt"), std::string::npos);
}

struct SeenLog : app::ErrorLogScreen {
    std::string shownName, alias;
    void browse() override {
        app::Table t = app::Table::current();
        alias = t.alias();
        shownName = t.text("ERROR");
    }
};

TEST_F(ErrorLogTest, ShowErrorOpensOnTodaysFirstEntryAndClosesTheLog) {
    ASSERT_TRUE(app::writeErrorLog("Error BASE/1 primero", "texto 1"));
    ASSERT_TRUE(app::writeErrorLog("Error BASE/2 segundo", "texto 2"));
    auto w = std::make_unique<SeenLog>();
    SeenLog* seen = w.get();
    app::ui::installScreen<app::ErrorLogScreen>(std::move(w));
    call("_SHOWERROR");
    EXPECT_EQ(seen->alias, "ERROR");
    EXPECT_EQ(seen->shownName, "Error BASE/1 primero");
    EXPECT_FALSE(app::Table::byAlias("Error").isOpen());
}

}  // namespace
}  // namespace apptest

// The application's error handler: what it absorbs, what it turns into the network flag,
// the dialog's ways out and the end of the program when the dialog itself fails.
#include "app/shell/errorhandler.h"

#include "app/shell/appstate.h"
#include "app/shell/errortext.h"
#include "app/shell/publics.h"
#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::ErrorInfo;
using rt::Value;
using app::ui::ErrorChoice;

// Builds an error with fixed texts, so the messages expected below can be written out in full. The
// subsystem and severity keep their defaults, which show up as "Error BASE/1001". canRetry and
// canDefault decide which ways out the handler may offer.
ErrorInfo info(int genCode, int osCode = 0, bool canRetry = false, bool canDefault = false) {
    ErrorInfo e;
    e.genCode = genCode;
    e.subCode = 1001;
    e.osCode = osCode;
    e.description = rt::uiText<u8"Algo falló">;
    e.operation = "PRUEBA";
    e.canRetry = canRetry;
    e.canDefault = canDefault;
    return e;
}

class ErrorHandlerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // In this style the child process of a death test runs the binary afresh instead of
        // continuing from a plain fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Puts the application's handler in place; the errors raised by the tests go through it.
        call("ERRORSYS");
    }
    void TearDown() override {
        // This flag is global state that the retry test switches on. Left on, it would change how
        // a retry ends in the tests that follow.
        app::appState().messageLoopRunning = false;
        AppTest::TearDown();
    }
    // Raises the error from inside a named frame; true when the caller should retry.
    bool raise(const ErrorInfo& e) {
        // The frame supplies the "TRABAJO(12)" that the log tests look for in the call list; it
        // lasts until raise returns or throws.
        rt::FrameGuard work("TRABAJO", {});
        work.frame().line = 12;
        return rt::raiseRetryDefault(rt::newError(e));
    }
};

TEST(ErrorClassification, Routes) {
    // The error's codes and whether it has a default, with the route expected for them.
    struct Case {
        int gen, os;
        bool canDefault;
        app::ErrorRoute route;
    };
    // A failed open becomes the network flag only when the system code says the file is busy or
    // denied (32 or 5) and the error allows a default. Code 2, file not found, goes to the dialog,
    // and so does code 32 without a default. A failed append lock needs the default too.
    const Case cases[] = {
        {rt::eg::ZeroDiv, 0, false, app::ErrorRoute::ZeroResult},
        {rt::eg::Open, 32, true, app::ErrorRoute::NetworkFlag},
        {rt::eg::Open, 5, true, app::ErrorRoute::NetworkFlag},
        {rt::eg::Open, 32, false, app::ErrorRoute::Dialog},
        {rt::eg::Open, 2, true, app::ErrorRoute::Dialog},
        {rt::eg::AppendLock, 0, true, app::ErrorRoute::NetworkFlag},
        {rt::eg::AppendLock, 0, false, app::ErrorRoute::Dialog},
        {rt::eg::NoFunc, 0, true, app::ErrorRoute::Dialog},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::classifyError(info(c.gen, c.os, false, c.canDefault)), c.route) << c.gen << "/" << c.os;
}

TEST(ErrorName, OneLine) {
    ErrorInfo e = info(rt::eg::Open, 32);
    e.subsystem = "DBFCDX";
    e.fileName = "NMCTATRA.DBF";
    EXPECT_EQ(app::errorMessage(e), rt::uiText<u8"(DOS Error 32) DBFCDX/1001  Algo falló: NMCTATRA.DBF">);
    e = info(rt::eg::Arg);
    e.subsystem = "";
    e.subCode = 0;
    e.severity = rt::es::Warning;
    EXPECT_EQ(app::errorMessage(e), rt::uiText<u8"Atención ???" "/???  Algo falló: PRUEBA">);
    e.severity = rt::es::Error;
    e.operation = "";
    EXPECT_EQ(app::errorMessage(e), rt::uiText<u8"Error ???" "/???  Algo falló">);
}

TEST_F(ErrorHandlerTest, ZeroDivisorGivesZeroSilently) {
    ErrorInfo e = info(rt::eg::ZeroDiv);
    e.subsystem = "BASE";
    e.subCode = 1340;
    // The failed division evaluates to 0 and the program carries on, with no dialog to tell the
    // user.
    EXPECT_EQ(rt::raiseSubst(e).asInt64(), 0);
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(ErrorHandlerTest, BusyFileSetsTheNetworkFlagWithoutDialog) {
    // The error allows a retry, yet the answer is false: the handler does not repeat the operation
    // but takes the default and leaves netErr for the caller to test.
    EXPECT_FALSE(raise(info(rt::eg::Open, 32, true, true)));
    EXPECT_TRUE(rt::runtime().netErr);
    // Cleared so that the second error has to set the flag by itself.
    rt::runtime().netErr = false;
    EXPECT_FALSE(raise(info(rt::eg::AppendLock, 0, false, true)));
    EXPECT_TRUE(rt::runtime().netErr);
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(ErrorHandlerTest, DialogOffersTheWaysOutTheErrorAllows) {
    port().answer(ErrorChoice::Omit);
    // The error has a default but no retry, so the buttons include "&Omitir" and lack
    // "&Reintentar". Omitting makes raise return false and leaves netErr unset.
    EXPECT_FALSE(raise(info(rt::eg::NoFunc, 0, false, true)));
    const app::ui::Shown& s = port().last();
    EXPECT_EQ(s.kind, "error");
    EXPECT_EQ(s.title, "LISTA DE ERRORES PRODUCIDOS POR EL PROGAMA");
    EXPECT_EQ(s.message, rt::uiText<u8"   Nombre del error: Error BASE/1001  Algo falló: PRUEBA">);
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"&Imprimir", "&Mas...", "&Salir", "&Omitir"}));
    EXPECT_FALSE(rt::runtime().netErr);
}

TEST_F(ErrorHandlerTest, RetryWhileTheMainLoopRuns) {
    // Retry can succeed only while the message loop runs. The first scripted answer makes raise
    // return true, the second, Omit, returns false.
    app::appState().messageLoopRunning = true;
    port().answer(ErrorChoice::Retry).answer(ErrorChoice::Omit);
    EXPECT_TRUE(raise(info(rt::eg::Write, 0, true, true)));
    EXPECT_EQ(port().last().buttons,
              (std::vector<std::string>{"&Imprimir", "&Mas...", "&Salir", "&Reintentar", "&Omitir"}));
    EXPECT_FALSE(raise(info(rt::eg::Write, 0, true, true)));
}

// Before the main loop runs (start-up) a retry cannot continue: it ends the program, as
// "&Salir" does, with exit code 1.
TEST_F(ErrorHandlerTest, SalirAndEarlyRetryEndTheProgram) {
    for (ErrorChoice c : {ErrorChoice::Exit, ErrorChoice::Retry}) {
        // Reset in each round; otherwise the 1 left by the first choice would satisfy the check
        // for the second.
        rt::runtime().exitCode = 0;
        port().answer(c);
        EXPECT_THROW(raise(info(rt::eg::Write, 0, true, true)), rt::QuitSignal);
        EXPECT_EQ(rt::runtime().exitCode, 1);
    }
}

// A port whose dialog fails: the error raised inside the handler ends the program.
class FailingDialogPort : public app::ui::ScriptedPort {
public:
    // Raises a new error while the handler is still busy with the first. The nested error offers a
    // default, but the handler must not use it: the program ends instead.
    ErrorChoice errorChoice(const app::ui::ErrorDialog&) override {
        ErrorInfo e = info(rt::eg::Arg, 0, false, true);
        e.description = rt::uiText<u8"Fallo dentro del diálogo">;
        rt::raiseRetryDefault(rt::newError(e));
        return ErrorChoice::Omit;
    }
};

TEST_F(ErrorHandlerTest, ErrorInsideTheDialogEndsWithExitCodeOne) {
    // The statement runs in a child process, so neither the failing port nor the exit touches this
    // one. The empty pattern accepts whatever the child writes to its error output.
    EXPECT_EXIT(
        {
            app::ui::installPort(std::make_unique<FailingDialogPort>());
            raise(info(rt::eg::NoFunc, 0, false, true));
        },
        ::testing::ExitedWithCode(1), "");
    // The parent reads the log the child left behind. It must name the inner error and still show
    // the frame where the first one was raised.
    std::string log = readFile(folder() / "error.log");
    EXPECT_NE(log.find(rt::uiText<u8"Fallo dentro del diálogo">), std::string::npos) << log;
    EXPECT_NE(log.find("Llamado por TRABAJO(12)"), std::string::npos) << log;
}

TEST_F(ErrorHandlerTest, FullTextHasEverySectionInOrder) {
    ErrorInfo e = info(rt::eg::Arg);
    // Two arguments of different types, to see their lines numbered and marked N and C.
    e.args = {num(1), text("x")};
    rt::FrameGuard work("TRABAJO", {});
    work.frame().line = 12;
    Value err = rt::newError(e);
    app::ErrorReport r = app::startReport(err, 0);
    app::completeReport(r, 0);
    std::string t = r.fullText();
    size_t at = 0;
    // Each search starts where the previous section was found, so a section that is present but
    // out of order fails as well.
    for (const char* section : {rt::uiText<u8"Aplicación:">, "   Path y nombre: ", "   Nombre del error: Error BASE/1001",
                                "   Args:", "     [   1] = N   1", "     [   2] = C   x", "Llamadas a funciones",
                                "   Llamado por TRABAJO(12)", "Sistema", "   CPU tipo: ", "Variables en uso",
                                "   Programa      Tipo   Valor", "Linked RDDs", "Ficheros en uso", "Clases en uso:",
                                "TPublic", rt::uiText<u8"Análisis de Memoria">}) {
        size_t found = t.find(section, at);
        ASSERT_NE(found, std::string::npos) << section << "\n" << t;
        at = found;
    }
    // The printed version leaves out the system section that the full text has.
    EXPECT_EQ(r.printText().find("Sistema"), std::string::npos);
}

// While the script runner runs a line, the call of EJECUTAR shows the script and its line.
rt::Value fakeRunner(rt::Frame&) {
    // The extra frame takes place 0 in the call list, which moves the caller, EJECUTAR, to place
    // 1. With fewer than two calls the answer is empty and the test fails cleanly.
    rt::FrameGuard inner("DENTRO", {});
    app::ErrorReport r = app::startReport(rt::newError(info(rt::eg::Arg)), 0);
    return rt::Value::string(r.calls.size() > 1 ? r.calls[1] : std::string());
}

TEST_F(ErrorHandlerTest, ScriptLineOfTheRunner) {
    app::setPublic("OAPEJEC", app::newBag({{"nLinEjec", num(5)}}));
    app::setPublic("G_REP", text("informe.rpu"));
    // Binds the fake under the name EJECUTAR, since that name is what makes the report add the
    // script from G_REP and the line from nLinEjec. The 0 in parentheses is the frame's own line,
    // which nothing sets here.
    rt::runtime().symbols.bindNative("EJECUTAR", fakeRunner);
    EXPECT_EQ(call("EJECUTAR").str(), "   Llamado por EJECUTAR(0)  : informe.rpu - Lin.: 5");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The error log: a row with date, time, the error's name and the whole text, in the folder
// "Error" under the current folder.
TEST_F(ErrorHandlerTest, DialogErrorsAreLoggedOneRowEach) {
    port().answer(ErrorChoice::Omit).answer(ErrorChoice::Omit);
    ErrorInfo e = info(rt::eg::NoFunc, 0, false, true);
    // Long enough to overflow the name field: the 17 characters of "Error BASE/1001  " and 60 more
    // make 77, and the field keeps the first 50, that is 33 of the d's.
    e.description = std::string(60, 'd');
    raise(e);
    raise(info(rt::eg::Write, 0, false, true));
    ASSERT_TRUE(std::filesystem::exists(folder() / "Error" / "Error.Dbf"));
    // Remembers the selected work area so that the last line can select it again after the log is
    // closed.
    rt::Value area = call("SELECT");
    ASSERT_TRUE(call("DBUSEAREA", {Value::logical(true), Value(), text("Error\\Error.Dbf"), text("LOG"),
                                   Value::logical(true)})
                    .asLogical());
    EXPECT_EQ(call("RECCOUNT").asInt64(), 2);
    EXPECT_EQ(call("FIELDNAME", {num(4)}).str(), "TEXTO");
    call("DBGOTOP");
    EXPECT_EQ(call("FIELDGET", {num(1)}).julian(), call("DATE").julian());
    EXPECT_EQ(call("FIELDGET", {num(2)}).str().size(), 8u);
    std::string name = call("FIELDGET", {num(3)}).str();
    EXPECT_EQ(name, ("Error BASE/1001  " + std::string(60, 'd')).substr(0, 50));
    std::string body = call("FIELDGET", {num(4)}).str();
    EXPECT_NE(body.find("Llamadas a funciones"), std::string::npos);
    EXPECT_NE(body.find("   Llamado por TRABAJO(12)"), std::string::npos);
    EXPECT_NE(body.find("Clases en uso:"), std::string::npos);
    call("DBSKIP");
    std::string second = rt::uiText<u8"Error BASE/1001  Algo falló: PRUEBA">;
    // A shorter name comes back padded with spaces to the field's 50 characters.
    EXPECT_EQ(call("FIELDGET", {num(3)}).str(), second + std::string(50 - second.size(), ' '));
    call("DBCLOSEAREA");
    call("DBSELECTAREA", {area});
}

}  // namespace
}  // namespace apptest

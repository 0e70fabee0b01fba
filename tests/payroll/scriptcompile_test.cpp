// User scripts compiled by the real compiler beside the tests: a good script compiles and its
// module runs, a bad one or a missing or hung compiler gives false with the message, and the
// current folder comes back every time.
#include <filesystem>
#include <fstream>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "runtime/lib/process.h"
#include "app/payroll/payvars.h"
#include "app/payroll/scriptcompile.h"
#include "runtime/lib/uitext.h"
#include "script/interpreter.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using rt::process::ChildOutcome;
using app::payroll::compileScript;
using app::payroll::kCompileFailed;
using rt::Value;

// Fixture for the script tests. Each test works with paths relative to the current folder, so a
// call that moved away and didn't return would break the later steps as well as the check in
// TearDown.
class ScriptCompileTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The static initialiser runs this registration once per process, for whichever test comes
        // first; the two registrations below it run before each test.
        static bool registered = [] {
            script::registerScriptFunctions();
            return true;
        }();
        (void)registered;
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        fs::create_directories("SCRIPTS");
        // Taken last, once the base SetUp has settled the current folder.
        start_ = fs::current_path();
    }
    void TearDown() override {
        // Checked before the base TearDown, so the folder is seen as the test body left it.
        EXPECT_EQ(fs::current_path(), start_);   // the current folder is given back
        AppTest::TearDown();
    }
    // Binary mode keeps "\n" as written on Windows. The stream closes on return, so the text is
    // complete before the compiler reads it.
    static void write(const fs::path& p, const std::string& text) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << text;
    }
    // Without a newline, find gives npos and substr returns the whole message.
    std::string firstLineShown() {
        const std::string& m = port().last().message;
        return m.substr(0, m.find('\n'));
    }

    fs::path start_;
};

TEST_F(ScriptCompileTest, GoodScriptCompilesAndItsModuleRuns) {
    write("SCRIPTS/CONTAB01.PRG", "FUNCTION Contab01()\nLOCAL n := 40\nRETURN n + 2\n");
    EXPECT_TRUE(apptest::call("COMPILA", {apptest::text("CONTAB01.PRG")}).asLogical());
    EXPECT_TRUE(fs::is_regular_file("SCRIPTS/CONTAB01.PCM"));
    apptest::call("GENERAASTOCONTABLE");
    // 40 + 2 from Contab01, which shows that the module ran and wasn't just written.
    EXPECT_EQ(app::var("NIBC4INCAPAC").asInt64(), 42);
    EXPECT_TRUE(port().shown().empty());
}

TEST_F(ScriptCompileTest, BadScriptGivesFalseAndTheMessage) {
    // The IF has no ENDIF, so the compile must fail.
    write("SCRIPTS/BAD.PRG", "PROCEDURE Main\nIF .T.\n");
    write("SCRIPTS/BAD.PCM", "an old module that must not pass for the new one");
    EXPECT_FALSE(apptest::call("COMPILA", {apptest::text("BAD.PRG")}).asLogical());
    EXPECT_EQ(port().last().message, kCompileFailed);
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención.....">);
    // A stale module left here could later run in place of the script that failed.
    EXPECT_FALSE(fs::exists("SCRIPTS/BAD.PCM"));
    EXPECT_FALSE(fs::exists("SCRIPTS/BAD.PCM.tmp"));
}

TEST_F(ScriptCompileTest, MissingCompilerGivesFalse) {
    write("SCRIPTS/CONTAB01.PRG", "FUNCTION Contab01()\nRETURN 1\n");
    EXPECT_FALSE(compileScript("CONTAB01.PRG", (start_ / "no_such_compiler").string()).has_value());
    EXPECT_EQ(firstLineShown(), kCompileFailed);
    EXPECT_FALSE(fs::exists("SCRIPTS/CONTAB01.PCM"));
}

TEST_F(ScriptCompileTest, ExitCodesComeBack) {
    ChildOutcome usage = rt::process::runChild(app::payroll::scriptCompiler(), {}, std::chrono::seconds(30));
    EXPECT_EQ(usage.status, ChildOutcome::Status::Exited);
    // A non-zero exit still counts as Exited; NotStarted is kept for a program that can't be
    // launched.
    EXPECT_EQ(usage.exitCode, 2);   // prgc without a file
    EXPECT_EQ(rt::process::runChild("no_such_program_here", {}, std::chrono::seconds(5)).status,
              ChildOutcome::Status::NotStarted);
}

#ifndef _WIN32
TEST_F(ScriptCompileTest, HungCompilerIsEndedWithinTheBound) {
    fs::path hung = start_ / "hung.sh";
    // With exec, sleep replaces the shell, so the child that gets ended is the sleeping process
    // itself.
    write(hung, "#!/bin/sh\nexec sleep 60\n");
    fs::permissions(hung, fs::perms::owner_all);
    write("SCRIPTS/CONTAB01.PRG", "FUNCTION Contab01()\nRETURN 1\n");
    auto begun = std::chrono::steady_clock::now();
    EXPECT_FALSE(compileScript("CONTAB01.PRG", hung.string(), std::chrono::milliseconds(200)).has_value());
    // 30 seconds leaves a slow machine ample room over the 200 ms limit, yet is below the
    // 60-second sleep, so waiting the script out would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));
    EXPECT_EQ(firstLineShown(), kCompileFailed);
    EXPECT_NE(port().last().message.find("detenido"), std::string::npos);
}
#endif

}  // namespace

// PP_MAIN: switches found in the joined arguments, a file run with its words as parameters.
#include <gtest/gtest.h>

#include "runtime/value.h"
#include "script/interpreter.h"
#include "script/pp_main.h"
#include "script_run_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using rt::Value;

TEST(MainSwitches, FoundAsSubstringsUpperCased) {
    script::MainSwitches s = script::parseSwitches("-r -q -DFoo -Dbar -Ic:\\inc;d:\\h -d:e -fix -s");
    EXPECT_TRUE(s.run);
    EXPECT_TRUE(s.quiet);
    EXPECT_TRUE(s.fix);
    EXPECT_TRUE(s.stay);
    EXPECT_FALSE(s.preprocessOnly);
    // Switches are recognised in either case, but names keep the case they were typed in. -d:e
    // also begins with -d, yet it is a trace and not a definition.
    EXPECT_EQ(s.defines, (std::vector<std::string>{"Foo", "bar"}));
    // One -I can carry several folders separated by semicolons.
    EXPECT_EQ(s.includes, (std::vector<std::string>{"c:\\inc", "d:\\h"}));
    EXPECT_EQ(s.traces, (std::vector<std::string>{"D:E"}));
}

TEST(MainSwitches, StandardDefinitionsFromAFileOrNone) {
    // A bare -U means no standard rules; text joined to it names the file to use instead.
    EXPECT_TRUE(script::parseSwitches("-U").noStandard);
    EXPECT_EQ(script::parseSwitches("-Umine.ch -R").standardFile, "mine.ch");
}

TEST(MainSwitches, IncludeFoldersGetTheirSeparator) {
    EXPECT_EQ(script::includeEntry("c:\\inc"), "c:\\inc\\");
    EXPECT_EQ(script::includeEntry("c:\\inc\\"), "c:\\inc\\");
    EXPECT_EQ(script::includeEntry("/usr/inc/"), "/usr/inc/");
    EXPECT_EQ(script::includeEntry("d:"), "d:");
}

TEST(MainEntry, RunsTheFileWithTheFollowingWordsAsParameters) {
    auto dir = testsupport::scratchDir();
    std::string file = (dir / "main.prg").string();
    scripttest::writeFile(file, "PROCEDURE Main( a, b )\n? 'main', a, b\n#ifdef EXTRA\n? 'extra'\n#endif\n");
    // The first argument holds the file and its parameters: uno and dos reach a and b. -DEXTRA
    // makes the #ifdef part compile.
    EXPECT_EQ(scripttest::runCapturing("PP_MAIN", {Value::string(file + " uno dos"), Value::string("-R -DEXTRA")}),
              "\nmain uno dos\nextra");
}

}  // namespace

namespace {

// PP_MAIN changes the interpreter's rules; the next test finds the standard set again.
struct MainConsole : ::testing::Test {
    // The interpreter is shared by all tests, and a run with -U leaves it without standard rules.
    // The rules and the flag are restored together so that the flag tells the truth, and TearDown
    // does it even when an assertion has failed.
    void TearDown() override {
        script::Interpreter& in = script::interpreter();
        in.pp.initStandard();
        in.standardLoaded = true;
    }
    static std::string main(const std::string& file, const std::string& switches) {
        return scripttest::runCapturing("PP_MAIN", {Value::string(file), Value::string(switches)});
    }
};

TEST_F(MainConsole, TracesOnlyWhenAsked) {
    auto dir = testsupport::scratchDir();
    std::string file = (dir / "trace.prg").string();
    scripttest::writeFile(file, "? 'hola', 1 + 2\n");
    std::string quiet = main(file, "");
    EXPECT_EQ(quiet.find("M: "), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("E: "), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("P: "), std::string::npos) << quiet;
    std::string out = main(file, "-D:M");
    // M shows the rule that matched and the text it matched, E an expression evaluated, P the line
    // after preprocessing. Each letter turns on its own trace and no other.
    EXPECT_NE(out.find("\nM: #command ?: ? 'hola', 1 + 2"), std::string::npos) << out;
    EXPECT_EQ(out.find("E: "), std::string::npos) << out;
    out = main(file, "-D:E -D:P");
    EXPECT_NE(out.find("\nE: 1 + 2"), std::string::npos) << out;
    EXPECT_NE(out.find("\nP: QOut( 'hola', 1 + 2 )"), std::string::npos) << out;
    EXPECT_EQ(out.find("M: "), std::string::npos) << out;
    // The traces end with PP_MAIN.
    EXPECT_EQ(scripttest::runCapturing("PP_PREPROLINE", {Value::string("? 'x'")}), "");
}

TEST_F(MainConsole, SaysWhenNoStandardRulesAreUsed) {
    auto dir = testsupport::scratchDir();
    std::string file = (dir / "bare.prg").string();
    // Written as a direct call because ? is itself a standard #command and would not be translated
    // under -U.
    scripttest::writeFile(file, "QOut( 'bare' )\n");
    EXPECT_EQ(main(file, "-U -R"), "\nNot using standard rules.\nbare");
    // The choice is made anew by each call: without -U the standard rules are back and the notice
    // is gone.
    EXPECT_EQ(main(file, "-R"), "\nbare");
}

TEST_F(MainConsole, ProgressEveryFiftyLinesUnlessQuiet) {
    auto dir = testsupport::scratchDir();
    std::string file = (dir / "long.prg").string();
    std::string src;
    for (int i = 0; i < 60; ++i) src += "x := 1\n";
    scripttest::writeFile(file, src);
    // Sixty lines pass the mark of 50 once and do not reach 100, so exactly one number is printed.
    EXPECT_EQ(main(file, ""), "\n50");
    EXPECT_EQ(main(file, "-Q"), "");
}

}  // namespace

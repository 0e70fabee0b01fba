// PP_MAIN: switches found in the joined arguments, a file run with its words as parameters.
#include <gtest/gtest.h>

#include "runtime/value.h"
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
    EXPECT_EQ(s.defines, (std::vector<std::string>{"Foo", "bar"}));
    EXPECT_EQ(s.includes, (std::vector<std::string>{"c:\\inc", "d:\\h"}));
    EXPECT_EQ(s.traces, (std::vector<std::string>{"D:E"}));
}

TEST(MainSwitches, StandardDefinitionsFromAFileOrNone) {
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
    EXPECT_EQ(scripttest::runCapturing("PP_MAIN", {Value::string(file + " uno dos"), Value::string("-R -DEXTRA")}),
              "\nmain uno dos\nextra");
}

}  // namespace

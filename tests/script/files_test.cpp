// Files: the include path, included headers, the preprocessed copy beside the script.
#include <gtest/gtest.h>

#include <fstream>

#include "script/preprocessor.h"
#include "tests/support/scratch_dir.h"

namespace {

// Binary mode keeps CR LF and the end mark byte exactly as the test gives them.
void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

TEST(Files, IncludeFoundOnTheIncludePathThenALineMark) {
    auto dir = testsupport::scratchDir();
    std::filesystem::create_directories(dir / "inc");
    write(dir / "inc" / "consts.ch", "#define TOPE 99\n#command SHOW <x> => QOut( <x> )\n");
    write(dir / "main.prg", "#include \"consts.ch\"\nSHOW TOPE\n");
    script::Preprocessor pp;
    pp.includePath().push_back((dir / "inc").string() + "/");
    // The script is named without .prg, and the last argument asks for a copy with that extension
    // beside it.
    std::vector<std::string> out = pp.processFile((dir / "main").string(), {}, ".ppo");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].rfind("#line 2 ", 0), 0u);
    EXPECT_EQ(out[1], "QOut( 99 )");
    std::ifstream copy(dir / "main.ppo", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("QOut( 99 )\r\n"), std::string::npos);
    // No temporary file may be left beside the finished copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "main.ppo.tmp"));
}

TEST(Files, IncludePathStartsWithTheProgramFolder) {
    script::Preprocessor pp;
    ASSERT_FALSE(pp.includePath().empty());
    EXPECT_TRUE(std::filesystem::exists(pp.includePath().front()));
}

TEST(Files, ScriptsWithCrLfTabsAndEndOfFileMark) {
    auto dir = testsupport::scratchDir();
    write(dir / "s.prg", "x\t:= 1\r\ny := 2  \r\n\x1a");
    script::Preprocessor pp;
    std::vector<std::string> out = pp.processFile((dir / "s.prg").string(), {false, false});
    // The tab becomes three spaces; trailing blanks, the CR and the end mark are dropped.
    EXPECT_EQ(out, (std::vector<std::string>{"x   := 1", "y := 2"}));
}

TEST(Files, DirectivesOnlyForHeaders) {
    script::Preprocessor pp;
    // With the second flag on, directives still take effect but statements give no output: K is
    // defined and the QOut line disappears.
    std::vector<std::string> out = pp.processText("#define K 1\nQOut( K )\n", {false, true});
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(pp.isDefined("K"));
}

}  // namespace

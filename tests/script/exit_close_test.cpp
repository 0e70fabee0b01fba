// Closing tables that hold a change they cannot take. A close in the script reports the error
// once and frees the area (and closing all goes on with the others); at the end of a run the
// runner writes the error to error.log once and ends with exit code 1. Every row written
// before stays in the table and in its order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "script_run_support.h"
#include "tests/support/scratch_dir.h"
#include "xrun_process.h"

namespace {

using rt::Value;

struct ExitCase {
    const char* name;
    const char* mode;       // how the script opens the table
    const char* prepare;    // before it opens the table
    const char* spoil;      // makes the last row's change impossible to write
    const char* logged;     // the error error.log must hold
};

const ExitCase kExitCases[] = {
    {"KeyNoLongerEvaluates", "EXCLUSIVE", "", "cSufijo := 1", "Argument error: +"},
    {"KeyNoLongerEvaluatesShared", "SHARED", "", "cSufijo := 1", "Argument error: +"},
    // The memo file's next free block at its very end: no block is left to write.
    {"MemoFileFull", "EXCLUSIVE",
     "nH := FOpen( 'filas.fpt', 2 ) ; FWrite( nH, Replicate( Chr( 255 ), 4 ) ) ; FClose( nH )",
     "REPLACE NOTA WITH 'texto'", "Fichero de memos lleno"},
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

std::string scriptFor(const ExitCase& c) {
    return std::string("PROCEDURE Main\n"
                       "   LOCAL nH\n"
                       "   PUBLIC cSufijo := 'x'\n"
                       "   DbCreate( 'filas', { { 'NOMBRE', 'C', 10, 0 }, { 'NOTA', 'M', 10, 0 } } )\n   ") +
           c.prepare + "\n   USE filas NEW " + c.mode +
           "\n"
           "   INDEX ON NOMBRE + M->cSufijo TAG nombre\n"
           "   APPEND BLANK\n"
           "   REPLACE NOMBRE WITH 'uno'\n"
           "   COMMIT\n"
           "   APPEND BLANK\n"
           "   REPLACE NOMBRE WITH 'dos'\n   " +
           c.spoil + "\nRETURN\n";
}

// Rows, the first row found through the order, and the keys the order holds: the second row
// stays as appended (its change was dropped) and gets its key when the table opens again.
const char* const kLook =
    "PUBLIC cSufijo := 'x'\n"
    "USE filas NEW SHARED\n"
    "SET INDEX TO filas\n"
    "? LastRec(), DbSeek( 'uno       x' ), RecNo(), OrdKeyCount(), '[' + NOMBRE + ']'\n"
    "CLOSE DATABASES\n";

std::string readExitText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The tables and error.log go to the test's own folder, the current one while it runs.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        dir_ = testsupport::scratchDir();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override { std::filesystem::current_path(home_); }

    std::filesystem::path home_, dir_;
};

class ExitClose : public InScratchFolder, public ::testing::WithParamInterface<ExitCase> {};
using CloseInScript = InScratchFolder;

TEST_P(ExitClose, LogsTheErrorOnceEndsWithCodeOneAndKeepsTheRows) {
    scripttest::writeFile("final.prg", scriptFor(GetParam()));
    const scripttest::XrunResult run = scripttest::runXrun({(dir_ / "final.prg").string()});

    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(occurrences(readExitText(dir_ / "error.log"), GetParam().logged), 1u) << readExitText(dir_ / "error.log");

    std::string out = scripttest::runCapturing("PP_RUNTEXT", {Value::string(kLook)});
    EXPECT_EQ(out, "\n         2 .T.          1          2 [uno       ]");
}

TEST_F(CloseInScript, AllReportsOnceAndFreesEveryArea) {
    const char* script =
        "PROCEDURE Main\n"
        "   LOCAL e\n"
        "   PUBLIC cSufijo := 'x', nErrores := 0\n"
        "   DbCreate( 'filas', { { 'NOMBRE', 'C', 10, 0 }, { 'NOTA', 'M', 10, 0 } } )\n"
        "   DbCreate( 'otra', { { 'NOMBRE', 'C', 10, 0 } } )\n"
        "   USE filas NEW EXCLUSIVE\n"
        "   INDEX ON NOMBRE + M->cSufijo TAG nombre\n"
        "   APPEND BLANK\n"
        "   REPLACE NOMBRE WITH 'uno'\n"
        "   APPEND BLANK\n"
        "   REPLACE NOMBRE WITH 'dos'\n"
        "   USE otra NEW EXCLUSIVE\n"
        "   APPEND BLANK\n"
        "   REPLACE NOMBRE WITH 'tres'\n"
        "   cSufijo := 1\n"
        "   ErrorBlock( {| e | nErrores++, Break( e ) } )\n"
        "   BEGIN SEQUENCE\n"
        "      CLOSE DATABASES\n"
        "   RECOVER USING e\n"
        "      ? e:Description, e:Operation\n"
        "   END\n"
        "   ? nErrores, Select( 'filas' ), Select( 'otra' )\n"
        "   USE otra NEW\n"
        "   ? LastRec(), NOMBRE\n"
        "   CLOSE DATABASES\n"
        "RETURN\n";
    EXPECT_EQ(scripttest::runCapturing("PP_RUNTEXT", {Value::string(script)}),
              "\nArgument error +\n         1          0          0\n         1 tres      ");
    EXPECT_EQ(scripttest::runCapturing("PP_RUNTEXT", {Value::string(kLook)}),
              "\n         2 .T.          1          2 [uno       ]");
}

INSTANTIATE_TEST_SUITE_P(Runner, ExitClose, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

}  // namespace

// A script that ends with a change its table cannot take: the runner closes the table at the
// end, writes the error to error.log once, ends with exit code 1, and every row written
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

const ExitCase kCases[] = {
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

std::string readText(const std::filesystem::path& p) {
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

class ExitClose : public ::testing::TestWithParam<ExitCase> {
protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        dir_ = testsupport::scratchDir();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override { std::filesystem::current_path(home_); }

    std::filesystem::path home_, dir_;
};

TEST_P(ExitClose, LogsTheErrorOnceEndsWithCodeOneAndKeepsTheRows) {
    scripttest::writeFile("final.prg", scriptFor(GetParam()));
    const scripttest::XrunResult run = scripttest::runXrun({(dir_ / "final.prg").string()});

    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(occurrences(readText(dir_ / "error.log"), GetParam().logged), 1u) << readText(dir_ / "error.log");

    std::string out = scripttest::runCapturing("PP_RUNTEXT", {Value::string(kLook)});
    EXPECT_EQ(out, "\n         2 .T.          1          2 [uno       ]");
}

INSTANTIATE_TEST_SUITE_P(Runner, ExitClose, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

}  // namespace

// Runaway scripts end in error objects the script's error block receives, and the script goes
// on: a text or an array past the run-time's limits, and memory the system refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "script_run_support.h"
#include "tests/support/scratch_dir.h"
#include "xrun_process.h"

namespace {

using rt::Value;

// Lowered for a test so that a runaway reaches them at once; put back afterwards.
class LoweredLimits {
public:
    LoweredLimits() : saved_(rt::runtime().limits) {
        rt::runtime().limits.maxTextLength = int64_t(1) << 20;
        rt::runtime().limits.maxArrayElements = 4096;
    }
    ~LoweredLimits() { rt::runtime().limits = saved_; }
    LoweredLimits(const LoweredLimits&) = delete;
    LoweredLimits& operator=(const LoweredLimits&) = delete;

private:
    rt::DataLimits saved_;
};

// Stands for any function whose memory the system refuses.
Value fnRefusedMemory(rt::Frame&) { throw std::bad_alloc(); }

struct RunawayCase {
    const char* name;
    const char* step;       // repeated until an error leaves the loop
    const char* expected;   // what the script shows of the error, then that it went on
};

void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.name; }

const RunawayCase kRunaways[] = {
    {"TextDoubledWithPlus", "c := c + c", "\n         3       1209 String overflow +\nsigue .T. .T."},
    {"TextDoubledWithMinus", "c := c - c", "\n         3       1210 String overflow -\nsigue .T. .T."},
    {"ArrayGrownWithAadd", "AAdd( a, c )", "\n         2       1131 Bound error AADD\nsigue .T. .T."},
    {"MemoryRefused", "AAdd( a, MemoriaRehusada( c ) )",
     "\n        11       5300 Memory low MEMORIAREHUSADA\nsigue .T. .T."},
    // A method is no function call: the code that sent it cannot go on, and its error names it.
    {"MemoryRefusedInAMethod", "AAdd( a, TMemoriaRehusada():Tomar( c ) )",
     "\n        11       5300 Memory low MAIN\nsigue .T. .T."},
};

std::string runawayScript(const char* step) {
    return std::string("PROCEDURE Main\n"
                       "   LOCAL c := 'x', a := {}, e\n"
                       "   ErrorBlock( {| e | Break( e ) } )\n"
                       "   BEGIN SEQUENCE\n"
                       "      DO WHILE .T.\n         ") +
           step +
           "\n      ENDDO\n"
           "   RECOVER USING e\n"
           "      ? e:GenCode, e:SubCode, e:Description, e:Operation\n"
           "   END\n"
           "   ? 'sigue', Len( c ) <= 1048576, Len( a ) <= 4096\n"
           "RETURN\n";
}

class Runaway : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(Runaway, EndsInAnErrorTheScriptCatches) {
    scripttest::ensureRegistered();
    rt::runtime().symbols.defineApplication("MEMORIAREHUSADA", fnRefusedMemory);
    static const rt::ClassDef* refusing = rt::ClassBuilder("TMemoriaRehusada").method("Tomar", fnRefusedMemory).build();
    ASSERT_NE(refusing, nullptr);
    LoweredLimits limits;
    std::string out = scripttest::runCapturing("PP_RUNTEXT", {Value::string(runawayScript(GetParam().step))});
    EXPECT_EQ(out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Script, Runaway, ::testing::ValuesIn(kRunaways),
                         [](const ::testing::TestParamInfo<RunawayCase>& i) { return std::string(i.param.name); });

// The real runner in an address space too small for the runaways, with the run-time's own
// limits far above it: the system refuses the memory first. Not where a bounded address space
// cannot be had: Windows, and the sanitizer build (its shadow memory needs a huge one).
TEST(RunawayProcess, RefusedMemoryIsAnErrorTheScriptCatches) {
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "no bounded address space here";
#else
    const std::filesystem::path home = std::filesystem::current_path(), dir = testsupport::scratchDir();
    std::filesystem::current_path(dir);
    scripttest::writeFile("runaway.prg",
                          "PROCEDURE Main\n"
                          "   LOCAL c := 'x', a := {}, e\n"
                          "   ErrorBlock( {| e | Break( e ) } )\n"
                          "   BEGIN SEQUENCE\n"
                          "      DO WHILE .T.\n"
                          "         c := c + c\n"
                          "      ENDDO\n"
                          "   RECOVER USING e\n"
                          "      ? 'texto', e:GenCode, e:SubCode, e:Description, e:Operation\n"
                          "   END\n"
                          "   c := NIL\n"
                          "   BEGIN SEQUENCE\n"
                          "      DO WHILE .T.\n"
                          "         AAdd( a, Space( 16777216 ) )\n"
                          "      ENDDO\n"
                          "   RECOVER USING e\n"
                          "      ? 'array', e:GenCode, e:SubCode, e:Description\n"
                          "   END\n"
                          "   a := NIL\n"
                          "   ? 'sigue'\n"
                          "RETURN\n");
    const scripttest::XrunResult run = scripttest::runXrun({(dir / "runaway.prg").string()}, uint64_t(128) << 20);
    std::filesystem::current_path(home);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("texto         11       5300 Memory low +\n"
                              "array         11       5300 Memory low\n"
                              "sigue"),
              std::string::npos)
        << run.output;
#endif
}

}  // namespace

// A script that fills the memory it may have with small texts: the last allocations fail one
// after another, those that raise and report "Memory low" included. The error is still
// reported, by the script's error block or by the default one, and the run ends with an exit
// code, not a crash. The runner runs as a process of its own under an address-space limit
// (small, so that it fills in about a second: what fails does not depend on its size); the
// sanitizer build cannot start under one and limits its resident memory instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "script_run_support.h"
#include "tests/support/scratch_dir.h"
#include "xrun_process.h"

namespace {

// Grows an array of 1,000-byte texts, each one of its own, until memory runs out.
constexpr const char* kGrowTextsLoop =
    "      DO WHILE .T.\n"
    "         AAdd( a, Replicate( Chr( 65 + n % 26 ), 1000 ) )\n"
    "         n++\n"
    "      ENDDO\n";

struct ExhaustionCase {
    const char* name;
    const char* before;     // script text before the growing loop
    const char* after;      // and after it
    const char* expected;   // what the output shows
    int exitCode;
};

void PrintTo(const ExhaustionCase& c, std::ostream* os) { *os << c.name; }

const ExhaustionCase kExhaustionCases[] = {
    {"DefaultErrorBlock", "PROCEDURE Main\n   LOCAL a := {}, n := 0\n", "RETURN\n", "Memory low", 1},
    {"ScriptErrorBlock",
     "PROCEDURE Main\n"
     "   LOCAL a := {}, n := 0, e\n"
     "   ErrorBlock( {| e | Break( e ) } )\n"
     "   BEGIN SEQUENCE\n",
     "   RECOVER USING e\n"
     "      a := NIL\n"
     "      ? 'recuperado', e:Description\n"
     "      ErrorLevel( 3 )\n"
     "   END\n"
     "RETURN\n",
     "recuperado Memory low", 3},
};

#if !defined(_WIN32)
constexpr uint64_t kExhaustedAddressSpace = uint64_t(128) << 20;
#endif

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's options for the runner: allocations fail (rather than end the process) once
// its resident memory passes the limit.
class SanitizerMemoryLimit {
public:
    SanitizerMemoryLimit() {
        const char* old = std::getenv("ASAN_OPTIONS");
        if (old) saved_ = old, hadOld_ = true;
        std::string options = saved_.empty() ? "" : saved_ + ":";
        ::setenv("ASAN_OPTIONS", (options + "allocator_may_return_null=1:soft_rss_limit_mb=256").c_str(), 1);
    }
    ~SanitizerMemoryLimit() {
        if (hadOld_) ::setenv("ASAN_OPTIONS", saved_.c_str(), 1);
        else ::unsetenv("ASAN_OPTIONS");
    }
    SanitizerMemoryLimit(const SanitizerMemoryLimit&) = delete;
    SanitizerMemoryLimit& operator=(const SanitizerMemoryLimit&) = delete;

private:
    std::string saved_;
    bool hadOld_ = false;
};
#endif

class MemoryExhausted : public ::testing::TestWithParam<ExhaustionCase> {};

TEST_P(MemoryExhausted, ReportsMemoryLowAndEndsWithAnExitCode) {
#if defined(_WIN32)
    GTEST_SKIP() << "no bounded address space here";
#else
    const ExhaustionCase& c = GetParam();
    const std::filesystem::path home = std::filesystem::current_path(), dir = testsupport::scratchDir();
    std::filesystem::current_path(dir);
    scripttest::writeFile("exhaust.prg", std::string(c.before) + kGrowTextsLoop + c.after);
#if defined(__SANITIZE_ADDRESS__)
    SanitizerMemoryLimit limit;
    const scripttest::XrunResult run = scripttest::runXrun({(dir / "exhaust.prg").string()});
#else
    const scripttest::XrunResult run = scripttest::runXrun({(dir / "exhaust.prg").string()}, kExhaustedAddressSpace);
#endif
    std::filesystem::current_path(home);
#if defined(__SANITIZE_ADDRESS__)
    // Past the sanitizer's limit every allocation fails until the end, and memory the script
    // gives back does not bring it under again: the script's own report may not get out, the
    // run-time's last one does.
    EXPECT_TRUE(run.exitCode > 0 && run.exitCode < 128) << run.exitCode << "\n" << run.output;
    EXPECT_NE(run.output.find("Memory low"), std::string::npos) << run.output;
#else
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
#endif
#endif
}

INSTANTIATE_TEST_SUITE_P(Script, MemoryExhausted, ::testing::ValuesIn(kExhaustionCases),
                         [](const ::testing::TestParamInfo<ExhaustionCase>& i) { return std::string(i.param.name); });

}  // namespace

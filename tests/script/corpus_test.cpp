// Every script of the corpus runs to the output kept beside it (<name>.out, as xrun prints it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/value.h"
#include "script_run_support.h"
#include "script/pcm.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/source_dir.h"

namespace {

namespace fs = std::filesystem;

fs::path corpusDir() { return testsupport::sourceDir() / "tests" / "script" / "corpus"; }

// Reads the bytes and drops each CR, so an expected output checked out with CR LF line ends
// compares equal to one with LF.
std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s, t = ss.str();
    for (char c : t)
        if (c != '\r') s += c;
    return s;
}

// Called while the test suites are being registered, before any test runs. A script added to the
// folder becomes a test without a change here.
std::vector<std::string> corpusScripts() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(corpusDir()))
        if (e.path().extension() == ".prg") names.push_back(e.path().stem().string());
    // Directory order is unspecified, so the names are sorted to keep the order of the tests the
    // same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, RunsToItsExpectedOutput) {
    fs::path dir = corpusDir();
    fs::path script = dir / (GetParam() + ".prg");
    std::string out = scripttest::runCapturing("PP_RUN", {rt::Value::string(script.string())});
    // xrun ends its output with one more line end.
    EXPECT_EQ(out + "\n", readText(dir / (GetParam() + ".out")));
}

// Names each test after its script. GoogleTest accepts letters, digits and underscores there, so
// script file names have to keep to those.
INSTANTIATE_TEST_SUITE_P(Scripts, Corpus, ::testing::ValuesIn(corpusScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace

namespace {

// The same script compiled into a module and loaded from it gives the same output.
class CorpusModule : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusModule, CompiledModuleRunsToTheSameOutput) {
    fs::path dir = corpusDir();
    fs::path scratch = testsupport::scratchDir();
    fs::path copy = scratch / (GetParam() + ".prg");
    // Compiles a copy in the scratch folder rather than the script in the corpus. The copy fails
    // if a file of that name is already there.
    fs::copy_file(dir / (GetParam() + ".prg"), copy);
    // The compiler is called directly below, ahead of runCapturingModule, so registration is asked
    // for explicitly first.
    scripttest::ensureRegistered();
    std::string module, error;
    // On success the path of the module comes back in the second argument, and the run below uses
    // it. On failure the test stops and shows the error text.
    ASSERT_TRUE(script::compileModuleFile(copy.string(), module, error)) << error;
    // A finished compile must not leave its temporary file next to the module.
    EXPECT_FALSE(fs::exists(module + ".tmp"));
    std::string out = scripttest::runCapturingModule(module);
    // Compared with the same .out file as the direct run, so both ways of running a script are
    // held to one result.
    EXPECT_EQ(out + "\n", readText(dir / (GetParam() + ".out")));
}

INSTANTIATE_TEST_SUITE_P(Scripts, CorpusModule, ::testing::ValuesIn(corpusScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace

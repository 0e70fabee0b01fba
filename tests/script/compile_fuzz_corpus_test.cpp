// Replays the inputs of both corpora through the statement compiler's fuzz entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/source_dir.h"

// Declared by hand instead of through a header, so this signature must be kept in step with the
// definition.
int compileFuzzInput(const uint8_t* data, size_t size);

namespace {

TEST(CompileFuzzCorpus, EveryInputCompilesOrStopsWithAnError) {
    int files = 0;
    for (const char* sub : {"fuzz/corpus", "corpus"}) {
        auto dir = testsupport::sourceDir() / "tests" / "script" / sub;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // The .out files hold the expected output of scripts and are not inputs.
            if (entry.path().extension() == ".out") continue;
            std::ifstream f(entry.path(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            // Names the input in a failure message, as one test goes through all the files.
            SCOPED_TRACE(entry.path().filename().string());
            EXPECT_EQ(compileFuzzInput(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0);
            ++files;
        }
    }
    // Without this check the test would pass on empty folders without having compiled anything.
    EXPECT_GT(files, 0);
}

}  // namespace

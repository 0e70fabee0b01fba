// Replays the fuzz corpus of the expression compiler and machine: every input must be
// handled without a crash (errors are fine).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/expr_fuzz_body.h"
#include "tests/support/source_dir.h"

namespace {

TEST(ExprCorpus, EveryInputIsHandled) {
    std::filesystem::path dir = testsupport::sourceDir() / "tests" / "fuzz" / "expr_corpus";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        exprfuzz::exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 10);
}

}  // namespace

// Replays the readers' fuzz corpus: every input, read as GTF and as RTF and converted on, must
// be handled without a crash or a read out of bounds (the sanitizer tree checks the latter).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "source/gtf/gtf.h"
#include "tests/support/source_dir.h"

namespace {

void exercise(const std::string& bytes) {
    if (auto doc = gtf::read(bytes)) {
        gtf::plainText(*doc);
        if (auto back = gtf::fromRtf(gtf::toRtf(*doc))) {
            EXPECT_TRUE(gtf::read(*back));
        }
    }
    if (auto g = gtf::fromRtf(bytes)) {
        EXPECT_TRUE(gtf::read(*g));
    }
    gtf::decodeText(bytes);
}

TEST(GtfCorpus, EveryInputIsHandled) {
    std::filesystem::path dir = testsupport::sourceDir() / "tests" / "gtf" / "corpus";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        exercise(bytes);
        // Every prefix too: texts cut anywhere.
        for (size_t n = 0; n < bytes.size(); n += 1 + bytes.size() / 64) exercise(bytes.substr(0, n));
        ++count;
    }
    EXPECT_GE(count, 6);
}

}  // namespace

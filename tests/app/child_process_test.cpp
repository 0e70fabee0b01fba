// The child-process helper's waits: a child that ends without the file it was to make ends the
// wait at once (started once more first, as a process wine ended before it ran), never after
// the whole limit.
#include "tests/app/child_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Child jobs: "endsatonce|<folder>" ends with code 3 and makes nothing; "endsfirst|<folder>"
// does so the first time (leaving "tried") and announces "ready" the second.
struct EndingChild {
    EndingChild() {
        const std::string job = childJob();
        if (job.rfind("endsatonce|", 0) == 0) std::_Exit(3);
        if (job.rfind("endsfirst|", 0) == 0) {
            fs::current_path(job.substr(10));
            if (!fs::exists("tried")) {
                std::ofstream("tried") << "1";
                std::_Exit(3);
            }
            announceFile("ready", "1");
            childReport("done");
        }
    }
} endingChild;

using Clock = std::chrono::steady_clock;

TEST(RunningChildTest, AChildThatEndsWithoutTheFileEndsTheWaitAtOnce) {
    const fs::path folder = testsupport::scratchDir();
    RunningChild child("endsatonce|" + folder.string());
    const auto start = Clock::now();
    std::string text = "unset";
    EXPECT_NONFATAL_FAILURE(text = child.announced((folder / "ready").string(), 60), "ended twice (exit code 3)");
    EXPECT_EQ(text, "");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(child.running());
}

TEST(RunningChildTest, AChildThatEndedBeforeItRanIsStartedOnceMore) {
    const fs::path folder = testsupport::scratchDir();
    RunningChild child("endsfirst|" + folder.string());
    EXPECT_EQ(child.announced((folder / "ready").string(), 60), "1");
    EXPECT_EQ(child.wait(), 0);
}

}  // namespace
}  // namespace apptest

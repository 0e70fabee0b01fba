// Waiting for a file another process makes: the wait ends when the file appears, however many
// other changes the folder saw first (a mark is written under another name and renamed into
// place, so its folder changes two or three times before the name waited for is there).
#include "tests/support/file_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/app/child_process.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The steps of a mark made beside and renamed into place, each after a pause long enough for
// the waiter to wake on the change before it and start waiting again.
void makeMarkSlowly(const fs::path& part, const fs::path& mark) {
    std::this_thread::sleep_for(300ms);
    { std::ofstream f(part, std::ios::binary); }
    std::this_thread::sleep_for(300ms);
    { std::ofstream(part, std::ios::binary | std::ios::app) << "1"; }
    std::this_thread::sleep_for(300ms);
    fs::rename(part, mark);
}

TEST(FileWaitTest, TheRenameThatMakesTheFileEndsTheWaitAfterEarlierChanges) {
    const fs::path folder = testsupport::scratchDir();
    const fs::path mark = folder / "ready";
    std::thread maker(makeMarkSlowly, folder / "ready.part", mark);
    const auto start = std::chrono::steady_clock::now();
    const bool appeared = testsupport::waitForFile(mark, 20s);
    const auto waited = std::chrono::steady_clock::now() - start;
    maker.join();
    EXPECT_TRUE(appeared);
    // The mark is there after about a second; a wait that missed the rename runs to its limit.
    EXPECT_LT(waited, 8s);
}

TEST(FileWaitTest, AnAnnouncedFileIsReadWholeOnceItAppears) {
    const fs::path folder = testsupport::scratchDir();
    std::thread maker([folder] {
        std::this_thread::sleep_for(300ms);
        { std::ofstream(folder / "other") << "x"; }   // a change of the folder that is not the mark
        std::this_thread::sleep_for(300ms);
        apptest::announceFile((folder / "ready").string(), "1");
    });
    const auto start = std::chrono::steady_clock::now();
    const std::string text = apptest::waitForAnnounced((folder / "ready").string(), 20);
    const auto waited = std::chrono::steady_clock::now() - start;
    maker.join();
    EXPECT_EQ(text, "1");
    EXPECT_LT(waited, 8s);
}

}  // namespace

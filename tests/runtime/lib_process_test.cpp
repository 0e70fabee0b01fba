// The running program's path and folder as the process layer gives them.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/lib/process.h"

namespace {

namespace fs = std::filesystem;

TEST(ProcessFolder, IsThePathsFolderWithItsTrailingSeparator) {
    const std::string path = rt::process::executablePath();
    ASSERT_FALSE(path.empty());
    const std::string folder = rt::process::executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(path.rfind(folder, 0), 0u) << "the folder begins the path";
    EXPECT_EQ(folder + fs::path(path).filename().string(), path);
}

}  // namespace

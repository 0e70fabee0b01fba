// Per-test scratch folders under the test working folder (the tree's testwork/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Returns an empty folder named after the running test ("Suite.Name") in the current folder.
// ctest runs tests as separate processes in parallel, all in the same working folder, so a
// test that writes files keeps them here and cannot collide with another test. The folder is
// emptied rather than removed: the child process of a death test comes here too, while the
// folder is its parent's current folder.
inline std::filesystem::path scratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':') c = '_';  // parameterised tests: "Inst/Suite.Name/0"
  }
  std::filesystem::path dir = std::filesystem::current_path() / name;
  std::filesystem::create_directories(dir);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::error_code ec;
    std::filesystem::remove_all(entry.path(), ec);
  }
  return dir;
}

// Works in the test's scratch folder while it lives: made current on construction; the previous
// current folder is given back, and the scratch folder removed, on destruction.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()), dir_(scratchDir()) {
    std::filesystem::current_path(dir_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace testsupport

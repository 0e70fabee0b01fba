// Waiting for a file that another process makes (a "ready" or "release" mark).
#pragma once

#include <chrono>
#include <filesystem>

namespace testsupport {

// Waits until `file` exists, woken by changes to its folder rather than by polling.
// False when it did not appear within `limit`.
bool waitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit);

}  // namespace testsupport

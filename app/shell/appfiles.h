// Files named by application paths (the program's own path syntax), through the run-time's
// file layer: the checks the table builders, the structure change and the swap list share.
#pragma once

#include <string>

namespace app::appfiles {

// The host path of an application path.
std::string native(const std::string& appPath);
// A file or folder is there.
bool exists(const std::string& appPath);
// Erases the file when it is there; false only when it was there and could not be erased.
bool eraseIfThere(const std::string& appPath);

}  // namespace app::appfiles

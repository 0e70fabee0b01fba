// The running program's folder, the same on every platform once its path is known.
#include <filesystem>

#include "runtime/lib/process.h"

namespace rt::process {

std::string executableFolder() {
    const std::string exePath = executablePath();
    if (exePath.empty()) return {};
    std::string folder = std::filesystem::path(exePath).parent_path().string();
    if (folder.empty()) return {};
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folder.back() != sep) folder.push_back(sep);
    return folder;
}

}  // namespace rt::process

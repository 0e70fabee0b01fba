#include "script/program_folder.h"

#include <filesystem>
#include <system_error>

#include "runtime/lib/process.h"

namespace script {

std::string programFolder() {
    const std::string exePath = rt::process::executablePath();
    if (exePath.empty()) return {};
    std::filesystem::path exe(exePath);
    std::string folder = exe.parent_path().string();
    if (folder.empty()) return {};
    char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folder.back() != sep) folder.push_back(sep);
    return folder;
}

}  // namespace script

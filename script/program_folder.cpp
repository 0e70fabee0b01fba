#include "script/program_folder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace script {

std::string programFolder() {
    std::filesystem::path exe;
#ifdef _WIN32
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    if (n == 0 || n >= std::size(buf)) return {};
    exe = std::filesystem::path(std::wstring(buf, n));
#else
    std::error_code ec;
    exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
#endif
    std::string folder = exe.parent_path().string();
    if (folder.empty()) return {};
    char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folder.back() != sep) folder.push_back(sep);
    return folder;
}

}  // namespace script

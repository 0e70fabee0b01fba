// The shell's calls the library makes itself.
#include "source/winapi/shell.h"

#include <shellapi.h>

namespace win::shell {

bool notifyIcon(DWORD message, const std::string* record) {
    // The shell may write into the record: it gets a copy with a terminating zero.
    std::string bytes = record ? *record : std::string();
    bytes.push_back('\0');
    return Shell_NotifyIconA(message, record ? reinterpret_cast<PNOTIFYICONDATAA>(bytes.data()) : nullptr) != FALSE;
}

HINSTANCE execute(HWND owner, const std::string& verb, const std::string& file, const std::string& parameters,
                  const std::string& folder, int show) {
    return ShellExecuteA(owner, verb.c_str(), file.c_str(), parameters.c_str(), folder.c_str(), show);
}

}  // namespace win::shell

// The shell's calls the library makes itself: a tray icon's record handed over, a document or
// an address opened. Texts are ANSI, as the shell's "A" entries take them.
#pragma once

#include <windows.h>

#include <string>

namespace win::shell {

// Shell_NotifyIconA(message, record): the record's bytes (a NOTIFYICONDATAA as TStruct lays
// it out), a copy handed over; none passes a null record. Whether the shell took it.
bool notifyIcon(DWORD message, const std::string* record);

// ShellExecuteA(owner, verb, file, parameters, folder, show): the instance the shell answers,
// above 32 when it worked.
HINSTANCE execute(HWND owner, const std::string& verb, const std::string& file, const std::string& parameters,
                  const std::string& folder, int show);

}  // namespace win::shell

// The program's instance, the system's error texts, window centring and the Windows version.
#pragma once

#include <windows.h>

#include <string>

namespace win {

HINSTANCE programInstance();
// The system's text for an error code in the user's default language, trailing line end cut.
std::string systemErrorText(DWORD code);
// Centres the window on another window, or on the desktop when `over` is null or no window.
void centerWindow(HWND h, HWND over);
// Where centerWindow puts the top-left corner of a window of that size (screen coordinates).
POINT centredCorner(SIZE size, HWND over);
// The Windows version by name as CWINVERSION answers it ("98", "XP", "Vista", "7", ...; "" when
// the system does not tell).
std::string windowsVersionText();

}  // namespace win

// The program's instance, the system's error texts and window centring.
#pragma once

#include <windows.h>

#include <string>

namespace win {

HINSTANCE programInstance();
// The system's text for an error code in the user's default language, trailing line end cut.
std::string systemErrorText(DWORD code);
// Centres the window on another window, or on the desktop when `over` is null or no window.
void centerWindow(HWND h, HWND over);

}  // namespace win

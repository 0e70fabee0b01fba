// Text between the run-time's 8-bit strings and the wide-character Windows API. The run-time
// keeps Windows-side text in code page 1252 (and the application's literals in code page
// 850); both convert through the run-time's own tables, so what a window shows does not
// depend on the system's code pages or locale.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

std::wstring wideFromAnsi(std::string_view ansi);
std::wstring wideFromOem(std::string_view oem);
// Characters without a code page 1252 equivalent become '?'.
std::string ansiFromWide(std::wstring_view wide);
// A window's text in code page 1252.
std::string windowText(HWND h);

}  // namespace win

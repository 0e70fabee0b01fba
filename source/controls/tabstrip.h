// The folders' tab strip ("SysTabControl32"): the typed face of TABCTRLADD and TABSETITEM
// (tabfuncs.cpp), which share these bodies. Texts in code page 1252.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace win {

// A tab inserted first (folders add from the last), shown pressed when `pressed`, with the
// image list's picture `image` (1-based; 0 none): its position, -1 when refused.
int64_t insertTab(HWND tab, std::string_view text, bool pressed, int image);
// The text of the tab at `position` (1-based) replaced, the strip repainted: false when there
// is no such tab.
bool setTabText(HWND tab, int position, std::string_view text);

}  // namespace win

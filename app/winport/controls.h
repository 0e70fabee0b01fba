// What the code-built windows share: an empty in-memory dialog template and child controls
// made in pixels with the window's font. Texts in code page 1252.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace app::winport {

// A template with no controls, menu, class or title, DWORD-aligned as the system requires;
// the caller sets the title, size and controls when the window exists.
std::vector<DWORD> emptyDialogTemplate(DWORD style);
inline const DLGTEMPLATE* templateOf(const std::vector<DWORD>& block) {
    return reinterpret_cast<const DLGTEMPLATE*>(block.data());
}

// "MS Sans Serif" of that pixel height.
HFONT sansSerifFont(int height);

HWND addControl(HWND parent, HFONT font, const wchar_t* cls, const std::string& text, DWORD style, int x, int y,
                int w, int h, int id);

}  // namespace app::winport

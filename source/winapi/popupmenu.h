// A plain pop-up menu of texts, tracked at a screen point until the user chooses or leaves:
// the button bar's docking menus.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win {

struct PopupEntry {
    std::string text;        // code page 1252; empty for a separator
    bool enabled = true;
};

// The 1-based entry chosen, 0 when the menu was left without a choice.
int choosePopupEntry(HWND owner, POINT screen, const std::vector<PopupEntry>& entries);

}  // namespace win

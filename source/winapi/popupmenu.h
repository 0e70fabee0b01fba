// A plain pop-up menu of texts, tracked at a screen point until the user chooses or leaves:
// the button bar's docking menus.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "source/winapi/wintext.h"

namespace win {

struct PopupEntry {
    std::string text;        // code page 1252; empty for a separator
    bool enabled = true;
};

// The 1-based entry chosen, 0 when the menu was left without a choice.
int choosePopupEntry(HWND owner, POINT screen, const std::vector<PopupEntry>& entries);

// A pop-up menu with command ids and sub-menus, owned while it lives: the editors' context menus.
struct PopupMenu {
    HMENU h = CreatePopupMenu();
    ~PopupMenu() {
        if (h) DestroyMenu(h);
    }
    PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    void add(UINT id, const char* text, bool enabled) {
        AppendMenuW(h, MF_STRING | (enabled ? 0 : MF_GRAYED), id, wideFromAnsi(text).c_str());
    }
    void separator() { AppendMenuW(h, MF_SEPARATOR, 0, nullptr); }
    // `sub` becomes an item of this menu, which owns it from then on.
    void addSub(PopupMenu& sub, const char* text, bool enabled) {
        AppendMenuW(h, MF_POPUP | (enabled ? 0 : MF_GRAYED), reinterpret_cast<UINT_PTR>(sub.h), wideFromAnsi(text).c_str());
        sub.h = nullptr;
    }
};

}  // namespace win

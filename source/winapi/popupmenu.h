// A pop-up menu with command ids and sub-menus, owned while it lives: the editors' context menus.
#pragma once

#include <windows.h>

#include "source/winapi/wintext.h"

namespace win {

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

// Menu entries put into a Windows menu by append, insert or modify, one path for the menu
// wrappers and the menu classes. An owner-drawn entry's item data stays 0, never a pointer
// to a text that only lives for the call; its text is kept as the entry's string (GetMenuString
// and the MDI window list's look-up read it).
#pragma once

#include <windows.h>

#include <string>

namespace win::menus {

enum class Edit { Append, Insert, Modify };

// Appends, inserts before `where` or modifies `where` (by command unless flags hold
// MF_BYPOSITION). The entry shows `text`, or the bitmap `picture` with MF_BITMAP.
bool putItem(HMENU menu, Edit how, UINT where, UINT flags, UINT_PTR id, const std::wstring& text, HBITMAP picture);
// The 0-based position of the entry with that command id or submenu handle; -1 when none.
int positionOf(HMENU menu, UINT_PTR idOrSubmenu);

}  // namespace win::menus

/*
 * Finds menu entries and adds, inserts or changes them through one call. putItem works out the
 * entry's position first, using positionOf when it is addressed by id or submenu, then makes the
 * edit, and finally uses that position to give an owner-drawn entry its text.
 */
#include "source/winapi/menus.h"

namespace win::menus {

int positionOf(HMENU menu, UINT_PTR idOrSubmenu) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        // A submenu entry has no ordinary id, so it is matched by its handle instead.
        if (sub ? reinterpret_cast<UINT_PTR>(sub) == idOrSubmenu : GetMenuItemID(menu, i) == idOrSubmenu) return i;
    }
    return -1;
}

bool putItem(HMENU menu, Edit how, UINT where, UINT flags, UINT_PTR id, const std::wstring& text, HBITMAP picture) {
    // The position the entry takes, found before the menu changes.
    const int at = how == Edit::Append            ? GetMenuItemCount(menu)
                   : (flags & MF_BYPOSITION) != 0 ? static_cast<int>(where)
                                                  : positionOf(menu, where);
    LPCWSTR item = text.c_str();
    if (flags & MF_BITMAP) item = reinterpret_cast<LPCWSTR>(picture);
    else if (flags & (MF_OWNERDRAW | MF_SEPARATOR)) item = nullptr;   // item data 0
    BOOL ok = FALSE;
    switch (how) {
        case Edit::Append: ok = AppendMenuW(menu, flags, id, item); break;
        case Edit::Insert: ok = InsertMenuW(menu, where, flags, id, item); break;
        case Edit::Modify: ok = ModifyMenuW(menu, where, flags, id, item); break;
    }
    // The edit passed null in the text's place for an owner-drawn entry, so the string is stored
    // separately here. An entry that was not found has at -1 and is skipped.
    if (ok && (flags & MF_OWNERDRAW) && !(flags & MF_BITMAP) && !text.empty() && at >= 0) {
        std::wstring copy = text;
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_STRING;
        mi.dwTypeData = copy.data();
        SetMenuItemInfoW(menu, static_cast<UINT>(at), TRUE, &mi);
    }
    return ok;
}

}  // namespace win::menus

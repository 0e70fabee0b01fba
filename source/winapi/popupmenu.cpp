// The pop-up is made, tracked and destroyed within the call; the choice comes back as the
// command id (the entry's position) instead of a posted command.
#include "source/winapi/popupmenu.h"

#include "source/winapi/wintext.h"

namespace win {

int choosePopupEntry(HWND owner, POINT screen, const std::vector<PopupEntry>& entries) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PopupEntry& e = entries[i];
        if (e.text.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring text = wideFromAnsi(e.text);
        AppendMenuW(menu, MF_STRING | (e.enabled ? MF_ENABLED : MF_GRAYED), i + 1, text.c_str());
    }
    SetForegroundWindow(owner);
    int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0,
                                owner, nullptr);
    DestroyMenu(menu);
    return chosen;
}

}  // namespace win

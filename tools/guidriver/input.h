// Input for another process's windows, posted through its queue as the keyboard and the mouse
// would deliver it: the program's own loop translates and dispatches it.
//
// Key text: characters as typed, and in braces {ENTER} {TAB} {ESC} {BACKSPACE} {DEL} {INS}
// {HOME} {END} {PGUP} {PGDN} {UP} {DOWN} {LEFT} {RIGHT} {SPACE} {F1}..{F12}, {ALT+x} (Alt with a
// letter or digit: menus and mnemonics), {{} and {}} for the braces themselves.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace guidriver {

struct KeyStroke {
    enum Kind { Char, Key, AltKey } kind;
    UINT code;   // the character for Char, else the virtual key
};

// The strokes of a key text; false with a message for an unknown {NAME}.
bool parseKeys(const std::wstring& text, std::vector<KeyStroke>& out, std::string& error);
void postKeys(HWND target, const std::vector<KeyStroke>& keys);

// A click of the left button at `pt` (client coordinates of `h`), delivered to the deepest
// visible child there; `twice` makes it a double click.
void postClick(HWND h, POINT pt, bool twice);

// Chooses a menu item by its caption path ("&Empresas/&Seleccionar"): Alt and the marked letter
// of the first caption, then the marked letter of each next one, waiting (at most limitMs) for
// each pop-up to show. False with a message when a caption has no marked letter or a pop-up
// never shows.
bool chooseMenu(HWND frame, const std::vector<std::wstring>& path, DWORD limitMs, std::string& error);

}  // namespace guidriver

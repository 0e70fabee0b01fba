// Keys, clicks and menu choices posted to another process's windows (see input.h).
#include "tools/guidriver/input.h"

#include <cwctype>
#include <map>

#include "tools/guidriver/windows.h"

namespace guidriver {

namespace {

// Turns key text into KeyStroke lists and posts keys, clicks and menu choices as window messages,
// without touching the real mouse or keyboard. parseKeys fills the list, upper-casing each braced
// name before looking it up here, and postKeys sends it. chooseMenu opens the first menu through
// postKeys, then posts plain characters, with waitPopup between levels. Nothing else waits: the
// messages are queued in order and the functions return before the target has handled them.
const std::map<std::wstring, UINT>& namedKeys() {
    static const std::map<std::wstring, UINT> keys = {
        {L"ENTER", VK_RETURN}, {L"TAB", VK_TAB},       {L"ESC", VK_ESCAPE},   {L"BACKSPACE", VK_BACK},
        {L"DEL", VK_DELETE},   {L"INS", VK_INSERT},    {L"HOME", VK_HOME},    {L"END", VK_END},
        {L"PGUP", VK_PRIOR},   {L"PGDN", VK_NEXT},     {L"UP", VK_UP},        {L"DOWN", VK_DOWN},
        {L"LEFT", VK_LEFT},    {L"RIGHT", VK_RIGHT},   {L"SPACE", VK_SPACE},
    };
    return keys;
}

// Builds the lParam that a real key message carries: repeat count 1, the scan code from bit 16,
// bit 29 while Alt is down, and for a release bits 30 and 31 (key was down, now going up).
LPARAM keyData(UINT vk, bool up, bool alt) {
    LPARAM l = 1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16);
    if (alt) l |= LPARAM(1) << 29;
    if (up) l |= LPARAM(0xC0000000);
    return l;
}

// The letter after the first single "&" of a caption; 0 when none.
wchar_t markedLetter(const std::wstring& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] != L'&') return caption[i + 1];
        // Skips both halves of "&&", which shows a literal ampersand: "Cut && &Paste" gives "P".
        ++i;
    }
    return 0;
}

// Polls every 30 ms until the thread shows at least `popups` menu windows. The count comes before
// the clock, so even a limit of 0 looks once.
bool waitPopup(DWORD thread, size_t popups, DWORD limitMs) {
    ULONGLONG end = GetTickCount64() + limitMs;
    while (true) {
        size_t n = 0;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            n += IsWindowVisible(h) && classOf(h) == L"#32768" && GetWindowThreadProcessId(h, nullptr) == thread;
        if (n >= popups) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(30);
    }
}

// 1..12 for "F1".."F12", else 0.
int functionKey(const std::wstring& name) {
    // The length limit leaves at most two digits for stoi, so it cannot overflow; "F0" and "F13"
    // are turned down by the range check below.
    if (name.size() < 2 || name.size() > 3 || name[0] != L'F') return 0;
    if (name.find_first_not_of(L"0123456789", 1) != std::wstring::npos) return 0;
    int n = std::stoi(name.substr(1));
    return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

// Plain characters become Char strokes and a braced name becomes one stroke. On an error, `out`
// keeps the strokes parsed so far, so callers must not post it after a false.
bool parseKeys(const std::wstring& text, std::vector<KeyStroke>& out, std::string& error) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'{') {
            out.push_back({KeyStroke::Char, text[i]});
            continue;
        }
        // Searching from i + 2 skips the character just after the opening brace, so a name has at
        // least one character.
        size_t close = text.find(L'}', i + 2);   // "{}}" names the closing brace
        if (close == std::wstring::npos) {
            error = "llave sin cerrar en el texto de teclas";
            return false;
        }
        std::wstring name = text.substr(i + 1, close - i - 1);
        i = close;
        for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
        if (name == L"{" || name == L"}") {
            out.push_back({KeyStroke::Char, name[0]});
        } else if (auto it = namedKeys().find(name); it != namedKeys().end()) {
            out.push_back({KeyStroke::Key, it->second});
        } else if (int f = functionKey(name); f > 0) {
            // The function key codes are consecutive: {F5} gives VK_F1 + 4.
            out.push_back({KeyStroke::Key, static_cast<UINT>(VK_F1 + f - 1)});
        } else if (name.size() == 5 && name.compare(0, 4, L"ALT+") == 0 && std::iswalnum(name[4])) {
            out.push_back({KeyStroke::AltKey, name[4]});   // 'A'..'Z' and '0'..'9' are their own virtual keys
        } else {
            error = "tecla desconocida {" + utf8(name) + "}";
            return false;
        }
    }
    return true;
}

void postKeys(HWND target, const std::vector<KeyStroke>& keys) {
    for (const KeyStroke& k : keys) {
        switch (k.kind) {
            case KeyStroke::Char:
                // A typed character alone: a posted key-down would be translated into a second one.
                PostMessageW(target, WM_CHAR, k.code, 1);
                break;
            case KeyStroke::Key:
                PostMessageW(target, WM_KEYDOWN, k.code, keyData(k.code, false, false));
                PostMessageW(target, WM_KEYUP, k.code, keyData(k.code, true, false));
                break;
            case KeyStroke::AltKey:
                // The loop translates it into the system character that opens menus and mnemonics.
                PostMessageW(target, WM_SYSKEYDOWN, k.code, keyData(k.code, false, true));
                PostMessageW(target, WM_SYSKEYUP, k.code, keyData(k.code, true, true));
                break;
        }
    }
}

void postClick(HWND h, POINT pt, bool twice) {
    // The deepest visible child under the point takes the click, as the mouse would give it.
    HWND target = h;
    POINT at = pt;
    // Goes down one level at a time. The call returns the parent itself when no child lies under
    // the point, and null when the point is outside it; either ends the descent.
    while (HWND c = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT)) {
        if (c == target) break;
        // Each message carries coordinates relative to its receiver, so the point is converted at
        // every level.
        MapWindowPoints(target, c, &at, 1);
        target = c;
    }
    LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(target, WM_MOUSEMOVE, 0, where);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(target, WM_LBUTTONUP, 0, where);
    // The system's order for a double click is down, up, double-click, up; the first pair has
    // already been posted above.
    if (twice) {
        PostMessageW(target, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        PostMessageW(target, WM_LBUTTONUP, 0, where);
    }
}

// For "&File/&Open" it posts Alt+F, waits for one popup and posts "o". A false return part way can
// leave the menus already opened on the screen.
bool chooseMenu(HWND frame, const std::vector<std::wstring>& path, DWORD limitMs, std::string& error) {
    DWORD thread = GetWindowThreadProcessId(frame, nullptr);
    for (size_t level = 0; level < path.size(); ++level) {
        wchar_t letter = markedLetter(path[level]);
        if (!letter) {
            error = "el título " + quoted(utf8(path[level])) + " no marca ninguna letra con &";
            return false;
        }
        if (level == 0) {
            // Letter keys have the upper-case character as their virtual key code; a lower-case
            // "a" is the code of the numeric keypad's 1.
            postKeys(frame, {{KeyStroke::AltKey, static_cast<UINT>(std::towupper(letter))}});
        } else {
            // Inside the menu's own loop: the typed letter picks the item.
            PostMessageW(frame, WM_CHAR, std::towlower(letter), 1);
        }
        // Each level must show its popup before the next letter is posted. The last title opens
        // nothing to wait for, so success means its letter was posted, not that the command ran.
        if (level + 1 < path.size() && !waitPopup(thread, level + 1, limitMs)) {
            error = "no se abrió el menú de " + quoted(utf8(path[level]));
            return false;
        }
    }
    return true;
}

}  // namespace guidriver

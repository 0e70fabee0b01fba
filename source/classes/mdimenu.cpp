// The MDI classes' menu seam: menu objects and plain menu handles alike, and the frame's own
// menu built from one table of items.
#include "source/classes/mdimenu.h"

#include <string>

#include "runtime/library.h"
#include "source/classes/prelude.h"
#include "source/handles.h"

namespace win {

HMENU menuHandleOf(const Value& menu) {
    const Value& m = menu.deref();
    if (m.isObject()) return toHandle<HMENU>(sendIf(m, sel::hMenu));
    return m.isNumber() ? toHandle<HMENU>(m) : nullptr;
}

int menuItemCount(const Value& menu) {
    HMENU h = menuHandleOf(menu);
    int n = h ? GetMenuItemCount(h) : 0;
    return n < 0 ? 0 : n;
}

int menuPromptPosition(const Value& menu, std::wstring_view prompt) {
    HMENU h = menuHandleOf(menu);
    for (int i = 0, n = menuItemCount(menu); i < n; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(h, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        if (prompt == text) return i + 1;
    }
    return 0;
}

void activateMenuAccelerators(const Value& menu) {
    if (menu.deref().isObject()) sendIf(sendIf(menu, sel::oAccTable), sel::Activate);
}

void attachMenuBar(const Value& window, const Value& menu) {
    setData(window, WindowData::oMenu, menu);
    sendIf(menu, sel::assign_oWnd, {window});
    if (HWND h = windowOf(window)) SetMenu(h, menuHandleOf(menu));
    activateMenuAccelerators(menu);
}

void endMenu(const Value& menu) {
    const Value& m = menu.deref();
    if (m.isObject()) {
        sendIf(m, sel::End);
    } else if (HMENU h = menuHandleOf(m); h && IsMenu(h)) {
        DestroyMenu(h);
    }
}

namespace {

// The default menu's items, in order; a null prompt opens the next submenu or, with an empty
// message, is a separator. Their commands sit far above the window list's and the menus' ids.
struct DefaultItem {
    const wchar_t* popup;    // non-null: a new submenu with this prompt begins here
    const wchar_t* prompt;   // null: separator
    const char* message;     // sent to the frame; a name in capitals is a function called by name
    int arg;                 // -1: no argument; else a logical argument
};

constexpr int kFirstDefaultCommand = 0xE000;

constexpr DefaultItem kDefaultMenu[] = {
    {L"&Childs", L"New...", "ChildNew", -1},
    {nullptr, nullptr, nullptr, -1},
    {nullptr, L"E&xit", "End", -1},
    {L"&Window", L"&Tile Vertical", "Tile", -1},
    {nullptr, L"&Tile Horizontal", "Tile", 1},
    {nullptr, L"&Cascade", "Cascade", -1},
    {nullptr, L"&Next Window\tCtrl+F6", "NextWindow", -1},
    {nullptr, nullptr, nullptr, -1},
    {nullptr, L"&Arrange Icons", "ArrangeIcons", -1},
    {nullptr, L"&Iconize All", "IconizeAll", -1},
    {nullptr, L"C&lose All", "CloseAll", -1},
    {L"&Help", L"&Contents", "HELPINDEX", -1},
    {nullptr, L"&Search for Help on...\tF1", "HELPSEARCH", -1},
    {nullptr, L"Using &help", "HELPINDEX", -1},
    {nullptr, nullptr, nullptr, -1},
    {nullptr, L"&About...", "MSGABOUT", -1},
};

}  // namespace

Value defaultFrameMenu() {
    HMENU bar = CreateMenu();
    HMENU sub = nullptr;
    int id = kFirstDefaultCommand;
    for (const DefaultItem& item : kDefaultMenu) {
        if (item.popup) {
            sub = CreatePopupMenu();
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item.popup);
        }
        if (item.prompt) AppendMenuW(sub, MF_STRING, static_cast<UINT_PTR>(id), item.prompt);
        else AppendMenuW(sub, MF_SEPARATOR, 0, nullptr);
        ++id;
    }
    return handleValue(bar);
}

bool runDefaultMenuCommand(const Value& frame, int64_t id) {
    int64_t i = id - kFirstDefaultCommand;
    if (i < 0 || i >= static_cast<int64_t>(std::size(kDefaultMenu)) || !kDefaultMenu[i].message) return false;
    const DefaultItem& item = kDefaultMenu[i];
    std::string message = item.message;
    if (message == "HELPINDEX" || message == "HELPSEARCH" || message == "MSGABOUT") {
        // The application's help functions are called when it defines them.
        if (rt::Symbol* sym = rt::runtime().symbols.find(message); sym && sym->defined())
            rt::runtime().call(message);
        return true;
    }
    if (item.arg < 0) rt::send(frame, message, {});
    else rt::send(frame, message, {Value::logical(item.arg != 0)});
    return true;
}

}  // namespace win

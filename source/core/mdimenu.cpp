// The MDI classes' menu seam: menu objects and plain menu handles alike, and the frame's own
// menu, a TMenu built through the builder.
#include "source/core/mdimenu.h"

#include <string>

#include "runtime/library.h"
#include "source/base/prelude.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenu.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"
#include "source/winapi/wintext.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace mdimenu_local {
const rt::Selector kAddHelp("AddHelp"), kAddMdi("AddMdi");
}  // namespace mdimenu_local
}  // namespace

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
    // A menu object's owner-drawn entries: their prompts are the items'.
    if (const rt::ArrayData* items = isMenuObject(menu) ? getData(menu, MenuData::aItems).deref().arr() : nullptr) {
        for (size_t i = 0; i < items->size(); ++i) {
            Value p = getData(items->items[i], MenuItemData::cPrompt);
            if (p.isString() && wideFromAnsi(p.str()) == prompt) return static_cast<int>(i) + 1;
        }
        return 0;
    }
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
namespace mdimenu_local {

// An action of the frame's own menu: the message sent to the window that shows the menu.
Value frameAction(uint64_t menu, const char* message) {
    std::string m = message;
    return rt::nativeBlock([menu, m](Frame&) {
        Value frame = windowOfMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(menu)));
        return frame.isObject() ? rt::send(frame, m, {}) : Value();
    });
}

Value builderItem(const char* prompt, Value action = Value()) {
    std::vector<Value> args{Value::string(prompt), Value::string(""), Value(), Value(), std::move(action)};
    return menuAddItem(args);
}

}  // namespace mdimenu_local
}  // namespace

Value defaultFrameMenu() {
    using namespace mdimenu_local;
    Value bar = menuBegin({});
    const uint64_t handle = getData(bar, MenuData::hMenu).asHandle();
    builderItem("&Childs");
    menuBegin({});
    builderItem("New...", frameAction(handle, "ChildNew"));
    builderItem("");
    builderItem("E&xit", frameAction(handle, "End"));
    menuEnd();
    kAddMdi(bar);
    kAddHelp(bar);
    return menuEnd();
}

}  // namespace win

// The menu classes' process-wide lists and the look-ups that TMenu, TMenuItem, the builder,
// the owner-drawn painters and TWindow's menu methods share. Only the GUI thread touches them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace win {

struct MenuState {
    // Every item added by TMenu:Add that is still live (searched when measuring).
    std::vector<rt::Value> items;
    // The live pop-up menus: made by New as pop-ups, or attached as submenus by Add.
    std::vector<rt::Value> popups;
    // The builder: its open levels, the live menus it made (searched when painting), and the
    // accelerator table waiting for the outermost level to close.
    struct Level {
        rt::Value menu;
        std::vector<rt::Value> items;
    };
    std::vector<Level> levels;
    std::vector<rt::Value> built;
    rt::Value pendingAccel;
    // The menu bars' backgrounds (_COLORMENU): the brush and picture each menu was given,
    // released when replaced or once the menu is gone.
    struct Background {
        HMENU menu;
        HBRUSH brush;
        HBITMAP picture;
    };
    std::vector<Background> backgrounds;
    // Item ids passed 65535 once: from then on a new id skips the ids of live items.
    bool idsWrapped = false;
    // SYSREFRESH of the core's message loop, which stands above the menus: runs the pending
    // messages once a pop-up closes. Set by the core when it registers its loop's functions.
    bool (*refreshLoop)() = nullptr;
};

MenuState& menuState();

// Item ids: the first is 20001; past 65535 (a command carries 16 bits) they start again there.
constexpr int64_t kFirstItemId = 20001, kLastItemId = 65535;

// The next item id (TMenuItem's class counter nInitId advanced past live menu handles and,
// once wrapped, past live items' ids).
int64_t nextItemId();

// An object of class TMenu (a submenu item's action).
bool isMenuObject(const rt::Value& v);
HMENU menuHandle(const rt::Value& menu);
// SEARCHITEM: the item with that id, or whose submenu has that handle, depth first; nil when none.
rt::Value searchItem(const rt::Value& items, int64_t id);
// Whether a menu entry's id is this item's: its own id, or the handle of the submenu it opens.
bool itemHasId(const rt::Value& item, int64_t id);
// SEARCHSUBMENU: the submenu (at any depth) of `menu` with that handle; nil when none.
rt::Value searchSubMenu(const rt::Value& menu, int64_t handle);
// The menu itself when it has that handle, else its submenu with it; nil when none.
rt::Value menuOrSubmenu(const rt::Value& menu, int64_t handle);
// DESTROYITEMS: every item's submenu items first, then the item's End.
void destroyItems(const rt::Value& items);

// A new menu's handle: the lists forget menus that held it before (a window destroyed with its
// menu bar takes the handle without the menu object's End).
void forgetHandle(HMENU menu);
// Drops the value (by identity) from one of the lists.
void forget(std::vector<rt::Value>& list, const rt::Value& v);

// HelpTopic of a menu or item: its own help id, else its owner's topic (a window or menu),
// else the help index.
rt::Value helpTopicOf(const rt::Value& helpId, const rt::Value& owner);

// A class datum of a registered class, by its upper-case name.
rt::Value& classDatum(std::string_view cls, std::string_view upperName);
// TMenu's class data: the item whose action ran last.
rt::Value& lastItemCell();

}  // namespace win

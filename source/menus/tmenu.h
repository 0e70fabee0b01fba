// The menu classes (TMenu, TMenuItem) and the builder's entry points that C++ shares.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

// The check, help and column-break flags of an item (MF_CHECKED, MF_HELP, MF_MENUBREAK).
UINT itemStateFlags(const rt::Value& item);

// MENUBEGIN, MENUADDITEM and MENUEND as C++ calls (arguments as the functions take them).
rt::Value menuBegin(std::span<const rt::Value> args);
rt::Value menuAddItem(std::span<const rt::Value> args);
rt::Value menuEnd();

// The owner-drawn look of a menu (colours as BGR numbers): its pane and text, the side strip's
// gradient and the selection's gradient, text and border.
struct MenuPalette {
    int64_t pane = 0, text = 0, stripEnd = 0, stripStart = 0;
    int64_t selectionStart = 0, selectionEnd = 0, selectionText = 0, selectionBorder = 0;
};

// What MENUBEGIN takes, by name: a pop-up or a bar, the system's look or a palette.
struct MenuBeginOptions {
    bool popup = false;
    std::optional<MenuPalette> palette = {};
};

// What MENUADDITEM takes for an item, by name. A submenu's item has no action: the submenu
// built after it (its MENUBEGIN ... MENUEND) becomes its action.
struct MenuItemOptions {
    std::string prompt = {};
    std::optional<std::string> message = {};    // the message bar's text; none: nil
    bool checked = false;
    bool active = true;
    rt::Value action = {};                      // a block
    std::optional<std::string> resource = {};   // a bitmap of the resource library beside the prompt
};

// MENUBEGIN, MENUADDITEM (an item, a separator) with named options.
rt::Value beginMenu(const MenuBeginOptions& options);
rt::Value addMenuItem(const MenuItemOptions& item);
rt::Value addMenuSeparator();

// An item greyed and marked inactive (Disable, then lActive false).
void disableMenuItem(const rt::Value& item);
// The item's Cargo, a value the program keeps with it.
void setMenuItemCargo(const rt::Value& item, const rt::Value& cargo);
// A menu's items (aItems), none when it is no menu; and what a screen reads of an item: a
// separator, its prompt ("" when it has none), Cargo, whether it is active (lActive) and its
// submenu (the TMenu its action is; nil when the action is no menu).
std::vector<rt::Value> menuItems(const rt::Value& menu);
bool isMenuSeparator(const rt::Value& item);
std::string menuItemPrompt(const rt::Value& item);
rt::Value menuItemCargo(const rt::Value& item);
bool isMenuItemActive(const rt::Value& item);
rt::Value submenuOf(const rt::Value& item);
// A pop-up menu shown at row, col (pixels of the window's client area) and tracked until closed.
void popUpMenu(const rt::Value& menu, int row, int col, const rt::Value& window);

// The window that shows the menu with that handle (a menu the builder made or a pop-up); nil
// when none is known.
rt::Value windowOfMenu(HMENU menu);

// TMenu's AddFile, AddEdit, AddHelp and AddMdi (tmenu_standard.cpp).
void addStandardSubmenuMethods(rt::ClassBuilder& b);

}  // namespace win

namespace win::tmenu {
// TMenu as the library's C++ makes it, instead of the class function by name.
// A new TMenu object, as TMenu():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
// A bare TMenu object, as TMenu() gives it, for a constructor other than New.
rt::Value bare();
}  // namespace win::tmenu

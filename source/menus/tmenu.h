// The menu classes (TMenu, TMenuItem) and the builder's entry points that C++ shares.
#pragma once

#include <windows.h>

#include <span>

#include "runtime/value.h"

namespace win {

// The check, help and column-break flags of an item (MF_CHECKED, MF_HELP, MF_MENUBREAK).
UINT itemStateFlags(const rt::Value& item);

// MENUBEGIN, MENUADDITEM and MENUEND as C++ calls (arguments as the functions take them).
rt::Value menuBegin(std::span<const rt::Value> args);
rt::Value menuAddItem(std::span<const rt::Value> args);
rt::Value menuEnd();

// The window that shows the menu with that handle (a menu the builder made or a pop-up); nil
// when none is known.
rt::Value windowOfMenu(HMENU menu);

// TMenu's AddFile, AddEdit, AddHelp and AddMdi (tmenu_standard.cpp).
void addStandardSubmenuMethods(rt::ClassBuilder& b);

}  // namespace win

// The menus of the MDI classes, reached through this one seam: a menu is a menu object (its
// hMenu, its items, its oWnd, its End) or a plain Windows menu handle.
#pragma once

#include <windows.h>

#include <string_view>

#include "runtime/value.h"

namespace win {

// The Windows handle of a menu object or of a menu given as a number; null for nil.
HMENU menuHandleOf(const rt::Value& menu);
int menuItemCount(const rt::Value& menu);
// The 1-based position of the item whose prompt is exactly `prompt`; 0 when none.
int menuPromptPosition(const rt::Value& menu, std::wstring_view prompt);
// The window's menu bar: stored in oMenu, its oWnd set, attached to the window, and its
// accelerator table activated.
void attachMenuBar(const rt::Value& window, const rt::Value& menu);
// Activates the menu's accelerator table when it has one.
void activateMenuAccelerators(const rt::Value& menu);
// Ends a menu: a menu object's End, a plain handle destroyed.
void endMenu(const rt::Value& menu);

// The frame's own menu when it is given none: "&Childs", the window list's "&Window" and "&Help".
rt::Value defaultFrameMenu();

}  // namespace win

// Menus: TMenu, TMenuItem, the builder (MENUBEGIN ... MENUEND) and the owner-drawn menus.
//
// Owns: the menu state (menustate.h: the live items and pop-ups, the builder's open levels, the
// menu bars' backgrounds, the item-id counter), the owner-drawn painting and measuring of items
// (menudraw.cpp) and the menu functions callable by name.
//
//   built (New / builder) ──Activate or a window's SetMenu──> shown
//       ──WM_COMMAND at the owner──> the item's bAction runs ──End──> handles and lists freed
//
// A window reaches its menu through TWindow's menu methods and the MDI classes' seam
// (core/mdimenu.h); a command arrives at the window, which hands it to its menu object, which
// finds the item by id.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/value.h"

namespace win {

// ATMENUDRAWITEM's work: an owner-drawn entry in the "2007" look: `colours` are the pane, the
// text, the band's two, the selection's two, the selected text and the frame (missing ones
// black); `picture` beside the prompt (values 0 and 1 mean none). True when drawn, false for a
// focus change alone, nothing when there was nothing to draw.
std::optional<bool> drawMenuEntry(const DRAWITEMSTRUCT* dis, std::string_view prompt, HBITMAP picture, bool separator,
                                  std::span<const COLORREF> colours, bool bar);
// MENUMEASUREITEM's work: the entry's size: a separator 6 high, a bar entry by its prompt's
// width, another 22 high; the width proposed (else the one the system proposed) for the rest.
// `separator` stands for an entry of no menu object.
void measureMenuItem(MEASUREITEMSTRUCT* m, std::optional<int64_t> proposedWidth, bool separator);
// LOADMENU's work: a menu of the module's resources by name or number; null when there is none.
HMENU loadMenu(HINSTANCE module, const rt::Value& name);
// _COLORMENU's work: the window's menu bar (and with `submenus` its pop-ups) on a solid
// colour, or on the picture of a .bmp file or resource when one is named.
void colourMenu(HWND w, COLORREF colour, bool submenus = false, std::string_view pictureFile = {});

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerTMenu();                   // tmenu.cpp (+ _standard)
void registerTMenuItem();               // tmenuitem.cpp
void registerMenuBuilderFunctions();    // menubuilder.cpp: MENUBEGIN, MENUADDITEM, MENUEND, SEARCHITEM, ...
void registerMenuFunctions();           // menufuncs.cpp: CREATEMENU, TRACKPOPUP, APPENDMENU, ISMENU, ...
void registerMenuDrawFunctions();       // menudraw.cpp: MENUDRAWITEM, MENUMEASUREITEM, _COLORMENU, ...

}  // namespace win

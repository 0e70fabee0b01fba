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

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerTMenu();                   // tmenu.cpp (+ _standard)
void registerTMenuItem();               // tmenuitem.cpp
void registerMenuBuilderFunctions();    // menubuilder.cpp: MENUBEGIN, MENUADDITEM, MENUEND, SEARCHITEM, ...
void registerMenuFunctions();           // menufuncs.cpp: CREATEMENU, TRACKPOPUP, APPENDMENU, ISMENU, ...
void registerMenuDrawFunctions();       // menudraw.cpp: MENUDRAWITEM, MENUMEASUREITEM, _COLORMENU, ...

}  // namespace win

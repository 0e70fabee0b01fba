// The main menu as data. ACTIVAMENU reads the rows of nmMenu.ini in POSITION order into a
// description (captions, messages, bitmaps, compiled actions, the operator's right of each
// item), hands it to a MenuMaker that builds the menu object, and keeps the bookkeeping the
// rights editor and the toolbar read (AMENUS, OITEM, AELMENU, the LDISABLBTN* flags).
//
// A bad row never stops the start: an item whose N_VEC names no field of the operator's row,
// whose ACTION does not compile, or that comes after the 500th is built disabled, and the
// fault goes to the error log. An action that calls a function not present yet compiles and
// fails only when chosen.
#pragma once

#include <string>
#include <vector>

#include "runtime/value.h"

namespace app {

inline constexpr int kMaxMenuItems = 500;   // OITEM's slots

struct MenuEntry {
    enum class Kind { Submenu, Item, Separator, EndSubmenu };
    Kind kind = Kind::Item;
    std::string text;        // TEXT, trimmed (a submenu's caption too)
    std::string message;     // MSG, trimmed
    std::string resource;    // RESOURCE, trimmed: the item's bitmap
    rt::Value action;        // the ACTION text compiled into a block ({||.T.} when empty)
    std::string mnu;         // MNU as stored
    std::string code;        // MEN_H + MEN_V + TIP_MEN + NUM_MEN
    std::string field;       // N_VEC, trimmed
    int right = 1;           // CARGO: 0 denied, anything else allowed
    std::string fault;       // why the item is built disabled whatever its right ("" none)

    bool enabled() const { return right != 0 && fault.empty(); }
};

struct MenuDescription {
    std::vector<MenuEntry> entries;   // in POSITION order, deleted rows left out
};

// The colours of the drop-down menus (public variables CCLRMENU ... CCLRSELBOR).
struct MenuColours {
    int64_t menu = 16448250, text = 0, stripEnd = 11441504, stripStart = 0;
    int64_t selectionStart = 12775167, selectionEnd = 19328767, selectionText = 0, selectionBorder = 0;
};

// An item's right from the operator's rights (G_PRIOR: {{field, text}, ...}, or anything
// else for an installation without operators) at the 1-based position `position` (NUM_MEN)
// of the field `field` (N_VEC): 1 for an empty field or a blank character, else the
// character's numeric value. `known` tells whether the field was found (always true when
// no field is asked or there are no operators).
int menuRight(const rt::Value& prior, const std::string& field, const std::string& position, bool& known);

// Deletes the menu table's index nmMenux1.cdx and builds it again (POSITION, records not
// deleted). The menu is read without it: it is kept for the installation's other readers.
void rebuildMenuIndex();

// Reads nmMenu.ini of the program folder into a description, in POSITION order, with the
// rights from G_PRIOR. An unreadable table gives an empty description.
MenuDescription readMenuTable();

// Which of the toolbar's buttons the denied items switch off.
struct DisabledButtons {
    bool employees = false;   // "&Trabajadores"
    bool posting = false;     // "&Actualizar Nómina"
    bool reversal = false;    // "&Reversar Actualización"
    bool backup = false;      // "&Restaurar General"
};
DisabledButtons disabledButtons(const MenuDescription& menu);

// Builds the menu object: begin/end nest as the submenus do, items come in order.
class MenuMaker {
public:
    virtual ~MenuMaker() = default;
    virtual void begin(const MenuColours* colours) = 0;   // null: the top level
    virtual rt::Value addItem(const MenuEntry& entry) = 0; // a submenu's caption too
    virtual void addSeparator() = 0;
    virtual rt::Value end() = 0;                          // the finished (sub)menu
    virtual void disable(const rt::Value& item) = 0;      // disabled and marked inactive
};

// Whether the menu's index is built with the menu (ACTIVAMENU) or left for its caller to
// build later with rebuildMenuIndex (the main window, once it shows).
enum class MenuIndex { Rebuilt, LeftForLater };

// ACTIVAMENU's work with a given maker: the menu object it made (nil when none).
rt::Value buildMainMenu(MenuMaker& maker, MenuIndex index = MenuIndex::Rebuilt);
// ACTIVAMENU: the main menu built by the installed window side (without one, walked only).
rt::Value activateMainMenu(MenuIndex index = MenuIndex::Rebuilt);

void registerMainMenuFunctions();

}  // namespace app

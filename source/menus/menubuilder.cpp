// The nesting menu builder (MENUBEGIN, MENUADDITEM, MENUEND, LASTMENU, LASTITEMPOS) and the
// item searches callable by name. Items collected at a level enter the Windows menu only when
// the level closes; the outermost level takes the accelerators of every item.
#include <windows.h>

#include <span>
#include <vector>

#include "source/base/liberror.h"
#include "source/base/prelude.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenu.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"
#include "source/menus/tmenuitem.h"
#include "source/base/classmake.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace menubuilder_local {
// Builds menus level by level on a stack kept in menuState(). menuBegin pushes a menu, menuAddItem
// makes an item and queues it on the top level, and menuEnd pops that level, adds its queued items
// to the menu and hangs the menu on the last item of the level below. The accelerators of all
// levels gather in one pendingAccel table, which the outermost menuEnd gives to its menu. Adding
// or ending without an open level raises library error 6.
const rt::Selector kNewSys("NewSys"), kSetOSysMenu("_oSysMenu");

using D = MenuData;
using I = MenuItemData;

// Positions count from 1, as in the signatures below. Position 0 or one past the end gives nil, so
// a caller may leave out trailing arguments.
Value arg(std::span<const Value> a, size_t i) { return i >= 1 && i <= a.size() ? a[i - 1] : Value(); }

}  // namespace menubuilder_local
}  // namespace

// MENUBEGIN(lPopup, lSystem, oWnd, nClrMenu .. nClrHiBr, lMenuBar)
Value menuBegin(std::span<const Value> a) {
    using namespace menubuilder_local;
    Value menu;
    if (arg(a, 2).asLogical()) {
        menu = kNewSys(tmenu::bare(), {arg(a, 3)});
        // Argument 3 goes to the new system menu in any case, but only an object can receive the
        // menu back in _oSysMenu.
        if (arg(a, 3).isObject()) kSetOSysMenu(arg(a, 3), {menu});
    } else {
        // The nil fills the second place, so tmenu::make gets eleven values: lPopup, nil, then
        // arguments 4 to 12, absent ones as nil.
        std::vector<Value> args{arg(a, 1), Value()};
        for (size_t i = 4; i <= 12; ++i) args.push_back(arg(a, i));
        menu = tmenu::make(args);
    }
    menuState().levels.push_back({menu, {}});
    // menuEnd pops levels but leaves this list alone: menu drawing searches it later to get from a
    // Windows handle back to the menu object.
    menuState().built.push_back(menu);
    return menu;
}

// MENUADDITEM(cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName, -, bAction2,
//             nVKState, nVirtKey, lHelp, nHelpId, bWhen, lBreak, lDegrad, lSeparator)
Value menuAddItem(std::span<const Value> a) {
    using namespace menubuilder_local;
    MenuState& st = menuState();
    if (st.levels.empty()) return raiseLibraryError(6, "MENUADDITEM");
    Value prompt = arg(a, 1);
    bool separator = arg(a, 17).asLogical() || !prompt.isString() || prompt.str().empty();
    // Decided by depth, not by argument 16: an item of the outermost level never gets it, nor does
    // a separator.
    bool degrad = st.levels.size() > 1 && !separator;
    // bAction2 wins over bAction when both are given.
    Value action = arg(a, 9).isNil() ? arg(a, 5) : arg(a, 9);
    std::vector<Value> args{prompt,       arg(a, 2),  arg(a, 3),  arg(a, 4),  action,
                            arg(a, 6),    arg(a, 7),  arg(a, 10), arg(a, 11), arg(a, 12),
                            arg(a, 13),   arg(a, 14), arg(a, 15), flag(degrad), flag(separator)};
    Value item = tmenuitem::make(args);
    st.levels.back().items.push_back(item);
    // The key, its state and the id are read back from the finished item, so the table holds what
    // the item really carries. The table is made on the first item with a key and shared by all
    // levels.
    if (!arg(a, 11).isNil()) {
        if (!st.pendingAccel.isObject()) st.pendingAccel = newObjectOf("TAccTable", {});   // its class is a layer above
        sel::Add(st.pendingAccel, {getData(item, I::nVirtKey), getData(item, I::nVKState), getData(item, I::nId)});
    }
    return item;
}

Value menuEnd() {
    using namespace menubuilder_local;
    MenuState& st = menuState();
    if (st.levels.empty()) return raiseLibraryError(6, "MENUEND");
    // The level is moved out before the pop, which would destroy it while its items are still to
    // be added.
    MenuState::Level level = std::move(st.levels.back());
    st.levels.pop_back();
    for (const Value& item : level.items) sel::Add(level.menu, {item});
    if (!st.levels.empty()) {
        // For BEGIN, ADDITEM "File", BEGIN, ADDITEM "Open", END, the inner menu receives "Open"
        // and becomes the action of "File". If the level below has no item yet, the closed menu is
        // only returned.
        if (!st.levels.back().items.empty()) setData(st.levels.back().items.back(), I::bAction, level.menu);
    } else {
        // Nil when no item at any level had a key. Clearing the field afterwards lets the next
        // menu start its own table.
        setData(level.menu, D::oAccTable, st.pendingAccel);
        st.pendingAccel = Value();
    }
    return level.menu;
}

namespace {
namespace menubuilder_local {

Value fnMenuBegin(Frame& f) { return menuBegin(allArgs(f)); }
Value fnMenuAddItem(Frame& f) { return menuAddItem(allArgs(f)); }
Value fnMenuEnd(Frame&) { return menuEnd(); }

Value fnLastMenu(Frame&) {
    const MenuState& st = menuState();
    return st.levels.empty() ? Value() : st.levels.back().menu;
}

// Counts the items queued at the open level, which is the position of the last one counted from 1,
// and 0 just after MENUBEGIN. The Windows menu can't be asked, since it gets the items only at
// MENUEND.
Value fnLastItemPos(Frame&) {
    const MenuState& st = menuState();
    return st.levels.empty() ? Value() : num(static_cast<int64_t>(st.levels.back().items.size()));
}

Value fnSearchItem(Frame& f) { return searchItem(f.arg(1), f.arg(2).asInt64()); }
Value fnSearchSubMenu(Frame& f) { return searchSubMenu(f.arg(1), f.arg(2).asInt64()); }
Value fnDestroyItems(Frame& f) {
    destroyItems(f.arg(1));
    return Value();
}

}  // namespace menubuilder_local
}  // namespace

void registerMenuBuilderFunctions() {
    using namespace menubuilder_local;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MENUBEGIN", fnMenuBegin},   {"MENUADDITEM", fnMenuAddItem},     {"MENUEND", fnMenuEnd},
        {"LASTMENU", fnLastMenu},     {"LASTITEMPOS", fnLastItemPos},     {"SEARCHITEM", fnSearchItem},
        {"SEARCHSUBMENU", fnSearchSubMenu}, {"DESTROYITEMS", fnDestroyItems},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

// TMenu: a menu bar, pop-up, submenu or system menu that owns its Windows menu and its items.
// A chosen item reaches Command through the window; a pop-up's chosen action waits until its
// tracking has ended.
#include <windows.h>

#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/base/resources.h"
#include "source/handles.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenu.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"
#include "source/winapi/menus.h"
#include "source/winapi/wintext.h"
#include "source/base/classmake.h"
#include "source/graphics/gdifuncs.h"
#include "source/menus/menus.h"
#include "source/winapi/winfuncs.h"

namespace win {

namespace {
namespace tmenu_local {

using D = MenuData;
using I = MenuItemData;
using rt::lib::boolOr;

const rt::Selector kOPopupAssign("_oPopup"), kOPopup("oPopup");

Value sysColour(int index) { return num(static_cast<int64_t>(GetSysColor(index))); }

// nLevel: the class counter nAUxlevel advanced.
void setLevel(const Value& s) {
    Value& counter = classDatum("TMenu", "NAUXLEVEL");
    counter = num((counter.isNumber() ? counter.asInt64() : 0) + 1);
    setData(s, D::nLevel, counter);
}

// New(lPopup, oWnd, nClrMenu, nClrText, nClrBkBa, nClrToBa, nClrHiLi, nClrHiLf, nClrHiTx, nClrHiBr, lMenuBar)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const bool popup = boolOr(f, 1, false);
    const Value defaults[] = {sysColour(COLOR_MENU),     sysColour(COLOR_MENUTEXT), sysColour(COLOR_BTNHIGHLIGHT),
                              sysColour(COLOR_BTNFACE),  num(12775167),             num(12775167),
                              num(0),                    num(0)};
    const D colours[] = {D::nClrMenu, D::nClrText, D::nClrBkBa, D::nClrToBa, D::nClrHiLi, D::nClrHiLf, D::nClrHiTx, D::nClrHiBr};
    // Arguments 3 to 10 pair with the two arrays by index, so both must keep the order of the
    // signature: nClrHiLi is argument 7, hence i = 4 and defaults[4]. A passed 0 is a number and
    // so is kept as a colour.
    for (int i = 0; i < 8; ++i) setData(s, colours[i], f.arg(3 + i).isNumber() ? f.arg(3 + i) : defaults[i]);
    HMENU h = popup ? CreatePopupMenu() : CreateMenu();
    // Windows may hand out a handle value that a menu object still in the lists carries. This must
    // come before the new menu joins popups, since removal goes by handle and would drop the new
    // one as well.
    forgetHandle(h);
    setData(s, D::hMenu, handleValue(h));
    setData(s, D::aItems, Value::array());
    setLevel(s);
    setData(s, D::lmenubar, flag(boolOr(f, 11, false)));
    setData(s, D::lSysMenu, flag(true));
    setData(s, D::lPopup, flag(popup));
    setData(s, D::cVarName, Value::string(""));
    if (popup) menuState().popups.push_back(s);
    // Comes last so that the window receives a menu whose handle, items and flags are already set.
    if (f.arg(2).isObject()) sel::SetMenu(f.arg(2), {s});
    return s;
}

// NewSys(oWnd): the window's system menu.
Value mNewSys(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isObject()) {
        setData(s, D::oWnd, f.arg(1));
        // FALSE asks for the window's own copy of the system menu, which can be changed without
        // touching other windows. Without a window object no handle is stored.
        setData(s, D::hMenu, handleValue(GetSystemMenu(windowOf(f.arg(1)), FALSE)));
    }
    setData(s, D::aItems, Value::array());
    setData(s, D::lSysMenu, flag(true));
    setLevel(s);
    setData(s, D::lPopup, flag(false));
    return s;
}

// A copy of `source` appended into `target`, submenus copied into new pop-ups.
void cloneMenu(HMENU target, HMENU source) {
    for (int i = 0, n = GetMenuItemCount(source); i < n; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(source, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        UINT state = GetMenuState(source, static_cast<UINT>(i), MF_BYPOSITION);
        UINT id = GetMenuItemID(source, i);
        // The submenu test must precede the separator test: for a submenu entry GetMenuState puts
        // the number of its items in the high byte, and eight items give 0x0800, the same bit as
        // MF_SEPARATOR.
        if (HMENU sub = GetSubMenu(source, i)) {
            HMENU copy = CreatePopupMenu();
            cloneMenu(copy, sub);
            // The low byte keeps the checked, grayed and break flags and drops the item count:
            // 0x0510, a submenu of five items, becomes 0x10.
            AppendMenuW(target, (state & 0xFF) | MF_POPUP, reinterpret_cast<UINT_PTR>(copy), text);
        } else if (state & MF_SEPARATOR) {
            AppendMenuW(target, MF_SEPARATOR | MF_OWNERDRAW, id, nullptr);
        } else {
            AppendMenuW(target, state & 0xFF, id, text);
        }
    }
}

// The item objects of a Windows menu, submenus rebuilt as menus of their own.
void buildFromMenu(const Value& menu) {
    HMENU h = menuHandle(menu);
    rt::ArrayData* items = getData(menu, D::aItems).arr();
    for (int i = 0, n = GetMenuItemCount(h); items && i < n; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(h, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        UINT state = GetMenuState(h, static_cast<UINT>(i), MF_BYPOSITION);
        Value item = rt::newObject(rt::runtime().classes.find("TMenuItem"));
        // For an entry that opens a submenu GetMenuItemID gives -1 as an unsigned value, so such
        // an item is found by its submenu's handle rather than by this id.
        setData(item, I::nId, num(GetMenuItemID(h, i)));
        setData(item, I::cPrompt, Value::string(ansiFromWide(text)));
        setData(item, I::cMsg, Value::string(""));
        setData(item, I::lChecked, flag(state & MF_CHECKED));
        setData(item, I::lActive, flag(!(state & (MF_DISABLED | MF_GRAYED))));
        setData(item, I::oMenu, menu);
        setData(item, I::hBitmap, num(0));
        setData(item, I::lHelp, flag(false));
        setData(item, I::lBreak, flag(state & MF_MENUBREAK));
        if (HMENU sub = GetSubMenu(h, i)) {
            Value subMenu = rt::newObject(rt::runtime().classes.find("TMenu"));
            setData(subMenu, D::hMenu, handleValue(sub));
            setData(subMenu, D::lSysMenu, flag(false));
            setData(subMenu, D::aItems, Value::array());
            // The recursion comes after the submenu's handle and empty array are in place, and
            // ends at menus that open no others.
            buildFromMenu(subMenu);
            setData(item, I::bAction, subMenu);
        }
        items->items.push_back(item);
    }
}

// ReDefine(cResName, lPopup): the menu of a resource.
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    HMENU h = loadMenu(resourceModule(), f.arg(1));
    const bool popup = boolOr(f, 2, false);
    // A loaded menu resource is a bar, while tracking needs a pop-up, so its entries are copied
    // into one. DestroyMenu also destroys the submenus of the loaded menu; the copy survives
    // because cloneMenu gave it submenus of its own.
    if (popup && h) {
        HMENU copy = CreatePopupMenu();
        cloneMenu(copy, h);
        DestroyMenu(h);
        h = copy;
    }
    forgetHandle(h);
    setData(s, D::hMenu, handleValue(h));
    setData(s, D::aItems, Value::array());
    setData(s, D::lSysMenu, flag(false));
    setData(s, D::lPopup, flag(popup));
    // When the resource is not found the object is still returned, with a null handle and no
    // items.
    if (h) buildFromMenu(s);
    return s;
}

UINT grayed(const Value& item) { return getData(item, I::lActive).asLogical() ? 0 : MF_GRAYED; }
bool hasPrompt(const Value& item) {
    Value p = getData(item, I::cPrompt);
    return p.isString() && !p.str().empty();
}
// Values 0 and 1 both count as no picture, as they do for drawMenuEntry.
bool hasPicture(const Value& item) {
    uint64_t h = getData(item, I::hBitmap).asHandle();
    return h != 0 && h != 1;
}

// Add(oItem): appended to the items and, owner-drawn, to the Windows menu.
Value mAdd(Frame& f) {
    const Value& s = f.self();
    Value item = f.arg(1);
    if (!item.isObject()) return Value();
    if (!getData(s, D::aItems).isArray()) setData(s, D::aItems, Value::array());
    getData(s, D::aItems).arr()->items.push_back(item);
    // The process-wide list is separate from the menu's own aItems; it lets the item be found when
    // only its id is known, as in measuring.
    menuState().items.push_back(item);
    setData(item, I::oMenu, s);
    HMENU h = menuHandle(s);
    Value action = getData(item, I::bAction);
    const UINT state = itemStateFlags(item);
    std::wstring text = wideFromAnsi(hasPrompt(item) ? getData(item, I::cPrompt).str() : std::string());
    HBITMAP picture = toHandle<HBITMAP>(getData(item, I::hBitmap));
    UINT flags;
    UINT_PTR id = static_cast<UINT_PTR>(getData(item, I::nId).asInt64());
    if (isMenuObject(action)) {
        // With MF_POPUP, Windows takes the submenu's handle where the id would stand. The item's
        // own nId therefore never reaches the Windows menu, which is why itemHasId also compares
        // handles.
        id = reinterpret_cast<UINT_PTR>(menuHandle(action));
        flags = MF_POPUP | state | grayed(item) | (hasPrompt(item) ? MF_OWNERDRAW : MF_BITMAP);
        // Listing the submenu lets GetPopup and windowOfMenu find it by handle. One made as a
        // pop-up by New is already there, and the second entry does no harm because forget removes
        // both.
        menuState().popups.push_back(action);
    } else if (hasPrompt(item)) {
        flags = MF_OWNERDRAW | state | (grayed(item) ? MF_DISABLED | MF_GRAYED : 0);
    } else if (hasPicture(item)) {
        flags = MF_BITMAP | (state & MF_MENUBREAK);
    } else {
        // An item with neither prompt nor picture becomes a separator, grayed so that it cannot be
        // chosen. Its cPrompt is set to an empty string, so later reads find a string even if none
        // was given.
        flags = MF_SEPARATOR | MF_GRAYED | MF_OWNERDRAW;
        setData(item, I::cPrompt, Value::string(""));
    }
    menus::putItem(h, menus::Edit::Append, 0, flags, id, text, picture);
    return Value();
}

// Insert(oItem, nPos): before the item at nPos, or appended when nPos is past the last one.
Value mInsert(Frame& f) {
    const Value& s = f.self();
    Value item = f.arg(1);
    rt::ArrayData* items = getData(s, D::aItems).arr();
    const int64_t pos = f.arg(2).asInt64();
    // nPos counts from 1. In a menu of three items, 3 inserts before the third, while 0 or 4 goes
    // through Add and appends.
    if (!items || pos < 1 || pos > static_cast<int64_t>(items->size())) return sel::Add(s, {item});
    // Held as a value, not a reference, because the insertion below shifts the array and may move
    // its storage.
    const Value before = items->items[static_cast<size_t>(pos - 1)];
    items->items.insert(items->items.begin() + (pos - 1), item);
    setData(item, I::oMenu, s);
    Value beforeAction = getData(before, I::bAction);
    // The place in the Windows menu is named by what identifies the following entry there: the
    // handle if it opens a submenu, otherwise its id.
    UINT where = isMenuObject(beforeAction) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(menuHandle(beforeAction)))
                                            : static_cast<UINT>(getData(before, I::nId).asInt64());
    Value action = getData(item, I::bAction);
    const UINT state = itemStateFlags(item);
    UINT_PTR id = static_cast<UINT_PTR>(getData(item, I::nId).asInt64());
    std::wstring text = wideFromAnsi(hasPrompt(item) ? getData(item, I::cPrompt).str() : std::string());
    HBITMAP picture = toHandle<HBITMAP>(getData(item, I::hBitmap));
    UINT flags;
    if (isMenuObject(action)) {
        id = reinterpret_cast<UINT_PTR>(menuHandle(action));
        // Of the item's state only the help and break flags are carried over to a submenu entry.
        flags = MF_POPUP | (state & (MF_HELP | MF_MENUBREAK)) | (hasPicture(item) ? MF_BITMAP : 0);
    } else if (hasPrompt(item) && !grayed(item)) {
        // An item with no picture in a menu whose lSysMenu is true is left for Windows to draw as
        // plain text; every other active item with a prompt is owner-drawn. New sets lSysMenu too,
        // so the flag is not limited to menus made by NewSys.
        const bool ownerDrawn = getData(item, I::hBitmap).asHandle() != 0 || !getData(s, D::lSysMenu).asLogical();
        flags = (ownerDrawn ? MF_OWNERDRAW : 0) | state;
    } else if (hasPrompt(item)) {
        flags = MF_DISABLED | MF_GRAYED | state;
    } else if (hasPicture(item)) {
        flags = MF_BITMAP | MF_OWNERDRAW | (state & MF_MENUBREAK);
    } else {
        flags = MF_SEPARATOR | MF_GRAYED | MF_OWNERDRAW;
    }
    menus::putItem(menuHandle(s), menus::Edit::Insert, where, flags, id, text, picture);
    return Value();
}

// Initiate(): the 2007 look's entries made owner-drawn; items enabled by their bWhen.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    if (!getData(s, D::l2007).isLogical()) setData(s, D::l2007, flag(false));
    if (getData(s, D::l2007).asLogical() && windowsVersionText() != "98")
        ownerDrawMenuItems2007(toHandle<HMENU>(getData(s, D::hMenu)));
    const rt::ArrayData* a = getData(s, D::aItems).deref().arr();
    // The list is copied because a bWhen block is free to add or remove items while the loop runs.
    std::vector<Value> items = a ? a->items : std::vector<Value>();
    for (const Value& item : items) {
        Value when = getData(item, I::bWhen);
        if (!when.deref().isBlock()) continue;
        Value on = rt::runtime().evalBlock(when, {item});
        // A result that is not logical leaves the item as it was.
        if (on.isLogical()) (on.asLogical() ? sel::Enable : sel::Disable)(item);
    }
    return Value();
}

// Command(nId): the item's block, at once or, in a pop-up, once its tracking ends.
Value mCommand(Frame& f) {
    const Value& s = f.self();
    // The search covers submenus at any depth, so the menu that receives the command need not hold
    // the item directly.
    Value item = searchItem(getData(s, D::aItems), f.arg(1).asInt64());
    if (!item.isObject()) return Value();
    Value action = getData(item, I::bAction);
    if (!action.deref().isBlock()) return Value();
    Value when = getData(item, I::bWhen);
    // bWhen is evaluated again at the moment of choice, since its answer may have changed after
    // Initiate last set the item's state.
    if (when.deref().isBlock() && !rt::runtime().evalBlock(when, {item}).asLogical()) return Value();
    // Stored before the action runs, so the block can already read its own item through LastItem.
    lastItemCell() = item;
    // Tests the menu that received the command, not the submenu the item stands in. The item is
    // only noted here; Activate picks it up and evaluates its block.
    if (getData(s, D::lPopup).asLogical()) {
        setData(s, D::oMenuItemPopup, item);
        return Value();
    }
    return rt::runtime().evalBlock(action, {item});
}

Value mLastItem(Frame&) { return lastItemCell(); }
Value mGetMenuItem(Frame& f) { return searchItem(getData(f.self(), D::aItems), f.arg(1).asInt64()); }
Value mGetSubMenu(Frame& f) { return searchSubMenu(f.self(), f.arg(1).asInt64()); }

Value mGetPopup(Frame& f) {
    // Compares whole handles, unlike the searches that keep 32 bits. A handle of 0 finds nothing,
    // so menus already ended are not returned.
    for (const Value& m : menuState().popups)
        if (getData(m, D::hMenu).asHandle() == f.arg(1).asHandle() && f.arg(1).asHandle()) return m;
    return Value();
}

Value mHelpTopic(Frame& f) { return helpTopicOf(getData(f.self(), D::nHelpId), getData(f.self(), D::oWnd)); }

// Activate(nRow, nCol, oWnd, lEnd): shows the pop-up at the window's client point.
Value mActivate(Frame& f) {
    const Value& s = f.self();
    const Value wnd = f.arg(3);
    HWND w = windowOf(wnd);
    // Without a window nothing is shown, and the pop-up is not ended either, whatever lEnd says.
    if (!wnd.isObject() || !w) return Value();
    const bool end = boolOr(f, 4, true);
    // The row is the y coordinate and the column the x: Activate(10, 200, oWnd) gives x = 200 and
    // y = 10 before the conversion to screen coordinates.
    POINT p{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    ClientToScreen(w, &p);
    Value old = kOPopup(wnd);
    // The pop-up the window held before is ended first, unless it is this same menu, which is
    // about to be shown again.
    if (end && old.isObject() && !old.identical(s)) sel::End(old);
    kOPopupAssign(wnd, {s});
    TrackPopupMenu(menuHandle(s), TPM_RIGHTBUTTON, p.x, p.y, 0, w, nullptr);
    // TrackPopupMenu posts WM_COMMAND, so the choice has not been handled when it returns. Running
    // the pending messages lets Command fill oMenuItemPopup, which is read next. The core must
    // have set refreshLoop before any pop-up is shown.
    menuState().refreshLoop();
    Value chosen = getData(s, D::oMenuItemPopup);
    if (chosen.isObject()) {
        // Cleared before the block runs, so that showing this menu again from within the block
        // does not find the old choice.
        setData(s, D::oMenuItemPopup, Value());
        rt::runtime().evalBlock(getData(chosen, I::bAction), {chosen});
    }
    // The menu is ended only after the action, so the block runs while its item and menu are still
    // whole. With lEnd false the menu stays with the window and can be shown again.
    if (end) {
        sel::End(s);
        kOPopupAssign(wnd, {Value()});
    }
    return Value();
}

// DelItems(): every item destroyed, last first; each leaves the list by identity even when it
// names another menu (items rebuilt by Load).
Value mDelItems(Frame& f) {
    const Value& s = f.self();
    while (rt::ArrayData* a = getData(s, D::aItems).deref().arr()) {
        if (a->items.empty()) break;
        // The local value keeps the item alive while Destroy runs, even if Destroy takes it out of
        // the list.
        Value last = a->items.back();
        sendIf(last, sel::Destroy);
        // The list is read again because Destroy may have removed the item or replaced the array.
        // Popping only when the same item is still last avoids losing its neighbour, and each
        // round still shortens the list.
        if (rt::ArrayData* now = getData(s, D::aItems).deref().arr(); now && !now->items.empty() && now->items.back().identical(last))
            now->items.pop_back();
    }
    return Value();
}

Value mRefresh(Frame& f) {
    Value wnd = getData(f.self(), D::oWnd);
    return wnd.isObject() ? sel::SetMenu(wnd, {f.self()}) : Value();
}

Value mDestroy(Frame& f) {
    destroyItems(getData(f.self(), D::aItems));
    return Value();
}

void leaveLists(const Value& s) {
    forget(menuState().popups, s);
    forget(menuState().built, s);
}

// End(): items ended, the Windows menu destroyed, the menu out of the lists.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    HMENU h = menuHandle(s);
    // The bar is detached while its handle is still valid, and only if the window still shows this
    // menu and not a later one.
    if (HWND w = windowOf(getData(s, D::oWnd)); w && h && GetMenu(w) == h) SetMenu(w, nullptr);
    // Destroy sends End to the items, submenus' items first, and mDelItems then clears whatever is
    // left in the list. Both precede DestroyMenu, so the items end while the Windows menu still
    // exists.
    sel::Destroy(s);
    mDelItems(f);
    if (h) DestroyMenu(h);
    // With the handle at 0, a second End skips both SetMenu and DestroyMenu, and look-ups by
    // handle no longer match this object.
    setData(s, D::hMenu, num(0));
    leaveLists(s);
    sendIf(getData(s, D::oAccTable), sel::End);
    return Value();
}

// Reset(): the items ended and the old menu released (a system menu restored), then empty.
Value mReset(Frame& f) {
    const Value& s = f.self();
    HMENU h = menuHandle(s);
    sel::Destroy(s);
    mDelItems(f);
    HWND w = windowOf(getData(s, D::oWnd));
    // GetSystemMenu with TRUE discards the window's changed copy and brings back the standard
    // system menu, so that handle must not go to DestroyMenu as well.
    if (getData(s, D::lSysMenu).asLogical() && w && h && GetSystemMenu(w, FALSE) == h) GetSystemMenu(w, TRUE);
    else if (h) DestroyMenu(h);
    // The object itself lives on with a new, empty Windows menu, ready for further Add calls.
    setData(s, D::hMenu, handleValue(CreateMenu()));
    setData(s, D::aItems, Value::array());
    return Value();
}

// The argument counts from 1 while MF_BYPOSITION counts from 0, so Hilite(1) marks position 0.
// Leaving out MF_HILITE removes the mark, since MF_UNHILITE is 0.
Value hilite(Frame& f, UINT flags) {
    const Value& s = f.self();
    return flag(HiliteMenuItem(windowOf(getData(s, D::oWnd)), menuHandle(s), static_cast<UINT>(f.arg(1).asInt64() - 1), flags));
}
Value mHilite(Frame& f) { return hilite(f, MF_HILITE | MF_BYPOSITION); }
Value mUnHilite(Frame& f) { return hilite(f, MF_BYPOSITION); }

// Sends to the menu's direct items only, and over a copy, so that a handler may change the list.
Value toEveryItem(Frame& f, const rt::Selector& msg) {
    const rt::ArrayData* a = getData(f.self(), D::aItems).deref().arr();
    std::vector<Value> items = a ? a->items : std::vector<Value>();
    for (const Value& item : items) sendIf(item, msg);
    return Value();
}
Value mDisable(Frame& f) { return toEveryItem(f, sel::Disable); }
Value mEnable(Frame& f) {
    toEveryItem(f, sel::Enable);
    // With a window attached, the menu is handed to it again through SetMenu after the items have
    // changed.
    if (getData(f.self(), D::oWnd).isObject()) mRefresh(f);
    return Value();
}

Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TMENU:SAVE"); }
Value mLoad(Frame& f) {
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return f.self();
}

}  // namespace tmenu_local
}  // namespace

// Searches the builder's menus before the pop-ups and stops at the first with that handle,
// returning its oWnd even when that is nil. A null handle matches nothing, so ended menus cannot
// be picked up by it.
Value windowOfMenu(HMENU menu) {
    using namespace tmenu_local;
    MenuState& st = menuState();
    for (const std::vector<Value>* list : {&st.built, &st.popups})
        for (const Value& m : *list)
            if (menu && menuHandle(m) == menu) return getData(m, D::oWnd);
    return Value();
}

void registerTMenu() {
    using namespace tmenu_local;
    rt::ClassBuilder b("TMenu");
    b.dataList<MenuData>();
    b.classData("aProperties", "Array", Value::array({Value::string("aItems"), Value::string("cVarName")}));
    // classDatum looks these two up as NAUXLEVEL and OLASTITEM. Renaming one here without changing
    // its reader would send the reads and writes to the scratch cell, and the level count or last
    // item would be lost.
    b.classData("nAUxlevel", "Numeric", num(0)).classData("oLastItem");
    b.method("New", mNew).method("NewSys", mNewSys).method("ReDefine", mReDefine).method("Add", mAdd);
    b.method("Insert", mInsert).method("Initiate", mInitiate).method("Command", mCommand).method("LastItem", mLastItem);
    b.method("GetMenuItem", mGetMenuItem).method("GetPopup", mGetPopup).method("GetSubMenu", mGetSubMenu);
    b.method("HelpTopic", mHelpTopic).method("Activate", mActivate).method("DelItems", mDelItems);
    b.method("Refresh", mRefresh).method("Reset", mReset).method("Destroy", mDestroy).method("End", mEnd);
    b.method("Hilite", mHilite).method("UnHilite", mUnHilite).method("Disable", mDisable).method("Enable", mEnable);
    b.method("Save", mSave).method("Load", mLoad);
    addStandardSubmenuMethods(b);
    b.build();
}

rt::Value tmenu::make(NewArgs newArgs) { return newObjectOf("TMenu", newArgs); }
rt::Value tmenu::bare() { return bareObject("TMenu"); }

}  // namespace win

// TWindow's menu methods: opening a menu (InitMenuPopup), the highlighted item's message
// (MenuSelect), Alt + letter on owner-drawn entries (MenuChar), and the painting and sizing of
// owner-drawn menu entries and controls (DrawItem, MeasureItem).
#include <windows.h>

#include <cctype>

#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/base/winmsg.h"
#include "source/core/messageloop.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/menus/menus.h"
#include "source/graphics/textmeasure.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace twindow_menus_local {
const rt::Selector kOMItemSelect("oMItemSelect");

using D = MenuData;
using I = MenuItemData;

const rt::Selector kAssignItemSelect("_oMItemSelect"), kFillMeasure("FillMeasure");

const Value& self(Frame& f) { return f.self(); }

// InitMenuPopup(hMenu, nPos, lSystem): the open menu's items enabled by their bWhen.
Value mInitMenuPopup(Frame& f) {
    const Value& s = self(f);
    const int64_t h = static_cast<int64_t>(f.arg(1).asHandle());
    if (f.arg(3).asLogical()) {
        sendIf(getData(s, WindowData::oSysMenu), sel::Initiate);
        return Value();
    }
    Value menu = getData(s, WindowData::oPopup);
    if (!isMenuObject(menu)) menu = getData(s, WindowData::oMenu);
    if (!isMenuObject(menu)) return Value();
    sel::Initiate(menu);
    Value sub = searchSubMenu(menu, h);
    if (sub.isObject()) sel::Initiate(sub);
    return Value();
}

// MenuSelect(nId, nHigh, hMenu): the highlighted item's message in the message bar (the
// default message when none, so closing a menu brings it back), then bMenuSelect.
Value mMenuSelect(Frame& f) {
    const Value& s = self(f);
    endToolTip();
    // Keys typed ahead stay for the menu's tracking loop, which sent this message.
    sysRefreshKeepingInput();
    Value menu = getData(s, WindowData::oPopup);
    if (!isMenuObject(menu)) menu = getData(s, WindowData::oMenu);
    Value item;
    if (isMenuObject(menu)) {
        item = sel::GetMenuItem(menu, {f.arg(1)});
        // A menu entry's flags 0xFFFF with no menu: the menu closed.
        if (f.arg(3).asHandle() == 0) item = Value();
        kAssignItemSelect(s, {item});
        sel::SetMsg(s, {item.isObject() ? getData(item, I::cMsg) : Value()});
    }
    evalIfBlock(s, WindowData::bMenuSelect, {kOMItemSelect(s), f.arg(2), f.arg(3)});
    return Value();
}

// MenuChar(nChar, nHigh, hMenu): the first item whose prompt marks that letter is executed.
Value mMenuChar(Frame& f) {
    const Value& s = self(f);
    Value menu = getData(s, WindowData::oPopup);
    if (!isMenuObject(menu)) menu = getData(s, WindowData::oMenu);
    Value open = menuOrSubmenu(menu, static_cast<int64_t>(f.arg(3).asHandle()));
    if (!open.isObject()) return Value();
    const int wanted = std::toupper(static_cast<unsigned char>(f.arg(1).asInt64() & 0xFF));
    const rt::ArrayData* a = getData(open, D::aItems).deref().arr();
    for (size_t i = 0; a && i < a->size(); ++i) {
        Value prompt = getData(a->items[i], I::cPrompt);
        if (!prompt.isString()) continue;
        const std::string& p = prompt.str();
        for (size_t k = 0; k + 1 < p.size(); ++k)
            if (p[k] == '&' && std::toupper(static_cast<unsigned char>(p[k + 1])) == wanted)
                return num((2LL << 16) | static_cast<int64_t>(i));
    }
    return num(0);
}

// The item object of a menu entry: in the pop-up or system menu, else in the menu bar.
Value menuItemFor(const Value& s, int64_t id) {
    Value popup = getData(s, WindowData::oPopup);
    if (isMenuObject(popup)) {
        Value item = sel::GetMenuItem(popup, {num(id)});
        if (item.isObject()) return item;
        setData(s, WindowData::oPopup, Value());
    }
    Value sys = getData(s, WindowData::oSysMenu);
    if (isMenuObject(sys)) {
        Value item = sel::GetMenuItem(sys, {num(id)});
        if (item.isObject()) return item;
    }
    Value bar = getData(s, WindowData::oMenu);
    return isMenuObject(bar) ? sel::GetMenuItem(bar, {num(id)}) : Value();
}

Value barHandle(const Value& s) {
    Value bar = getData(s, WindowData::oMenu);
    return isMenuObject(bar) ? getData(bar, D::hMenu) : num(0);
}

Value textOf(const Value& item) {
    Value p = getData(item, I::cPrompt);
    return p.isString() ? p : Value::string("");
}

// The control with that id among the window's children.
HWND controlWithId(const Value& s, int64_t id) { return GetDlgItem(windowOf(s), static_cast<int>(id)); }

// DrawItem(nId, pDrawItem)
Value mDrawItem(Frame& f) {
    const Value& s = self(f);
    const int64_t id = f.arg(1).asInt64();
    const DRAWITEMSTRUCT* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(static_cast<uintptr_t>(f.arg(2).asHandle()));
    if (id != 0) {
        HWND ctl = controlWithId(s, id);
        return ctl ? num(SendMessageW(ctl, kMsgDrawItem, static_cast<WPARAM>(id), static_cast<LPARAM>(f.arg(2).asHandle())))
                   : Value();
    }
    if (!dis || dis->CtlType != ODT_MENU) return Value();
    Value item = menuItemFor(s, dis->itemID);
    if (item.isObject()) {
        const bool look2007 = getData(getData(item, I::oMenu), D::l2007).asLogical();
        return rt::runtime().call(look2007 ? "MENUDRAW2007" : "MENUDRAWITEM",
                                  {f.arg(2), textOf(item), barHandle(s), getData(item, I::hBitmap), handleValue(windowOf(s))});
    }
    drawMenuItem2007(dis, menuEntryText(dis), nullptr, nullptr, windowOf(s));
    return Value();
}

// MeasureItem(nId, pMeasure)
Value mMeasureItem(Frame& f) {
    const Value& s = self(f);
    const int64_t id = f.arg(1).asInt64();
    const MEASUREITEMSTRUCT* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(static_cast<uintptr_t>(f.arg(2).asHandle()));
    if (id != 0) {
        HWND ctl = controlWithId(s, id);
        return ctl ? kFillMeasure.sendIf(objectFromHwnd(ctl), {f.arg(2)}) : Value();
    }
    if (!mis || mis->CtlType != ODT_MENU) return Value();
    Value item = menuItemFor(s, mis->itemID);
    if (item.isObject()) {
        std::string plain;
        for (char ch : textOf(item).str())
            if (ch != '&') plain += ch;
        std::optional<int64_t> width;
        if (!getData(item, I::oMenu).identical(getData(s, WindowData::oMenu))) {
            const int64_t w = screenTextWidth(plain);
            width = static_cast<int64_t>(0.9 * static_cast<double>(w)) + 30;
        }
        measureMenuItem(const_cast<MEASUREITEMSTRUCT*>(mis), width, plain.empty());
    } else {
        measureMenuItem(const_cast<MEASUREITEMSTRUCT*>(mis), std::nullopt, isMeasuredSeparator(mis));
    }
    return flag(false);
}

}  // namespace twindow_menus_local
}  // namespace

void addWindowMenuMethods(rt::ClassBuilder& b) {
    using namespace twindow_menus_local;
    b.method("InitMenuPopup", mInitMenuPopup).method("MenuSelect", mMenuSelect).method("MenuChar", mMenuChar);
    b.method("DrawItem", mDrawItem).method("MeasureItem", mMeasureItem);
}

}  // namespace win

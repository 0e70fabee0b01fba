// TMenuItem: one entry of a menu, whose action is a block or a submenu (a TMenu). The item owns
// its picture (hBitmap other than 0 and the layout mark 1) and releases it once.
#include <windows.h>

#include <filesystem>

#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/menus/menustate.h"
#include "source/menus/tmenu.h"
#include "source/menus/tmenudata.h"
#include "source/menus/tmenuitemdata.h"
#include "source/winapi/menus.h"
#include "source/winapi/wintext.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/bitmaps.h"
#include "source/menus/tmenuitem.h"
#include "source/base/classmake.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tmenuitem_local {
const rt::Selector kAEvents("aEvents");

using D = MenuItemData;
using rt::lib::boolOr;
using rt::lib::textOr;

// False for an empty name and for a folder. With the error code passed in, a lookup that fails
// also answers false instead of throwing.
bool fileExists(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(name), ec);
}

// The picture of a file (when it exists), else of the resource module's bitmap; 0 when none.
uint64_t loadPicture(const std::string& file, const std::string& res) {
    // A file that exists but can't be read as a bitmap gives handle 0 and falls through to the
    // resource. The handle returned belongs to the caller, who must store it in an item or delete
    // it.
    if (fileExists(file)) {
        if (uint64_t h = handleValue(readBitmapFile(nullptr, file)).asHandle()) return h;
    }
    if (res.empty()) return 0;
    Value module = handleValue(resourceModule());
    return loadBitmap(toHandle<HINSTANCE>(module), Value::string(res)).asHandle();
}

// Tells a real bitmap handle from the two marks: 0 is no picture, 1 is the layout without one.
// Passing either mark to deleteGdiObject would treat it as a handle.
bool ownsPicture(const Value& item) {
    uint64_t h = getData(item, D::hBitmap).asHandle();
    return h != 0 && h != 1;
}

// Deletes the bitmap but leaves hBitmap as it was, so the caller must overwrite the field at once
// or a second release would use a dead handle.
void releasePicture(const Value& item) {
    if (ownsPicture(item)) deleteGdiObject(getData(item, D::hBitmap));
}

// The condition of a separator: it is false at each evaluation, so a separator never counts as
// enabled.
Value separatorWhen() {
    return rt::nativeBlock([](Frame&) { return flag(false); });
}

// New(cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName, nVKState, nVirtKey, lHelp,
//     nHelpId, bWhen, lBreak, lDegrad, lSeparator)
Value mNew(Frame& f) {
    // Fills a new item from its arguments. Nothing is done to a Windows menu here and oMenu isn't
    // set, so the item stands alone until a menu takes it in.
    const Value& s = f.self();
    setData(s, D::cPrompt, f.arg(1));
    setData(s, D::cMsg, f.arg(2));
    setData(s, D::cVarName, Value::string(""));
    setData(s, D::lChecked, flag(boolOr(f, 3, false)));
    // Left out, lActive counts as true, unlike the other flags, which default to false.
    setData(s, D::lActive, flag(boolOr(f, 4, true)));
    setData(s, D::bAction, f.arg(5));
    setData(s, D::lHelp, flag(boolOr(f, 10, false)));
    setData(s, D::nHelpId, f.arg(11));
    setData(s, D::lBreak, flag(boolOr(f, 13, false)));
    const bool degrad = boolOr(f, 14, false), separator = boolOr(f, 15, false);
    setData(s, D::lDegrad, flag(degrad));
    setData(s, D::lSeparator, flag(separator));
    // The starting mark, which the picture step below may replace. With lDegrad and no picture it
    // stays 1.
    setData(s, D::hBitmap, num(degrad ? 1 : 0));
    // A separator ignores the bWhen it was given and takes the block that answers false.
    setData(s, D::bWhen, separator ? separatorWhen() : f.arg(12));
    setData(s, D::nId, num(nextItemId()));
    const std::string file = textOr(f, 6), res = textOr(f, 7);
    // Once a picture is asked for, the item gets the picture layout even when loading fails: a
    // resource name that isn't found leaves hBitmap at 1, not 0. A file name that doesn't exist,
    // with no resource name, isn't taken as a request.
    if (fileExists(file) || !res.empty()) {
        uint64_t h = loadPicture(file, res);
        setData(s, D::hBitmap, h ? Value::handle(h) : num(1));
    }
    // The key state means nothing without a key, so both are stored together or not at all.
    if (!f.arg(9).isNil()) {
        setData(s, D::nVKState, f.arg(8));
        setData(s, D::nVirtKey, f.arg(9));
    }
    return s;
}

// What ReDefine carries between the menu's item and its working object. hBitmap is among the
// fields, so after a copy two items name the same bitmap, and one of them must give it up before
// both release it.
constexpr D kCopied[] = {D::bAction, D::cPrompt, D::cMsg, D::nId, D::lChecked, D::lActive, D::lBreak,
                         D::lHelp, D::hBitmap, D::nHelpId, D::oMenu, D::bWhen};

void copyFields(const Value& from, const Value& to) {
    for (D d : kCopied) setData(to, d, getData(from, d));
}

// ReDefine(cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName, oMenu, bAction2, nId,
//          nVKState, nVirtKey, nHelpId, bWhen): changes the menu's item nId (answered) in place.
Value mReDefine(Frame& f) {
    // The receiver serves as a working copy: it takes over the fields of the menu's item, the
    // given arguments are laid over them, and the result is copied back. An argument that is left
    // out thus keeps the item's present value. When the menu has no such item, the receiver itself
    // is changed and answered.
    const Value& s = f.self();
    Value menu = f.arg(8).isObject() ? f.arg(8) : getData(s, D::oMenu);
    const Value& id = f.arg(10);
    // GetMenuItem is sent only to a real menu and with a numeric id; otherwise there is no
    // existing item.
    Value existing = isMenuObject(menu) && id.isNumber() ? sel::GetMenuItem(menu, {id}) : Value();
    if (existing.isObject()) copyFields(existing, s);
    HMENU h = menuHandle(menu);
    // Used below only where id is known to be a number.
    UINT cmd = static_cast<UINT>(id.asInt64());
    // Compared with the value just copied from the existing item, so Windows is called only for a
    // real change. If lChecked is already true, passing true again does nothing.
    if (f.arg(3).isLogical() && f.arg(3).asLogical() != getData(s, D::lChecked).asLogical()) {
        setData(s, D::lChecked, f.arg(3));
        if (h && id.isNumber()) CheckMenuItem(h, cmd, f.arg(3).asLogical() ? MF_CHECKED : 0);
    }
    if (f.arg(4).isLogical() && f.arg(4).asLogical() != getData(s, D::lActive).asLogical()) {
        setData(s, D::lActive, f.arg(4));
        if (h && id.isNumber()) EnableMenuItem(h, cmd, 256 | (f.arg(4).asLogical() ? 0 : MF_DISABLED | MF_GRAYED));
    }
    // The menu and id must be in place before SetPrompt is sent, since it reads both from the item
    // to find the Windows entry. The check and active flags are set earlier for the same reason:
    // SetPrompt builds the entry's flags from them.
    if (isMenuObject(menu)) setData(s, D::oMenu, menu);
    if (id.isNumber()) setData(s, D::nId, id);
    // An empty prompt is treated like a missing one and keeps the old text.
    if (f.arg(1).isString() && !f.arg(1).str().empty()) sel::SetPrompt(s, {f.arg(1)});
    if (!f.arg(2).isNil()) setData(s, D::cMsg, f.arg(2));
    if (!f.arg(5).isNil()) setData(s, D::bAction, f.arg(5));
    if (!f.arg(13).isNil()) setData(s, D::nHelpId, f.arg(13));
    // Comes after argument 5 on purpose of order: when both actions are given, this one wins.
    if (!f.arg(9).isNil()) setData(s, D::bAction, f.arg(9));
    if (!f.arg(14).isNil()) setData(s, D::bWhen, f.arg(14));
    // A new picture replaces the old one, which is released; a failed load keeps the old.
    if (uint64_t pic = loadPicture(textOr(f, 6), textOr(f, 7))) {
        // The old bitmap has to go first, because releasePicture finds it through hBitmap, which
        // the next line overwrites.
        releasePicture(s);
        setData(s, D::hBitmap, Value::handle(pic));
    }
    if (!f.arg(12).isNil()) {
        setData(s, D::nVKState, f.arg(11));
        setData(s, D::nVirtKey, f.arg(12));
    }
    if (!existing.isObject()) return s;
    // Copies the new picture handle back too, so the menu's item no longer names the bitmap
    // released above.
    copyFields(s, existing);
    // One owner for the picture: the menu's item.
    setData(s, D::hBitmap, num(0));
    return existing;
}

}  // namespace tmenuitem_local
}  // namespace

// Combines the flags by OR: a checked item that starts a new column gives MF_CHECKED |
// MF_MENUBREAK, 8 | 64 = 72. The active state isn't included, so callers add the greyed flags
// themselves.
UINT itemStateFlags(const Value& item) {
    using namespace tmenuitem_local;
    UINT flags = 0;
    if (getData(item, D::lChecked).asLogical()) flags |= MF_CHECKED;
    if (getData(item, D::lHelp).asLogical()) flags |= MF_HELP;
    if (getData(item, D::lBreak).asLogical()) flags |= MF_MENUBREAK;
    return flags;
}

namespace {
namespace tmenuitem_local {

// SetPrompt(cPrompt)
Value mSetPrompt(Frame& f) {
    const Value& s = f.self();
    // Stored before the menu is looked at, so an item that isn't in a Windows menu yet still keeps
    // its new prompt.
    setData(s, D::cPrompt, f.arg(1));
    Value menu = getData(s, D::oMenu), action = getData(s, D::bAction);
    HMENU h = menuHandle(menu);
    if (!h) return Value();
    const bool submenu = isMenuObject(action);
    UINT flags = submenu ? MF_POPUP : MF_OWNERDRAW | itemStateFlags(s);
    if (!submenu && !getData(s, D::lActive).asLogical()) flags |= MF_DISABLED | MF_GRAYED;
    // Windows takes the submenu's handle in place of an id for an entry with MF_POPUP.
    UINT_PTR idArg = submenu ? reinterpret_cast<UINT_PTR>(menuHandle(action))
                             : static_cast<UINT_PTR>(getData(s, D::nId).asInt64());
    UINT where = static_cast<UINT>(getData(s, D::nId).asInt64());
    // An entry that opens a submenu can't be found by the item's id, so its position is searched
    // by the submenu's handle. If it isn't there, the stored prompt is changed and Windows is left
    // alone.
    if (submenu) {
        int at = menus::positionOf(h, idArg);
        if (at < 0) return Value();
        where = static_cast<UINT>(at);
        // where now holds a position, and without MF_BYPOSITION Windows would read it as a command
        // id.
        flags |= MF_BYPOSITION | MF_OWNERDRAW | itemStateFlags(s);
    }
    menus::putItem(h, menus::Edit::Modify, where, flags, idArg, wideFromAnsi(textOr(f, 1)), nullptr);
    // Windows doesn't redraw a window's menu bar when an entry changes, so this asks for it. A
    // menu without a window has nothing to redraw.
    if (HWND w = windowOf(getData(menu, MenuData::oWnd))) DrawMenuBar(w);
    return Value();
}

Value mCCaption(Frame& f) { return getData(f.self(), D::cPrompt); }
// Goes through the SetPrompt message, so assigning the caption also updates the Windows entry. The
// assigned value is answered, as an assignment expression needs it.
Value mAssignCCaption(Frame& f) {
    sel::SetPrompt(f.self(), {f.arg(1)});
    return f.arg(1);
}

Value mSetCheck(Frame& f) {
    const Value& s = f.self();
    setData(s, D::lChecked, flag(f.arg(1).asLogical()));
    if (HMENU h = menuHandle(getData(s, D::oMenu)))
        CheckMenuItem(h, static_cast<UINT>(getData(s, D::nId).asInt64()), f.arg(1).asLogical() ? MF_CHECKED : 0);
    return Value();
}

// The shared body of Enable and Disable. It stores lActive first, so the state holds even for an
// item outside a Windows menu, then switches the entry and passes the message on to a submenu.
Value switchActive(Frame& f, bool on) {
    const Value& s = f.self();
    setData(s, D::lActive, flag(on));
    Value action = getData(s, D::bAction);
    const bool opensSubmenu = isMenuObject(action);
    if (HMENU h = menuHandle(getData(s, D::oMenu))) {
        // An entry that opens a submenu carries the submenu's handle, not the item's id: it is
        // found by that handle and switched by its position.
        const int at = opensSubmenu ? menus::positionOf(h, reinterpret_cast<UINT_PTR>(menuHandle(action))) : -1;
        // Without a submenu, or when its entry isn't found, at is -1 and the item's id is used.
        // The 259 there equals ReDefine's 256 | MF_DISABLED | MF_GRAYED, which is 256 + 2 + 1.
        if (at >= 0)
            EnableMenuItem(h, static_cast<UINT>(at), MF_BYPOSITION | (on ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
        else
            EnableMenuItem(h, static_cast<UINT>(getData(s, D::nId).asInt64()), on ? 0 : 259);
    }
    if (opensSubmenu) (on ? sel::Enable : sel::Disable)(action);
    return Value();
}
Value mEnable(Frame& f) { return switchActive(f, true); }
Value mDisable(Frame& f) { return switchActive(f, false); }

Value mHelpTopic(Frame& f) { return helpTopicOf(getData(f.self(), D::nHelpId), getData(f.self(), D::oMenu)); }

// End(): the picture is released once; hBitmap no longer names it.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    releasePicture(s);
    // Clears the field only when it held a real bitmap; the layout mark 1 stays. A second End then
    // finds 0 or 1 and deletes nothing.
    if (ownsPicture(s)) setData(s, D::hBitmap, num(0));
    forget(menuState().items, s);
    return Value();
}

// Destroy(): ends a submenu, leaves its menu's list and the Windows menu.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    Value menu = getData(s, D::oMenu), action = getData(s, D::bAction);
    HMENU h = menuHandle(menu);
    if (isMenuObject(action)) {
        // The entry goes before its submenu's handle does, so the menu never holds a dead handle.
        if (int at = h ? menus::positionOf(h, reinterpret_cast<UINT_PTR>(menuHandle(action))) : -1; at >= 0)
            RemoveMenu(h, static_cast<UINT>(at), MF_BYPOSITION);
        // RemoveMenu only detaches a submenu and doesn't destroy it, so ending it is left to the
        // TMenu itself.
        sel::End(action);
    }
    // Entries are matched by id, not by object, so each entry of the list with this id goes.
    const int64_t id = getData(s, D::nId).asInt64();
    if (rt::ArrayData* a = getData(menu, MenuData::aItems).deref().arr())
        std::erase_if(a->items, [&](const Value& e) { return getData(e, D::nId).asInt64() == id; });
    forget(menuState().items, s);
    // True only when there is a menu handle and this removal by id succeeds; the removal by
    // position above doesn't count towards the answer.
    return flag(h && RemoveMenu(h, static_cast<UINT>(id), MF_BYCOMMAND));
}

Value mPropCount(Frame& f) {
    const rt::ArrayData* a = sel::aProperties(f.self()).deref().arr();
    return num(a ? static_cast<int64_t>(a->size()) : 0);
}
Value mEveCount(Frame& f) {
    const rt::ArrayData* a = kAEvents(f.self()).deref().arr();
    return num(a ? static_cast<int64_t>(a->size()) : 0);
}
// Counts from 1, as scripts do. With the seven property names, 1 gives cCaption and 7 gives nId,
// while 0 and 8 give nil. A list that is no array gives nil too.
Value nth(const Value& list, const Value& n) {
    const rt::ArrayData* a = list.deref().arr();
    int64_t i = n.asInt64();
    return a && i >= 1 && i <= static_cast<int64_t>(a->size()) ? a->items[static_cast<size_t>(i - 1)] : Value();
}
Value mProperty(Frame& f) { return nth(sel::aProperties(f.self()), f.arg(1)); }
Value mEvent(Frame& f) { return nth(kAEvents(f.self()), f.arg(1)); }

Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TMENUITEM:SAVE"); }
// An argument that is no text is ignored; the object itself is answered either way, so calls can
// be chained.
Value mLoad(Frame& f) {
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return f.self();
}

}  // namespace tmenuitem_local
}  // namespace

void registerTMenuItem() {
    using namespace tmenuitem_local;
    rt::ClassBuilder b("TMenuItem");
    b.dataList<MenuItemData>();
    b.classData("nInitId", "Numeric", num(kFirstItemId - 1));
    // The order matters to scripts: Property(n) answers the nth name of this list, and PropCount
    // its length.
    std::initializer_list<Value> props = {Value::string("cCaption"), Value::string("cMsg"), Value::string("cVarName"),
                                          Value::string("lActive"),  Value::string("lBreak"), Value::string("lChecked"),
                                          Value::string("nId")};
    b.classData("aProperties", "Array", Value::array(props));
    b.classData("aEvents", "Array", Value::array({Value::string("OnActivate"), Value::string("OnClick")}));
    // Reading cCaption and assigning to it are two methods; the one with the leading underscore
    // takes the assigned value.
    b.method("New", mNew).method("ReDefine", mReDefine).method("cCaption", mCCaption).method("_cCaption", mAssignCCaption);
    b.method("SetCheck", mSetCheck).method("Enable", mEnable).method("Disable", mDisable).method("HelpTopic", mHelpTopic);
    b.method("End", mEnd).method("SetPrompt", mSetPrompt).method("PropCount", mPropCount).method("EveCount", mEveCount);
    b.method("Property", mProperty).method("Event", mEvent).method("Destroy", mDestroy);
    b.method("Save", mSave).method("Load", mLoad).method("Inspect", nothing).method("Refresh", nothing);
    b.build();
}

rt::Value tmenuitem::make(NewArgs newArgs) { return newObjectOf("TMenuItem", newArgs); }

}  // namespace win

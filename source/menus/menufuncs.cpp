// The menu wrappers callable by name: each answers the Windows call's result (logicals as
// .T./.F.); handles pass whole as 64-bit numbers; a text argument is an entry's text, a number
// a bitmap handle.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/handles.h"
#include "source/winapi/menus.h"
#include "source/winapi/wintext.h"
#include "source/menus/menus.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// Makes the Windows menu calls callable by name: each wrapper converts its arguments, makes the
// call and turns the result into a Value. Ids, positions and flags go through this helper, which
// reads the number at handle width and keeps its low 32 bits. APPENDMENU, MODIFYMENU and
// INSERTMENU share putEntry and differ only in the kind of edit and in where their flags stand.
// GETMEAITEM, GETDRAWITEM and GETDRAWMENU read a native structure and answer nil without one.
UINT uintArg(const Frame& f, int i) { return static_cast<UINT>(f.arg(i).asHandle()); }
Value yes(BOOL b) { return Value::logical(b != 0); }

Value fnCreateMenu(Frame&) { return handleValue(CreateMenu()); }
Value fnCreatePopupMenu(Frame&) { return handleValue(CreatePopupMenu()); }

// TRACKPOPUP(hMenu, nFlags, nRow, nCol, nReserved, hWnd)
Value fnTrackPopup(Frame& f) {
    // The caller gives row before column, but Windows wants x before y, so argument 4 is passed
    // ahead of argument 3.
    return yes(TrackPopupMenu(handleArg<HMENU>(f, 1), uintArg(f, 2), intArg(f, 4), intArg(f, 3), intArg(f, 5), toHwnd(f.arg(6)), nullptr));
}
Value fnEnableMenuItem(Frame& f) { return Value::integer(EnableMenuItem(handleArg<HMENU>(f, 1), uintArg(f, 2), uintArg(f, 3))); }
Value fnCheckMenuItem(Frame& f) {
    // The unsigned result is cast to signed so that the "no such item" answer, 0xFFFFFFFF, reaches
    // the caller as -1.
    return Value::integer(static_cast<int32_t>(CheckMenuItem(handleArg<HMENU>(f, 1), uintArg(f, 2), uintArg(f, 3))));
}
Value fnGetMItemCount(Frame& f) { return Value::integer(GetMenuItemCount(handleArg<HMENU>(f, 1))); }
// Signed for the same reason: an entry that opens a submenu has no id, and Windows answers -1 for
// it.
Value fnGetMItemId(Frame& f) { return Value::integer(static_cast<int32_t>(GetMenuItemID(handleArg<HMENU>(f, 1), intArg(f, 2)))); }
Value fnGetSystemMenu(Frame& f) { return handleValue(GetSystemMenu(toHwnd(f.arg(1)), f.arg(2).asLogical())); }
Value fnDestroyMenu(Frame& f) { return yes(DestroyMenu(handleArg<HMENU>(f, 1))); }
Value fnGetSubMenu(Frame& f) { return handleValue(GetSubMenu(handleArg<HMENU>(f, 1), intArg(f, 2))); }

Value fnGetMenuString(Frame& f) {
    // Holds 199 characters and the closing zero; a longer text is cut. Since the buffer starts
    // zeroed, a failed call answers an empty string.
    wchar_t text[200] = {};
    GetMenuStringW(handleArg<HMENU>(f, 1), uintArg(f, 2), text, 200, uintArg(f, 3));
    return Value::string(ansiFromWide(text));
}
Value fnGetMenuState(Frame& f) {
    // The cast makes a missing entry -1. For an entry that opens a submenu the number also carries
    // the count of its items in the high byte of the low word.
    return Value::integer(static_cast<int32_t>(GetMenuState(handleArg<HMENU>(f, 1), uintArg(f, 2), uintArg(f, 3))));
}
Value fnDrawMenuBar(Frame& f) { return yes(DrawMenuBar(toHwnd(f.arg(1)))); }
Value fnHiliteMenuItem(Frame& f) {
    return yes(HiliteMenuItem(toHwnd(f.arg(1)), handleArg<HMENU>(f, 2), uintArg(f, 3), uintArg(f, 4)));
}

// LOADMENU(hInstance, cName or nId)
Value fnLoadMenu(Frame& f) { return handleValue(loadMenu(toHandle<HINSTANCE>(f.arg(1)), f.arg(2))); }

// The entry of APPENDMENU, MODIFYMENU and INSERTMENU from its id and text-or-handle arguments.
Value putEntry(Frame& f, menus::Edit how, int firstFlag) {
    // Appending has no position argument, which is why its flags stand at argument 2 and those of
    // the other two at 3. The id and the text or handle follow: arguments 2, 3, 4 for an append,
    // 3, 4, 5 otherwise.
    UINT where = how == menus::Edit::Append ? 0 : uintArg(f, 2);
    UINT flags = uintArg(f, firstFlag);
    const Value& item = f.arg(firstFlag + 2);
    HBITMAP picture = nullptr;
    std::wstring text;
    if (item.isNumber()) {
        picture = toHandle<HBITMAP>(item);
        // A number normally means a bitmap entry, so flags of 0 become MF_BITMAP. Owner-drawn
        // entries and separators keep their flags, because the bitmap flag would change their
        // kind.
        flags |= (flags & (MF_OWNERDRAW | MF_SEPARATOR)) ? 0 : MF_BITMAP;
    } else {
        text = wideFromAnsi(rt::lib::textOr(f, firstFlag + 2));
    }
    // Read at full handle width, not through uintArg: with MF_POPUP this argument is a submenu's
    // handle, which must not be cut to 32 bits.
    UINT_PTR id = static_cast<UINT_PTR>(f.arg(firstFlag + 1).asHandle());
    return yes(menus::putItem(handleArg<HMENU>(f, 1), how, where, flags, id, text, picture));
}
Value fnAppendMenu(Frame& f) { return putEntry(f, menus::Edit::Append, 2); }
Value fnModifyMenu(Frame& f) { return putEntry(f, menus::Edit::Modify, 3); }
Value fnInsertMenu(Frame& f) { return putEntry(f, menus::Edit::Insert, 3); }

Value fnSetMenu(Frame& f) { return yes(SetMenu(toHwnd(f.arg(1)), handleArg<HMENU>(f, 2))); }
Value fnRemoveMenu(Frame& f) { return yes(RemoveMenu(handleArg<HMENU>(f, 1), uintArg(f, 2), uintArg(f, 3))); }
// A zero handle answers .F. at once, without asking Windows.
Value fnIsMenu(Frame& f) { return yes(f.arg(1).asHandle() && IsMenu(handleArg<HMENU>(f, 1))); }

Value fnGetMeaItem(Frame& f) {
    const MEASUREITEMSTRUCT* m = structArg<MEASUREITEMSTRUCT>(f, 1);
    return m ? Value::integer(m->itemID) : Value();
}
Value fnGetDrawItem(Frame& f) {
    const DRAWITEMSTRUCT* d = structArg<DRAWITEMSTRUCT>(f, 1);
    return d ? Value::integer(d->itemID) : Value();
}
// Answers the handle of the menu that holds the entry, which Windows passes in hwndItem for menus.
Value fnGetDrawMenu(Frame& f) {
    const DRAWITEMSTRUCT* d = structArg<DRAWITEMSTRUCT>(f, 1);
    return d ? handleValue(d->hwndItem) : Value();
}

}  // namespace

// A number is a resource id and keeps only its low 16 bits, so 65537 would load menu 1. Anything
// else is looked up by name, a value that is not a string as an empty name.
HMENU loadMenu(HINSTANCE module, const Value& name) {
    if (name.isNumber()) return LoadMenuW(module, MAKEINTRESOURCEW(static_cast<WORD>(name.asInt64())));
    std::wstring text = wideFromAnsi(name.isString() ? name.str() : std::string());
    return LoadMenuW(module, text.c_str());
}

void registerMenuFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CREATEMENU", fnCreateMenu},       {"CREATEPOPUPMENU", fnCreatePopupMenu}, {"TRACKPOPUP", fnTrackPopup},
        {"ENABLEMENUITEM", fnEnableMenuItem}, {"CHECKMENUITEM", fnCheckMenuItem},   {"GETMITEMCOUNT", fnGetMItemCount},
        {"GETMITEMID", fnGetMItemId},       {"GETSYSTEMMENU", fnGetSystemMenu},     {"DESTROYMENU", fnDestroyMenu},
        {"GETSUBMENU", fnGetSubMenu},       {"GETMENUSTRING", fnGetMenuString},     {"GETMENUSTATE", fnGetMenuState},
        {"DRAWMENUBAR", fnDrawMenuBar},     {"HILITEMENUITEM", fnHiliteMenuItem},   {"LOADMENU", fnLoadMenu},
        {"APPENDMENU", fnAppendMenu},       {"SETMENU", fnSetMenu},                 {"MODIFYMENU", fnModifyMenu},
        {"INSERTMENU", fnInsertMenu},       {"REMOVEMENU", fnRemoveMenu},           {"ISMENU", fnIsMenu},
        {"GETMEAITEM", fnGetMeaItem},       {"GETDRAWITEM", fnGetDrawItem},         {"GETDRAWMENU", fnGetDrawMenu},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win

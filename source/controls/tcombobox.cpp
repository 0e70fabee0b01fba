// TComboBox: a Windows "COMBOBOX" over aItems, bound to a variable holding the chosen text or
// position (nAt). Typed characters search the items; the drop-down style with an edit part
// edits through a TGet attached to the combo's own edit window.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "runtime/lib/codepage.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/winmsg.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/listitems.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tcomboboxdata.h"
#include "source/core/corestate.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/controls/tcombobox.h"
#include "source/base/classmake.h"
#include "source/controls/tget.h"

namespace win {

namespace {
namespace tcombobox_local {

using namespace listitems;

// Keeps four things in step: the bound variable, the aItems array, the native list and the
// position nAt, which counts from 1 while Windows counts from 0. New and ReDefine share setCommon,
// which stores the data and may prepare a TGet for the edit part; once a window exists,
// attachEditPart joins or drops that TGet and Default fills the list. Choices by the user come in
// through Change, typed keys through KeyChar, and LostFocus writes the final choice back. Whether
// the variable gets a position or a text depends on whether it holds a number at that moment.
constexpr int64_t kEditPartId = 1001;   // the id of a combo box's own edit window

rt::ArrayData* items(const Value& s) { return itemsOf(s, ComboBoxData::aItems).arr(); }
int64_t count(const Value& s) { return static_cast<int64_t>(items(s)->size()); }
HWND hwnd(const Value& s) { return windowOf(s); }
Value value(const Value& s) { return evalIfBlock(s, ControlData::bSetGet); }
bool numeric(const Value& s) { return value(s).deref().isNumber(); }
Value editPart(const Value& s) { return getData(s, ComboBoxData::oGet); }
bool hasEditPart(const Value& s) { return editPart(s).isObject(); }
int64_t at(const Value& s) { return getData(s, ComboBoxData::nAt).asInt64(); }

// Positions outside 1 to count give an empty text, so callers may pass 0 for no choice.
std::string itemAt(const Value& s, int64_t n) {
    return n >= 1 && n <= count(s) ? itemText(items(s)->items[static_cast<size_t>(n - 1)]) : std::string();
}

// Writes the variable only; nAt and the window stay as they are.
void put(const Value& s, const Value& v) { evalIfBlock(s, ControlData::bSetGet, {v}); }

// The edit part shows a text (through its get object, so its picture applies).
void showInEditPart(const Value& s, const std::string& t) {
    // The edit part has no window until attachEditPart has run, and until then there is nothing to
    // show.
    Value g = editPart(s);
    if (!g.isObject() || !windowOf(g)) return;
    SetWindowTextW(windowOf(g), wideFromAnsi(t).c_str());
}

// Select(n): nAt and the native choice; positions beyond the items choose nothing.
void choose(const Value& s, int64_t n) {
    // A position out of range leaves the earlier choice standing.
    if (n < 1 || n > count(s)) return;
    setData(s, ComboBoxData::nAt, num(n));
    // CB_SETCURSEL sends no selection notification, so Change does not run and the variable is not
    // written. Callers that need either must do it themselves.
    SendMessageW(hwnd(s), CB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
}

bool checkArgs(const Frame& f, std::initializer_list<int> blocks, std::initializer_list<int> arrays) {
    for (int i : blocks)
        if (!rt::lib::optBlock(f, i)) return false;
    for (int i : arrays)
        if (!f.arg(i).isNil() && !f.arg(i).isArray()) return false;
    return true;
}

// Filled by position in mNew and mReDefine, so a field added or moved here must be added or moved
// in both lists. The two methods take their parameters in different orders: ReDefine has bValid
// before bChange and therefore passes argument 7 before argument 6.
struct Common {
    Value setGet, items, helpId, change, valid, text, pane, msg, update, when, drawItem, style, picture, editChange, bitmaps;
};

void setCommon(const Value& s, const Common& c) {
    // Without a block the stand-by block answers nil and remembers nothing; the choice is then
    // kept only in nAt and the window.
    setData(s, ControlData::bSetGet, c.setGet.isBlock() ? c.setGet : rt::nativeBlock([](Frame&) { return Value(); }));
    setData(s, ComboBoxData::aItems, c.items.isArray() ? c.items : Value::array());
    setData(s, WindowData::nHelpId, c.helpId);
    setData(s, ControlData::bChange, c.change);
    setData(s, WindowData::bValid, c.valid);
    setData(s, WindowData::nClrText, num(c.text.isNumber() ? c.text.asInt64() : GetSysColor(COLOR_WINDOWTEXT)));
    // The given background counts only when a text colour is given as well; otherwise the system
    // window colour is used.
    setData(s, WindowData::nClrPane, num(!c.text.isNumber() || !c.pane.isNumber() ? GetSysColor(COLOR_WINDOW) : c.pane.asInt64()));
    setData(s, WindowData::cMsg, c.msg);
    setData(s, ControlData::lUpdate, flag(c.update.asLogical()));
    setData(s, WindowData::bWhen, c.when);
    setData(s, ComboBoxData::bDrawItem, c.drawItem);
    setData(s, ComboBoxData::cSearchKey, Value::string(""));
    setData(s, ComboBoxData::cError, Value::string(""));
    int64_t style = c.style.isNumber() ? c.style.asInt64() : CBS_DROPDOWNLIST;
    // CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3, so every style but the plain drop-down gets bit
    // 1, and the default 3 stays 3.
    if (style != CBS_DROPDOWN) style |= 1;
    if (c.bitmaps.isArray() && c.bitmaps.arr()->size() > 0) {
        // Pictures need owner drawing. CBS_HASSTRINGS makes the window keep the texts too, which
        // CB_FINDSTRING relies on.
        style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        setItemPictures<ComboBoxData>(s, c.bitmaps, Value(), false, CB_SETITEMHEIGHT);
    }
    setData(s, WindowData::nStyle, num(style | WS_TABSTOP | 4096 | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL));
    // The requested style is read again, because the variable now carries added bits.
    style = c.style.isNumber() ? c.style.asInt64() : CBS_DROPDOWNLIST;
    // The edit part: a TGet over the same variable, attached when the combo's window shows an
    // edit window of its own (attachEditPart).
    setData(s, ComboBoxData::oGet, Value());
    // This tests a bit, not the whole style: both 2 and 3 pass, so the default list style also
    // gets a TGet here, which attachEditPart drops when the window has no edit field. Style 1
    // stops here without one.
    if (!(style & CBS_DROPDOWN)) return;
    Value g = tget::bare();
    // The slots count from 0, so args[n] is parameter n + 1 of the TGet's ReDefine. Slots left out
    // stay nil.
    std::vector<Value> args(24);
    args[0] = num(kEditPartId);
    // Taken from the object rather than from c, so the stand-by block is used when none was given.
    args[1] = getData(s, ControlData::bSetGet);
    args[3] = c.helpId;
    args[4] = c.picture;
    args[6] = getData(s, WindowData::nClrText);
    args[7] = getData(s, WindowData::nClrPane);
    args[10] = c.msg;
    args[13] = c.editChange;
    sel::Redefine(g, args);
    setData(s, ComboBoxData::oGet, g);
}

// The combo's own edit window becomes its edit part; without one there is no edit part.
void attachEditPart(const Value& s) {
    Value g = editPart(s);
    // A second call does nothing once the edit part has its window.
    if (!g.isObject() || windowOf(g)) return;
    if (!GetDlgItem(hwnd(s), static_cast<int>(kEditPartId))) {
        // From here on hasEditPart is false, and KeyChar, VarGet and the others work on the list
        // alone.
        setData(s, ComboBoxData::oGet, Value());
        return;
    }
    // Owner and font are set before Initiate, which is given the combo's own handle because the
    // edit window is a child of the combo, not of the dialog.
    setData(g, WindowData::oWnd, s);
    setData(g, WindowData::oFont, getData(s, WindowData::oFont));
    sel::Initiate(g, {getData(s, WindowData::hWnd)});
}

// New(nRow, nCol, bSetGet, aItems, nWidth, nHeight, oWnd, nHelpId, bChange, bValid, nClrText,
// nClrBack, lPixel, oFont, cMsg, lUpdate, bWhen, lDesign, aBitmaps, bDrawItem, nStyle, cPict,
// bEditChange)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !rt::lib::optNumber(f, 2) || !checkArgs(f, {3, 9, 10, 17, 20, 23}, {4, 19}) ||
        !rt::lib::optNumber(f, 21) || !rt::lib::optString(f, 22) || (!f.arg(7).isNil() && !f.arg(7).isObject()))
        return argumentError(f);
    Value parent = f.arg(7).isObject() ? f.arg(7) : defaultWindow();
    setData(s, WindowData::oWnd, parent);
    setCommon(s, {f.arg(3), f.arg(4), f.arg(8), f.arg(9), f.arg(10), f.arg(11), f.arg(12), f.arg(15), f.arg(16), f.arg(17),
                  f.arg(20), f.arg(21), f.arg(22), f.arg(23), f.arg(19)});
    bool design = f.arg(18).asLogical();
    setData(s, ControlData::lDrag, flag(design));
    if (design) setData(s, WindowData::nStyle, num(getData(s, WindowData::nStyle).asInt64() | WS_CLIPSIBLINGS));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Without lPixel, row and column are cells of 14 by 8 pixels. Row 2, column 5 with the default
    // size gives top 28, left 40, bottom 28 + 60 - 1 = 87 and right 40 + 40 - 1 = 79.
    if (!f.arg(13).asLogical()) top *= 14, left *= 8;
    setRectData(s, top, left, top + rt::lib::intOr(f, 6, 60) - 1, left + rt::lib::intOr(f, 5, 40) - 1);
    setData(s, WindowData::nId, sel::GetNewId(s));
    createOrDefer(s, parent);
    // The font comes before attachEditPart, which hands the combo's font on to the edit part.
    listitems::takeFont(s, f.arg(14), parent);
    // With no window yet, both steps are left out here; mInitiate performs the same pair in the
    // same order.
    if (hwnd(s)) {
        attachEditPart(s);
        sel::Default(s);
    }
    return s;
}

// ReDefine(nId, bSetGet, aItems, oWnd, nHelpId, bValid, bChange, nClrText, nClrBack, cMsg,
// lUpdate, bWhen, aBitmaps, bDrawItem, nStyle, cPict, bEditChange)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !checkArgs(f, {2, 6, 7, 12, 14, 17}, {3, 13}) || !rt::lib::optNumber(f, 15) ||
        !rt::lib::optString(f, 16) || (!f.arg(4).isNil() && !f.arg(4).isObject()))
        return argumentError(f);
    setCommon(s, {f.arg(2), f.arg(3), f.arg(5), f.arg(7), f.arg(6), f.arg(8), f.arg(9), f.arg(10), f.arg(11), f.arg(12),
                  f.arg(14), f.arg(15), f.arg(16), f.arg(17), f.arg(13)});
    // Only the id and the owner go up; everything else is already stored by setCommon.
    Value args[] = {f.arg(1), f.arg(4)};
    return sel::Redefine.sendSuper(s, f.methodClass, args);
}

Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // The base method comes first, since the steps below need the window.
    Value r = sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    if (!hwnd(s)) return r;
    attachEditPart(s);
    sel::Default(s);
    return r;
}

// COMBOBOX is a class of Windows itself and needs no registration.
Value mRegister(Frame&) { return flag(true); }

Value mCreate(Frame& f) { return createAs(f, "COMBOBOX"); }

// Default(): the items into the window and the value's item chosen (nil: the first item).
Value mDefault(Frame& f) {
    const Value& s = f.self();
    if (!hwnd(s)) return Value();
    Value v = value(s);
    if (v.isNil()) {
        // A nil variable takes the first item's text, or an empty text when there are no items.
        v = count(s) > 0 ? Value::string(itemAt(s, 1)) : Value::string("");
        put(s, v);
    }
    // Emptying the window first lets Refresh call this method repeatedly without doubling the
    // items.
    SendMessageW(hwnd(s), CB_RESETCONTENT, 0, 0);
    addAll(hwnd(s), CB_ADDSTRING, items(s));
    fitItemHeight(hwnd(s), CB_SETITEMHEIGHT, getData(s, ComboBoxData::nBmpHeight).asInt64(), true);
    int64_t n = v.isNumber() ? v.asInt64() : findItem(items(s), itemText(v));
    // nAt is at least 1 here, even for a text that is not among the items. With items A, B and C,
    // the value "B" gives 2 and "X" gives 1; Set then chooses B, or shows X in the edit part.
    setData(s, ComboBoxData::nAt, num(std::max<int64_t>(n, 1)));
    return sel::Set(s, {v});
}

// Set(uValue): a number chooses that position (0 as 1), a text the item equal to it; else the
// value becomes the text and shows in the edit part.
Value mSet(Frame& f) {
    const Value& s = f.self();
    Value v = f.arg(1);
    if (v.isNumber()) {
        int64_t n = v.asInt64() == 0 ? 1 : v.asInt64();
        // A number beyond the items is ignored without an error.
        if (n >= 1 && n <= count(s)) choose(s, n);
        return Value();
    }
    int64_t n = findItem(items(s), itemText(v));
    if (n > 0) {
        // A match moves nAt and the native choice; only a text not found among the items is
        // written to the variable, further down.
        choose(s, n);
        showInEditPart(s, itemAt(s, n));
        return Value();
    }
    put(s, Value::string(itemText(v)));
    showInEditPart(s, itemText(v));
    return Value();
}

Value mSelect(Frame& f) {
    choose(f.self(), f.arg(1).asInt64());
    return Value();
}

// Change(): the new choice into the variable; bChange with (combo, previous text).
Value mChange(Frame& f) {
    const Value& s = f.self();
    // Read before nAt changes. With no position yet, the variable's own text serves as the
    // previous one.
    std::string previous = at(s) > 0 ? itemAt(s, at(s)) : itemText(value(s));
    LRESULT sel = SendMessageW(hwnd(s), CB_GETCURSEL, 0, 0);
    // CB_ERR becomes 0, the position for no choice.
    int64_t n = sel == CB_ERR ? 0 : static_cast<int64_t>(sel) + 1;
    Value v = value(s);
    bool empty = v.isNil() || (v.isNumber() && v.asDouble() == 0) ||
                 (v.isString() && v.str().find_first_not_of(' ') == std::string::npos);
    // The same position normally means nothing to do, but a blank variable still has to be filled.
    // After Default with the value "" nAt is 1; if the user then picks item 1, the position is
    // equal, yet the item is stored and bChange runs.
    if (n == at(s) && !empty) return Value();
    setData(s, ComboBoxData::nAt, num(n));
    if (n >= 1 && n <= count(s)) {
        // A numeric variable keeps receiving positions, any other the item's text.
        put(s, numeric(s) ? num(n) : Value::string(itemAt(s, n)));
        showInEditPart(s, itemAt(s, n));
    }
    return evalIfBlock(s, ControlData::bChange, {s, Value::string(previous)});
}

// VarGet(): the chosen item's text, else the edit part's text.
Value mVarGet(Frame& f) {
    const Value& s = f.self();
    LRESULT sel = SendMessageW(hwnd(s), CB_GETCURSEL, 0, 0);
    if (sel != CB_ERR) {
        // Reading also brings nAt into line with the window, which mLostFocus depends on. Without
        // a native choice nAt keeps its old position.
        setData(s, ComboBoxData::nAt, num(sel + 1));
        return Value::string(itemAt(s, sel + 1));
    }
    return Value::string(hasEditPart(s) ? windowText(windowOf(editPart(s))) : std::string());
}

Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    Value r = sel::LostFocus.sendSuper(s, f.methodClass, allArgs(f));
    // VarGet must run before nAt is read below, because it updates nAt from the window. Swapping
    // the two could store an outdated position in a numeric variable.
    Value chosen = sel::VarGet(s);
    put(s, numeric(s) ? getData(s, ComboBoxData::nAt) : chosen);
    return r;
}

Value mGotFocus(Frame& f) {
    // Each visit to the control starts a new search text.
    setData(f.self(), ComboBoxData::cSearchKey, Value::string(""));
    return sel::GotFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mReset(Frame& f) {
    const Value& s = f.self();
    // The variable keeps its type: a number becomes 0, anything else an empty text.
    put(s, numeric(s) ? num(0) : Value::string(""));
    items(s)->items.clear();
    SendMessageW(hwnd(s), CB_RESETCONTENT, 0, 0);
    setData(s, ComboBoxData::nAt, num(0));
    // Window and nAt both stand at no choice now, but Change treats the value as blank and goes
    // on, so bChange still runs.
    return sel::Change(s);
}

Value mSetItems(Frame& f) {
    const Value& s = f.self();
    // Checked before Reset, so a wrong argument leaves the present items untouched.
    if (!f.arg(1).isArray()) return argumentError(f);
    sel::Reset(s);
    items(s)->items = f.arg(1).arr()->items;
    addAll(hwnd(s), CB_ADDSTRING, items(s));
    return sel::Change(s);
}

void insertAt(const Value& s, int64_t n, const std::string& t) {
    auto& v = items(s)->items;
    // The position must lie in 1 to count + 1, which the callers make sure of; anything else would
    // put the iterator outside the array.
    v.insert(v.begin() + (n - 1), Value::string(t));
    // CB_INSERTSTRING places the text exactly where told, even in a sorted combo, so the window
    // follows the array's order.
    SendMessageW(hwnd(s), CB_INSERTSTRING, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(wideFromAnsi(t).c_str()));
}

// Add(cText, n = 0): appended when n is 0, else inserted at n.
Value mAdd(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(2).isNumber() ? f.arg(2).asInt64() : 0;
    // Any position outside the items means append: with 3 items, both 0 and 9 give 4.
    if (n < 1 || n > count(s)) n = count(s) + 1;
    insertAt(s, n, itemText(f.arg(1)));
    return Value();
}

Value mInsert(Frame& f) {
    const Value& s = f.self();
    // Here the position is clamped instead: with 3 items, 0 gives 1 and 9 gives 4. With no
    // position the text goes to the front.
    int64_t n = std::clamp<int64_t>(f.arg(2).isNumber() ? f.arg(2).asInt64() : 1, 1, count(s) + 1);
    insertAt(s, n, itemText(f.arg(1)));
    return Value();
}

Value removeAt(const Value& s, int64_t n) {
    if (n < 1 || n > count(s)) return Value();
    // The array and the window lose the same position, counted from 0 in both.
    items(s)->items.erase(items(s)->items.begin() + (n - 1));
    SendMessageW(hwnd(s), CB_DELETESTRING, static_cast<WPARAM>(n - 1), 0);
    return Value();
}

Value mModify(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(2).asInt64();
    if (n < 1 || n > count(s)) return Value();
    // Windows has no message to change an item's text, so the item is removed and inserted again
    // at the same place.
    removeAt(s, n);
    insertAt(s, n, itemText(f.arg(1)));
    // Deleting the chosen item clears the native choice. removeAt leaves nAt alone, so it still
    // tells whether this item was the chosen one.
    if (at(s) == n) choose(s, n);
    return Value();
}

Value mDel(Frame& f) { return removeAt(f.self(), f.arg(1).asInt64()); }

// FindString(cText, nStart = 0): the 1-based position of the item starting with the text.
Value mFindString(Frame& f) {
    // Windows starts after the index it is given and wraps round at the end. The default 0 becomes
    // -1, which searches from the first item; nStart 2 becomes index 1, so the third item is tried
    // first.
    LRESULT i = SendMessageW(hwnd(f.self()), CB_FINDSTRING, static_cast<WPARAM>(rt::lib::intOr(f, 2, 0) - 1),
                             reinterpret_cast<LPARAM>(wideFromAnsi(rt::lib::textOr(f, 1)).c_str()));
    return num(i == CB_ERR ? 0 : i + 1);
}

// The same frame is passed on, so a start position as second argument works here too.
Value mFind(Frame& f) { return flag(mFindString(f).asInt64() > 0); }

Value mOpen(Frame& f) { return num(SendMessageW(hwnd(f.self()), CB_SHOWDROPDOWN, TRUE, 0)); }
Value mClose(Frame& f) { return num(SendMessageW(hwnd(f.self()), CB_SHOWDROPDOWN, FALSE, 0)); }
Value mState(Frame& f) { return num(SendMessageW(hwnd(f.self()), CB_GETDROPPEDSTATE, 0, 0)); }
Value mIsOpen(Frame& f) { return flag(SendMessageW(hwnd(f.self()), CB_GETDROPPEDSTATE, 0, 0) != 0); }
Value mIsClosed(Frame& f) { return flag(SendMessageW(hwnd(f.self()), CB_GETDROPPEDSTATE, 0, 0) == 0); }
Value mCloseUp(Frame& f) { return evalIfBlock(f.self(), ComboBoxData::bCloseUp, {f.self()}); }
Value mGetMinVisible(Frame& f) { return num(SendMessageW(hwnd(f.self()), CB_GETMINVISIBLE, 0, 0)); }
Value mSetMinVisible(Frame& f) {
    return flag(SendMessageW(hwnd(f.self()), CB_SETMINVISIBLE, static_cast<WPARAM>(f.arg(1).asInt64()), 0) != 0);
}

// The search over the items: the item equal to the text (case-sensitive), else the first whose
// beginning, upper-cased, is the trimmed text.
int64_t search(const Value& s, const std::string& key) {
    bool caseSensitive = getData(s, ComboBoxData::lCaseSensitive).asLogical();
    // Trailing spaces are dropped for the comparison of beginnings: "NEW " finds "New York". A key
    // of spaces only becomes empty and finds nothing. The case-sensitive branch compares the whole
    // untrimmed key, so there "New" does not find "New York".
    std::string wanted = key.substr(0, key.find_last_not_of(' ') + 1);
    for (int64_t i = 1; i <= count(s); ++i) {
        std::string item = itemAt(s, i);
        if (caseSensitive ? item == key
                          : rt::codepage::ansiUpper(item.substr(0, wanted.size())) == rt::codepage::ansiUpper(wanted) &&
                                !wanted.empty())
            return i;
    }
    return 0;
}

// KeyChar(nKey, nFlags): typed characters search the items.
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    // With no items, keys are swallowed.
    if (count(s) == 0) return num(0);
    if (!getData(s, ComboBoxData::lIncSearch).asLogical()) return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    Value owner = getData(s, WindowData::oWnd);
    if (key == VK_RETURN) {
        if (owner.isObject()) sel::GoNextCtrl(owner, {getData(s, WindowData::hWnd)});
        return num(0);
    }
    std::string typed = getData(s, ComboBoxData::cSearchKey).str();
    // Without an edit part a space does not join the search text: it clears it and goes back to
    // the first item, and Change takes that into the variable.
    if (key == ' ' && !hasEditPart(s)) {
        setData(s, ComboBoxData::cSearchKey, Value::string(""));
        choose(s, 1);
        sel::Change(s);
        return num(0);
    }
    if (key == VK_BACK) {
        // Backspace shortens the search text and then searches again like any other character.
        if (!typed.empty()) typed.pop_back();
    } else if (key == VK_TAB && hasEditPart(s)) {
        if (owner.isObject()) (GetKeyState(VK_SHIFT) < 0 ? sel::GoPrevCtrl : sel::GoNextCtrl)(owner, {getData(s, WindowData::hWnd)});
        return num(0);
    } else if (key >= 32) {
        char c = key == 190 ? '.' : static_cast<char>(key);
        typed += getData(s, ComboBoxData::lCaseSensitive).asLogical() ? c : static_cast<char>(rt::codepage::ansiUpper(c));
    } else {
        // Other control characters are left to the base class and do not touch the search text.
        return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    }
    setData(s, ComboBoxData::cSearchKey, Value::string(typed));
    // The old position is kept before choose or Set can change it; the test for bChange needs it.
    int64_t before = at(s), found = search(s, typed);
    if (hasEditPart(s)) {
        sel::Set(s, {found > 0 ? (numeric(s) ? num(found) : Value::string(itemAt(s, found))) : Value::string(typed)});
        HWND edit = windowOf(editPart(s));
        // The field may now show the whole item found, so the caret goes behind the typed part.
        // After "NE" has found "New York" it stands after the second character.
        SendMessageW(edit, EM_SETSEL, typed.size(), typed.size());
    } else {
        // Without a match the list stays at its old position, or goes to the first item when there
        // was none.
        int64_t n = found > 0 ? found : std::max<int64_t>(before, 1);
        choose(s, n);
        put(s, numeric(s) ? num(n) : Value::string(itemAt(s, n)));
    }
    // With an edit part each searched key counts as a change; without one only a move to another
    // item does. The block gets the current text here, while mChange passes the previous one.
    if (hasEditPart(s) || (found != before && found != 0)) evalIfBlock(s, ControlData::bChange, {s, sel::VarGet(s)});
    return num(0);
}

// KeyDown(nKey, nFlags): Escape closes an open list.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    // Escape is taken only while the list is open; with the list closed it goes on to the base
    // class.
    if (f.arg(1).asInt64() == VK_ESCAPE && SendMessageW(hwnd(s), CB_GETDROPPEDSTATE, 0, 0)) {
        SendMessageW(hwnd(s), CB_SHOWDROPDOWN, FALSE, 0);
        return num(1);
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

// lValid(): bValid with (edit part, combo).
Value mLValid(Frame& f) {
    const Value& s = f.self();
    // Without a block the control is valid. The edit part passed below is nil for a combo that has
    // none.
    if (!isBlockData(s, WindowData::bValid)) return flag(true);
    return flag(evalIfBlock(s, WindowData::bValid, {editPart(s), s}).asLogical());
}

// HandleEvent: characters as code page 1252 bytes, the close-up notification to bCloseUp.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    switch (f.arg(1).asInt64()) {
        case WM_CHAR: {
            int64_t ch = ansiKey(static_cast<int64_t>(f.arg(2).asHandle()));
            // A negative answer from ansiKey means there is no character to handle, and the
            // message ends here.
            return ch < 0 ? num(0) : sel::KeyChar(s, {num(ch), f.arg(3)});
        }
        default: break;
    }
    if (f.arg(1).asInt64() == kMsgCtlNotify8) return mCloseUp(f);   // the list closed
    return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
}

// SetBitmaps(aBitmaps): one picture per item; the pictures it replaces are deleted.
Value mSetBitmaps(Frame& f) {
    if (!f.arg(1).isArray()) return argumentError(f);
    return setItemPictures<ComboBoxData>(f.self(), f.arg(1), Value(), false, CB_SETITEMHEIGHT);
}

// DrawItem(nId, pDrawItem): the item's picture and text.
Value mDrawItem(Frame& f) { return drawItemPicture<ComboBoxData>(f.self(), f.arg(2)); }

// FillMeasure(pMeasure): items as high as their pictures.
Value mFillMeasure(Frame& f) { return measureItemPicture<ComboBoxData>(f.self(), f.arg(1)); }

Value mDestroy(Frame& f) {
    const Value& s = f.self();
    // The pictures go before the base method tears the object down, and the edit part is let go
    // with them.
    deletePictures(getData(s, ComboBoxData::aBitmaps));
    setData(s, ComboBoxData::oGet, Value());
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

Value mEnd(Frame& f) {
    ShowWindow(hwnd(f.self()), SW_HIDE);
    return sel::End.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mRefresh(Frame& f) { return sel::Default(f.self()); }

Value mCToChar(Frame& f) { return recordAs(f, "COMBOBOX"); }

// The height of the closed combo as the tip is placed by it: its font's text height + 8.
int closedHeight(HWND combo) {
    gdi::WindowContext dc(combo);
    // Declared after the context, so it is destroyed first, while the context still exists.
    gdi::Selection font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // A text height of 16 gives 24.
    return tm.tmHeight + 8;
}

// ShowToolTip(): the tip of the window base, held below the closed combo rather than by the
// mouse, so it never covers the field or the list's arrow.
Value mShowToolTip(Frame& f) {
    const Value& s = f.self();
    static const rt::Selector kShowToolTip("ShowToolTip");
    // The base method comes first, because the steps below only move the tip it has put up.
    Value answer = kShowToolTip.sendSuper(s, f.methodClass, allArgs(f));
    HWND combo = hwnd(s), tip = windowOf(coreState().toolTipHolder);
    if (!combo || !tip) return answer;
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = combo;
    ti.uId = 0;
    // The tip copies its text into this buffer, and TTM_SETTOOLINFOW sends the same text back, so
    // the buffer must outlive both messages.
    std::wstring text(1024, L'\0');
    ti.lpszText = text.data();
    if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) return answer;
    // Without TTF_SUBCLASS the tip no longer follows the mouse messages of the combo; tracking
    // with absolute coordinates puts it exactly where told.
    ti.uFlags = (ti.uFlags & ~static_cast<UINT>(TTF_SUBCLASS)) | TTF_TRACK | TTF_ABSOLUTE;
    SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti));
    RECT r{};
    GetWindowRect(combo, &r);
    // The position is set before activation, so the tip does not appear elsewhere first. A combo
    // at top 100 with a text height of 16 gets its tip at 124.
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(r.left, r.top + closedHeight(combo)));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    return answer;
}

}  // namespace tcombobox_local
}  // namespace

namespace listitems {

void comboEditPartLeft(const Value& combo, HWND next) {
    using namespace tcombobox_local;
    Value g = editPart(combo);
    if (!g.isObject() || !windowOf(g) || !hwnd(combo)) return;
    const std::string typed = windowText(windowOf(g));
    // Trailing spaces do not count, and a blank field looks for no item.
    const std::string wanted = typed.substr(0, typed.find_last_not_of(' ') + 1);
    const bool caseSensitive = getData(combo, ComboBoxData::lCaseSensitive).asLogical();
    int64_t found = 0;
    for (int64_t i = 1; i <= count(combo) && !found && !wanted.empty(); ++i) {
        const std::string head = itemAt(combo, i).substr(0, wanted.size());
        // Unlike search, this compares only the beginning in both modes, so a partly typed item is
        // found with case sensitivity as well.
        if (caseSensitive ? head == wanted : rt::codepage::ansiEqualNoCase(head, wanted)) found = i;
    }
    if (found > 0) {
        choose(combo, found);
        // CB_SETCURSEL replaces the text of the edit field with the item's, so the typed text has
        // to be written back after choose.
        SetWindowTextW(windowOf(g), wideFromAnsi(typed).c_str());   // the item chosen, the text kept
    }
    // A numeric variable gets the position, or 0 when nothing matched; any other gets the text as
    // typed. Typing "new" over an item "New York" chooses that item but stores "new".
    put(combo, numeric(combo) ? num(found) : Value::string(typed));
    // The combo never had the focus itself: its validation runs as its own leaving would.
    if (next && GetParent(next) == GetParent(hwnd(combo)) && isBlockData(combo, WindowData::bValid))
        PostMessageW(hwnd(combo), kMsgLostFocus, reinterpret_cast<WPARAM>(next), 0);
}

}  // namespace listitems

void registerTComboBox() {
    using namespace tcombobox_local;
    rt::ClassBuilder b("TComboBox", {"TControl"});
    b.dataList<ComboBoxData>();
    b.classData("aProperties", "Array", listProperties());
    // The sel:: calls above find methods by these names, so a derived class that replaces Default,
    // Set, Change or VarGet also changes what the other methods here do.
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Register", mRegister);
    b.method("Create", mCreate).method("Default", mDefault).method("Set", mSet).method("Select", mSelect);
    b.method("Change", mChange).method("VarGet", mVarGet).method("LostFocus", mLostFocus).method("GotFocus", mGotFocus);
    b.method("Reset", mReset).method("SetItems", mSetItems).method("Add", mAdd).method("Insert", mInsert);
    b.method("Modify", mModify).method("Del", mDel).method("FindString", mFindString).method("Find", mFind);
    b.method("Open", mOpen).method("Close", mClose).method("State", mState).method("IsOpen", mIsOpen);
    b.method("IsClosed", mIsClosed).method("CloseUp", mCloseUp).method("GetMinVisible", mGetMinVisible);
    b.method("SetMinVisible", mSetMinVisible).method("KeyChar", mKeyChar).method("KeyDown", mKeyDown);
    b.method("lValid", mLValid).method("HandleEvent", mHandleEvent).method("Destroy", mDestroy).method("End", mEnd);
    b.method("Refresh", mRefresh).method("cToChar", mCToChar).method("ShowToolTip", mShowToolTip);
    b.method("SetBitmaps", mSetBitmaps).method("DrawItem", mDrawItem).method("FillMeasure", mFillMeasure);
    b.build();
}

rt::Value tcombobox::make(NewArgs newArgs) { return newObjectOf("TComboBox", newArgs); }
rt::Value tcombobox::bare() { return bareObject("TComboBox"); }

}  // namespace win

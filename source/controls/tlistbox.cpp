// TListBox: a Windows "LISTBOX" showing aItems, bound to a variable that holds the chosen text
// or, when it holds a number, the chosen item's position.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "runtime/lib/codepage.h"
#include "runtime/runtime.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/listitems.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tlistboxdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tlistbox_local {

using namespace listitems;

// Shows an array of items in a native list box and carries the choice to a bound variable.
// Positions count from 1 in the class and from 0 in window messages. New or Initiate sends
// Default, which fills the window from aItems and picks the item matching the variable; insertAt,
// removeAt and swap later change array and window together. The choice returns to the variable
// through store, called by Change and LostFocus. Selecting by message does not notify the parent,
// so methods that must report a choice send Change themselves.
rt::ArrayData* items(const Value& s) { return itemsOf(s, ListBoxData::aItems).arr(); }
int64_t count(const Value& s) { return static_cast<int64_t>(items(s)->size()); }
HWND hwnd(const Value& s) { return windowOf(s); }
// Called without an argument, the block reads the bound variable; store and Reset call it with one
// to write.
Value value(const Value& s) { return evalIfBlock(s, ControlData::bSetGet); }
// The type comes from what the variable holds now, so a variable holding a number goes on
// receiving positions and any other receives texts.
bool numeric(const Value& s) { return value(s).deref().isNumber(); }
// The styles are read from the window rather than from nStyle, which ReDefine does not set.
// Without a window the call gives 0 and the answer is false.
bool multiple(const Value& s) { return (GetWindowLongPtrW(hwnd(s), GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// The chosen item's 1-based position (0 when none).
int64_t current(const Value& s) {
    // Several items can be marked in a multiple-selection list, so the item with the caret counts
    // as current there, marked or not. Native index 2 becomes position 3, and LB_ERR becomes 0.
    LRESULT i = multiple(s) ? SendMessageW(hwnd(s), LB_GETCARETINDEX, 0, 0) : SendMessageW(hwnd(s), LB_GETCURSEL, 0, 0);
    return i == LB_ERR ? 0 : static_cast<int64_t>(i) + 1;
}

// A position outside 1..count gives an empty text, so callers may pass on the 0 that current()
// answers when nothing is chosen.
std::string itemAt(const Value& s, int64_t n) {
    return n >= 1 && n <= count(s) ? itemText(items(s)->items[static_cast<size_t>(n - 1)]) : std::string();
}

// n must be at least 1: in a multiple-selection list 0 would turn into -1, which LB_SETSEL applies
// to every item. There the new mark joins those already set, and the caret is moved too because
// current() reads it. A single-selection list just moves its choice.
void selectNative(const Value& s, int64_t n) {
    if (multiple(s)) {
        SendMessageW(hwnd(s), LB_SETSEL, TRUE, static_cast<LPARAM>(n - 1));
        SendMessageW(hwnd(s), LB_SETCARETINDEX, static_cast<WPARAM>(n - 1), 0);
    } else {
        SendMessageW(hwnd(s), LB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
    }
}

// The variable takes the chosen position or text.
void store(const Value& s) {
    // If the third item is "Red" and chosen, a numeric variable gets 3 and any other gets "Red".
    // With no choice n is 0, which stores 0 or an empty text.
    int64_t n = current(s);
    if (numeric(s)) evalIfBlock(s, ControlData::bSetGet, {num(n)});
    else evalIfBlock(s, ControlData::bSetGet, {Value::string(itemAt(s, n))});
}

// Emptying the window first keeps a second call from doubling the rows. The selection goes with
// the old rows, so callers select an item again afterwards.
void fill(const Value& s) {
    SendMessageW(hwnd(s), LB_RESETCONTENT, 0, 0);
    // Reserves memory ahead at 16 bytes an item, so 100 items ask for 1600 bytes. It is only an
    // estimate that saves reallocations; longer texts still fit.
    SendMessageW(hwnd(s), LB_INITSTORAGE, static_cast<WPARAM>(count(s)), static_cast<LPARAM>(count(s) * 16));
    addAll(hwnd(s), LB_ADDSTRING, items(s));
}

// Takes argument positions counted from 1. An array argument may also be nil. New and ReDefine
// call this before storing anything, so a wrong argument leaves the object as it was.
bool checkArgs(const Frame& f, std::initializer_list<int> blocks, std::initializer_list<int> arrays) {
    for (int i : blocks)
        if (!rt::lib::optBlock(f, i)) return false;
    for (int i : arrays)
        if (!f.arg(i).isNil() && !f.arg(i).isArray()) return false;
    return true;
}

// The pane colour counts only together with a text colour: with a pane given but no text colour,
// both fall back to the system's window colours.
void setColours(const Value& s, const Value& text, const Value& pane) {
    setData(s, WindowData::nClrText, num(text.isNumber() ? text.asInt64() : GetSysColor(COLOR_WINDOWTEXT)));
    setData(s, WindowData::nClrPane, num(!text.isNumber() || !pane.isNumber() ? GetSysColor(COLOR_WINDOW) : pane.asInt64()));
}

// An empty array counts as no pictures, so the list stays a plain text one.
bool hasPictures(const Value& given) { return given.isArray() && given.arr()->size() > 0; }

// Anything but an array is replaced by an empty one, because the other methods work directly on
// the array's elements.
void keepItems(const Value& s, const Value& given) {
    setData(s, ListBoxData::aItems, given.isArray() ? given : Value::array());
}

// New(nRow, nCol, bSetGet, aItems, nWidth, nHeight, bChange, oWnd, bValid, nClrFore, nClrBack,
// lPixel, lDesign, bLDblClick, oFont, cMsg, lUpdate, bWhen, aBitmaps, bDrawItem, lMulti, lSort)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !rt::lib::optNumber(f, 2) || !checkArgs(f, {3, 7, 9, 14, 18, 20}, {4, 19}) ||
        (!f.arg(8).isNil() && !f.arg(8).isObject()))
        return argumentError(f);
    Value parent = f.arg(8).isObject() ? f.arg(8) : defaultWindow();
    setData(s, WindowData::oWnd, parent);
    setData(s, ControlData::bSetGet, f.arg(3));
    keepItems(s, f.arg(4));
    setData(s, ControlData::bChange, f.arg(7));
    setData(s, WindowData::bValid, f.arg(9));
    setColours(s, f.arg(10), f.arg(11));
    setData(s, WindowData::bLDblClick, f.arg(14));
    setData(s, WindowData::cMsg, f.arg(16));
    setData(s, ControlData::lUpdate, flag(f.arg(17).asLogical()));
    setData(s, WindowData::bWhen, f.arg(18));
    setData(s, ListBoxData::bDrawItem, f.arg(20));
    bool design = f.arg(13).asLogical();
    setData(s, ControlData::lDrag, flag(design));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Without lPixel the position is in text units, while width and height are pixels in either
    // case. Row 2, column 5, width 80 and height 50 give top 28, left 40, bottom 77 and right 119.
    if (!f.arg(12).asLogical()) top *= 14, left *= 8;
    setRectData(s, top, left, top + rt::lib::intOr(f, 6, 40) - 1, left + rt::lib::intOr(f, 5, 40) - 1);
    // LBS_NOTIFY makes the list box tell its parent about selection changes and double clicks.
    int64_t style = LBS_NOTIFY | WS_TABSTOP | LBS_USETABSTOPS | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL;
    if (design) style |= WS_CLIPSIBLINGS;
    if (f.arg(21).asLogical()) style |= LBS_MULTIPLESEL;
    if (f.arg(22).asLogical()) style |= LBS_SORT;
    if (hasPictures(f.arg(19))) {
        // Owner drawing leaves the painting to DrawItem. LBS_HASSTRINGS still keeps the texts in
        // the control, which the string messages in fill and insertAt rely on.
        style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
        setItemPictures<ListBoxData>(s, f.arg(19), Value(), true, LB_SETITEMHEIGHT);
    }
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    createOrDefer(s, parent);
    listitems::takeFont(s, f.arg(15), parent);
    // If createOrDefer has made no window yet, filling waits for Initiate, which sends Default.
    if (hwnd(s)) {
        sel::Default(s);
    }
    return s;
}

// ReDefine(nId, bSetGet, aItems, bChange, oWnd, nHelpId, aBitmaps, bValid, cFileSpec, nClrFore,
// nClrBack, bLDblClick, cMsg, lUpdate, bWhen, bDrawItem)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !checkArgs(f, {2, 4, 8, 12, 15, 16}, {3, 7}) || !rt::lib::optString(f, 9) ||
        (!f.arg(5).isNil() && !f.arg(5).isObject()))
        return argumentError(f);
    setData(s, ControlData::bSetGet, f.arg(2));
    keepItems(s, f.arg(3));
    setData(s, ControlData::bChange, f.arg(4));
    setData(s, WindowData::nHelpId, f.arg(6));
    setData(s, WindowData::bValid, f.arg(8));
    setData(s, ListBoxData::cFileSpec, f.arg(9));
    setColours(s, f.arg(10), f.arg(11));
    setData(s, WindowData::bLDblClick, f.arg(12));
    setData(s, WindowData::cMsg, f.arg(13));
    setData(s, ControlData::lUpdate, flag(f.arg(14).asLogical()));
    setData(s, WindowData::bWhen, f.arg(15));
    setData(s, ListBoxData::bDrawItem, f.arg(16));
    if (hasPictures(f.arg(7))) setItemPictures<ListBoxData>(s, f.arg(7), Value(), true, LB_SETITEMHEIGHT);
    // The owner is passed up with the id instead of being stored here.
    Value args[] = {f.arg(1), f.arg(5)};
    return sel::Redefine.sendSuper(s, f.methodClass, args);
}

// The inherited Initiate comes first because Default can do nothing without the window.
Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    if (hwnd(f.self())) sel::Default(f.self());
    return r;
}

// Windows registers the LISTBOX class itself, so there is nothing to do but report success.
Value mRegister(Frame&) { return flag(true); }

Value mCreate(Frame& f) { return createAs(f, "LISTBOX"); }

// Names of the files matching a mask, lower-cased.
std::vector<std::string> matchingFiles(const std::string& mask) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd{};
    HANDLE h = FindFirstFileW(wideFromAnsi(mask).c_str(), &fd);
    // With no match there is no search handle to close, and the empty list is returned at once.
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // Subdirectories that fit the mask are left out. cFileName is the bare name, without the
        // folder given in the mask.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            std::string n = ansiFromWide(fd.cFileName);
            // The cast to unsigned char is needed because tolower is undefined for the negative
            // values that characters above 127 have in a signed char.
            for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            names.push_back(n);
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

// Compares the texts by bytes, so capitals precede small letters and "Zebra" comes before "apple".
// Items with equal texts keep their order.
void sortItems(const Value& s) {
    std::stable_sort(items(s)->items.begin(), items(s)->items.end(),
                     [](const Value& a, const Value& b) { return itemText(a) < itemText(b); });
}

// Default(): the items into the window, the value's item chosen.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    if (!hwnd(s)) return Value();
    if (GetWindowLongPtrW(hwnd(s), GWL_STYLE) & LBS_SORT) sortItems(s);
    Value mask = getData(s, ListBoxData::cFileSpec);
    if (mask.isString() && !mask.str().empty()) {
        // The names join the items aItems already holds; the sort that follows then orders given
        // items and file names as one list.
        for (const std::string& n : matchingFiles(mask.str())) items(s)->items.push_back(Value::string(n));
        sortItems(s);
    }
    fill(s);
    fitItemHeight(hwnd(s), LB_SETITEMHEIGHT, getData(s, ListBoxData::nBmpHeight).asInt64(), false);
    Value v = value(s);
    // A number is taken as a position and anything else is looked up as text. A value that fits no
    // item falls back to the first: with 3 items, 7 becomes 1. The variable itself is not written
    // here.
    int64_t n = v.isNumber() ? v.asInt64() : findItem(items(s), itemText(v));
    if (n < 1 || n > count(s)) n = 1;
    if (count(s) > 0) selectNative(s, n);
    return Value();
}

// Change(): the variable follows the choice; bChange runs with the list box.
Value mChange(Frame& f) {
    const Value& s = f.self();
    // Stored first, so that bChange already finds the new choice in the variable.
    store(s);
    return evalIfBlock(s, ControlData::bChange, {s});
}

// Select(n): item n chosen (or marked), then Change.
Value mSelect(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    // An n out of range is dropped without a Change. GoBottom on an empty list passes 0 and so
    // does nothing.
    if (n < 1 || n > count(s)) return Value();
    selectNative(s, n);
    return sel::Change(s);
}

// Set(cText): the item equal to the text chosen; its position, 0 when none.
Value mSet(Frame& f) {
    const Value& s = f.self();
    int64_t n = findItem(items(s), itemText(f.arg(1)));
    // Unlike Select, this sends no Change, so the variable keeps its value until a later Change or
    // LostFocus stores the choice.
    if (n > 0) selectNative(s, n);
    return num(n);
}

Value mGoTop(Frame& f) {
    Value args[] = {num(1)};
    return sel::Select(f.self(), args);
}

Value mGoBottom(Frame& f) {
    Value args[] = {num(count(f.self()))};
    return sel::Select(f.self(), args);
}

// Reset(): 0 or an empty text by the value's type; the list emptied.
Value mReset(Frame& f) {
    const Value& s = f.self();
    // The type is asked while the old value is still in place, so a numeric variable is given 0
    // and stays numeric.
    evalIfBlock(s, ControlData::bSetGet, {numeric(s) ? num(0) : Value::string("")});
    items(s)->items.clear();
    SendMessageW(hwnd(s), LB_RESETCONTENT, 0, 0);
    return Value();
}

// SetItems(aItems): new items; the first chosen; Change.
Value mSetItems(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(1).isArray()) return argumentError(f);
    // Reset writes 0 or an empty text to the variable before the new items arrive; the Change at
    // the end stores the new choice.
    sel::Reset(s);
    // Only the elements are copied; aItems remains the same array object.
    items(s)->items = f.arg(1).arr()->items;
    fill(s);
    if (count(s) > 0) selectNative(s, 1);
    return sel::Change(s);
}

// Anything but a number, nil included, gives the fallback.
int64_t positionOr(const Frame& f, int i, int64_t fallback) { return f.arg(i).isNumber() ? f.arg(i).asInt64() : fallback; }

// Here `at` counts from 0 and must lie in 0..count, where count appends. LB_INSERTSTRING puts the
// row exactly there even under LBS_SORT, so the text gets the same index in array and window.
void insertAt(const Value& s, int64_t at, const std::string& t) {
    auto& v = items(s)->items;
    v.insert(v.begin() + at, Value::string(t));
    SendMessageW(hwnd(s), LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(wideFromAnsi(t).c_str()));
}

// Add(cText, nAfter = count): after item nAfter; the new item chosen.
Value mAdd(Frame& f) {
    const Value& s = f.self();
    // 0 puts the item in front and too large a number appends: with 3 items, nAfter 9 becomes 3,
    // the text goes to index 3 and item 4 is selected.
    int64_t after = std::clamp<int64_t>(positionOr(f, 2, count(s)), 0, count(s));
    insertAt(s, after, itemText(f.arg(1)));
    selectNative(s, after + 1);
    return Value();
}

// Insert(cText, nAt = current)
Value mInsert(Frame& f) {
    const Value& s = f.self();
    // With nothing chosen the default is 1. The range reaches one past the end, so with 3 items an
    // nAt of 4 or more appends, while nAt 1 becomes index 0.
    int64_t at = std::clamp<int64_t>(positionOr(f, 2, std::max<int64_t>(current(s), 1)), 1, count(s) + 1);
    insertAt(s, at - 1, itemText(f.arg(1)));
    selectNative(s, at);
    return Value();
}

// Removes item `at` (1-based) from both lists; false when there is none.
bool removeAt(const Value& s, int64_t at) {
    // Tested before either list is touched, so Modify and Del can stop on false with nothing
    // changed.
    if (at < 1 || at > count(s)) return false;
    SendMessageW(hwnd(s), LB_DELETESTRING, static_cast<WPARAM>(at - 1), 0);
    items(s)->items.erase(items(s)->items.begin() + (at - 1));
    return true;
}

// Modify(cText, nAt = current)
Value mModify(Frame& f) {
    const Value& s = f.self();
    int64_t at = positionOr(f, 2, current(s));
    if (!removeAt(s, at)) return Value();
    // A list box has no message that changes a row's text, so the old row is removed and a new one
    // inserted in its place.
    insertAt(s, at - 1, itemText(f.arg(1)));
    selectNative(s, at);
    return Value();
}

// Del(nAt = current): the item at the same position (or the last) chosen after it.
Value mDel(Frame& f) {
    const Value& s = f.self();
    int64_t at = positionOr(f, 1, current(s));
    if (!removeAt(s, at)) return Value();
    // The following item has moved up to `at`. Deleting item 3 of 3 leaves 2 items, so min(3, 2)
    // chooses item 2.
    if (count(s) > 0) selectNative(s, std::min(at, count(s)));
    return Value();
}

// Swaps the current item with its neighbour (direction -1 up, +1 down); it stays chosen.
Value swap(Frame& f, int direction) {
    const Value& s = f.self();
    int64_t at = current(s), other = at + direction;
    // Covers no choice at all, the first item going up and the last going down; the array, the
    // window and the variable stay as they are.
    if (at < 1 || other < 1 || other > count(s)) return Value();
    auto& v = items(s)->items;
    std::swap(v[static_cast<size_t>(at - 1)], v[static_cast<size_t>(other - 1)]);
    // Pictures belong to items by position, so they move along, but only when the array reaches
    // both positions.
    if (rt::ArrayData* bmps = getData(s, ListBoxData::aBitmaps).arr(); bmps && bmps->size() >= static_cast<size_t>(std::max(at, other)))
        std::swap(bmps->items[static_cast<size_t>(at - 1)], bmps->items[static_cast<size_t>(other - 1)]);
    int64_t lo = std::min(at, other);
    // Both rows are rewritten from the already swapped array, whichever direction was asked.
    // Moving item 3 up gives other 2 and lo 2, so rows 2 and 3 are replaced.
    for (int64_t i : {lo, lo + 1}) {
        SendMessageW(hwnd(s), LB_DELETESTRING, static_cast<WPARAM>(i - 1), 0);
        SendMessageW(hwnd(s), LB_INSERTSTRING, static_cast<WPARAM>(i - 1),
                     reinterpret_cast<LPARAM>(wideFromAnsi(itemAt(s, i)).c_str()));
    }
    // Deleting the rows dropped their selection, so the moved item has to be selected again at its
    // new position.
    selectNative(s, other);
    return sel::Change(s);
}

Value mSwapUp(Frame& f) { return swap(f, -1); }
Value mSwapDown(Frame& f) { return swap(f, 1); }

Value mGetItem(Frame& f) { return Value::string(itemAt(f.self(), f.arg(1).asInt64())); }
Value mGetPos(Frame& f) { return num(current(f.self())); }
Value mGetSelText(Frame& f) { return Value::string(itemAt(f.self(), current(f.self()))); }
Value mGetSel(Frame& f) { return num(SendMessageW(hwnd(f.self()), LB_GETSEL, 0, 0) + 1); }
Value mLen(Frame& f) { return num(count(f.self())); }
Value mIsMultipleSel(Frame& f) { return flag(multiple(f.self())); }
// For a single-selection list LB_GETSELCOUNT answers LB_ERR, so the result there is -1.
Value mGetSelCount(Frame& f) { return num(SendMessageW(hwnd(f.self()), LB_GETSELCOUNT, 0, 0)); }

// SetSel(n, lOn = .T.)
Value mSetSel(Frame& f) {
    // LB_SETSEL works on multiple-selection lists only. Position 0 becomes -1, which sets or
    // clears every item at once.
    SendMessageW(hwnd(f.self()), LB_SETSEL, rt::lib::boolOr(f, 2, true), static_cast<LPARAM>(f.arg(1).asInt64() - 1));
    return Value();
}

// The indexes count from 0, so callers add 1. A single-selection list answers the count with
// LB_ERR, which gives an empty result just as no marks do.
std::vector<int64_t> selectedPositions(const Value& s) {
    LRESULT n = SendMessageW(hwnd(s), LB_GETSELCOUNT, 0, 0);
    if (n <= 0) return {};
    // LB_GETSELITEMS fills an array of int, hence this buffer and the widening on return.
    std::vector<int> raw(static_cast<size_t>(n));
    SendMessageW(hwnd(s), LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(raw.data()));
    return std::vector<int64_t>(raw.begin(), raw.end());
}

// GetSelItems(): the marked positions (0 for single selection).
Value mGetSelItems(Frame& f) {
    const Value& s = f.self();
    if (!multiple(s)) return num(0);
    std::vector<Value> out;
    for (int64_t i : selectedPositions(s)) out.push_back(num(i + 1));
    return Value::array(out);
}

// The given positions are marked in addition to those already marked; nothing is cleared first.
Value mSetSelItems(Frame& f) {
    const Value& s = f.self();
    if (rt::ArrayData* a = f.arg(1).arr())
        for (const Value& n : a->items) SendMessageW(hwnd(s), LB_SETSEL, TRUE, static_cast<LPARAM>(n.asInt64() - 1));
    return Value();
}

// aSelections(): the marked texts, or the chosen one, in an array.
Value mASelections(Frame& f) {
    const Value& s = f.self();
    std::vector<Value> out;
    if (multiple(s)) {
        for (int64_t i : selectedPositions(s)) out.push_back(Value::string(itemAt(s, i + 1)));
    } else if (current(s) > 0) {
        out.push_back(Value::string(itemAt(s, current(s))));
    }
    return Value::array(out);
}

// LostFocus(hNext): the choice stored (an empty text when a text list has no items).
Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    Value r = sel::LostFocus.sendSuper(s, f.methodClass, allArgs(f));
    // Writes the variable without running bChange, which belongs to Change alone.
    store(s);
    return r;
}

// GetDlgCode(nKey): Enter is recorded as the owner's last key.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    Value owner = getData(s, WindowData::oWnd);
    // Only the key is recorded here; the answer still comes from the inherited method.
    if (f.arg(1).asInt64() == VK_RETURN && owner.isObject()) setData(owner, WindowData::nLastKey, num(VK_RETURN));
    return sel::GetDlgCode.sendSuper(s, f.methodClass, allArgs(f));
}

// SetBitmaps(aBitmaps, hResources): one picture per item (a number is a bitmap handle); the
// pictures it replaces are deleted.
Value mSetBitmaps(Frame& f) {
    if (!f.arg(1).isArray()) return argumentError(f);
    return setItemPictures<ListBoxData>(f.self(), f.arg(1), f.arg(2), true, LB_SETITEMHEIGHT);
}

// DrawItem(nId, pDrawItem): the item's picture and text.
Value mDrawItem(Frame& f) { return drawItemPicture<ListBoxData>(f.self(), f.arg(2)); }

// FillMeasure(pMeasure): items as high as their pictures.
Value mFillMeasure(Frame& f) { return measureItemPicture<ListBoxData>(f.self(), f.arg(1)); }

// The item pictures are deleted here, before the inherited Destroy takes the control down.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    deletePictures(getData(s, ListBoxData::aBitmaps));
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

Value mCToChar(Frame& f) { return recordAs(f, "LISTBOX"); }

// cGenPrg(): the list box as source.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    int64_t top = getData(s, WindowData::nTop).asInt64(), left = getData(s, WindowData::nLeft).asInt64();
    std::string list;
    // Each text is quoted, and a comma precedes all but the first: One and Two give "One", "Two".
    for (size_t i = 0; i < items(s)->size(); ++i)
        list += (i ? ", \"" : "\"") + itemText(items(s)->items[i]) + "\"";
    return Value::string("\r\n   @ " + three(top) + ", " + three(left) + " LISTBOX oLbx ITEMS { " + list + " } ;\r\n      SIZE " +
                         three(getData(s, WindowData::nRight).asInt64() - left) + ", " +
                         three(getData(s, WindowData::nBottom).asInt64() - top) + " PIXEL OF oWnd\r\n");
}

}  // namespace tlistbox_local
}  // namespace

// Some of these names, such as Initiate, LostFocus and Destroy, also exist in the parent class.
// The functions bound to them call sendSuper so that the inherited work is still done.
void registerTListBox() {
    using namespace tlistbox_local;
    rt::ClassBuilder b("TListBox", {"TControl"});
    b.dataList<ListBoxData>();
    b.classData("aProperties", "Array", listProperties());
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Register", mRegister);
    b.method("Create", mCreate).method("Default", mDefault).method("Change", mChange).method("Select", mSelect);
    b.method("Set", mSet).method("GoTop", mGoTop).method("GoBottom", mGoBottom).method("Reset", mReset);
    b.method("SetItems", mSetItems).method("Add", mAdd).method("Insert", mInsert).method("Modify", mModify);
    b.method("Del", mDel).method("SwapUp", mSwapUp).method("SwapDown", mSwapDown).method("GetItem", mGetItem);
    b.method("GetPos", mGetPos).method("GetSelText", mGetSelText).method("GetSel", mGetSel).method("Len", mLen);
    b.method("SetSel", mSetSel).method("GetSelCount", mGetSelCount).method("GetSelItems", mGetSelItems);
    b.method("SetSelItems", mSetSelItems).method("aSelections", mASelections).method("IsMultipleSel", mIsMultipleSel);
    b.method("LostFocus", mLostFocus).method("GetDlgCode", mGetDlgCode).method("Destroy", mDestroy);
    b.method("cToChar", mCToChar).method("cGenPrg", mCGenPrg);
    b.method("SetBitmaps", mSetBitmaps).method("DrawItem", mDrawItem).method("FillMeasure", mFillMeasure);
    b.build();
}

}  // namespace win

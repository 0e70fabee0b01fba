// What the list box and the combo box share: their items as texts, the item that matches a
// value, the native window's strings and the construction checks.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "source/base/prelude.h"
#include "source/controls/tcomboboxdata.h"
#include "source/controls/tlistboxdata.h"
#include "source/graphics/gdifuncs.h"

namespace win::listitems {

// An item as the list shows it (nil as an empty text, other values as text).
std::string itemText(const Value& item);
// The 1-based position of the first item equal to the text ignoring case and surrounding
// blanks; 0 when none.
int64_t findItem(const rt::ArrayData* items, const std::string& text);
// Every item into the native list with one add message (LB_ADDSTRING, CB_ADDSTRING), the
// list's drawing held until the end.
void addAll(HWND h, UINT addMessage, const rt::ArrayData* items);
// An item's text at a 0-based index of the native list (LB_GETTEXT / CB_GETLBTEXT).
std::string nativeItem(HWND h, UINT lenMessage, UINT textMessage, int64_t index);
// Grows the array by default to the items the control owns.
Value& itemsOf(const Value& s, ListBoxData d);
Value& itemsOf(const Value& s, ComboBoxData d);
// The argument error of a constructor or setter given a value of the wrong kind, naming the class.
Value argumentError(Frame& f);
// The control's font: a given one is shared (SetFont counts the control in); without one the
// owner's is taken once the window exists.
void takeFont(const Value& s, const Value& given, const Value& owner);
// Create and cToChar of a control over a system window class: the base's, with that class.
Value createAs(Frame& f, const char* windowClass);
Value recordAs(Frame& f, const char* windowClass);
// The class data aProperties of the list and combo boxes.
Value listProperties();
// The selected text of an edit window, and its 0-based bounds into GetSelPos's two by-reference
// arguments.
Value selectedText(HWND h);
Value selectionInto(Frame& f, HWND h);
// A number right-aligned in three characters (the source lines of cGenPrg).
std::string three(int64_t n);
// A key character as a code page 1252 byte (-1 when it has none).
int64_t ansiKey(int64_t utf16);
// What ReDefine keeps for the multi-line editors, whose arguments are (nId, bSetGet, oWnd,
// nHelpId, nClrFore, nClrBack, oFont, oCursor, cMsg, lUpdate, bWhen, lReadOnly, bValid,
// bChange): all but the id, the owner and the read-only flag, which each class keeps.
void keepEditorRedefine(Frame& f);

// The combo box's edit part lost the focus to `next`: its text is looked up in the list (the
// first item it begins), kept as the value and that item chosen; leaving for a sibling of the
// combo runs the combo's validation (tcombobox.cpp).
void comboEditPartLeft(const Value& combo, HWND next);

// Owner-drawn items: one picture per item, painted by LBXDRAWITEM.
// The pictures named: each read from the file of that name when there is one, else loaded
// from the resource module; a number is a bitmap handle when `numbersAreHandles` (the list
// box), else a resource number. Their width and height are the first picture's.
struct ItemPictures {
    Value handles;
    int64_t width = 0, height = 0;
};
ItemPictures loadItemPictures(const Value& given, const Value& module, bool numbersAreHandles);
// Deletes each picture through DELETEOBJECT (so the tracker forgets it) and empties the array.
void deletePictures(const Value& handles);
// Items at least as high as their pictures: `itemHeightMessage` (LB_SETITEMHEIGHT or
// CB_SETITEMHEIGHT) for the items and, on a combo, for its selection field.
void fitItemHeight(HWND h, UINT itemHeightMessage, int64_t pictureHeight, bool alsoSelectionField);

// SetBitmaps(aBitmaps, hResources), DrawItem(nId, pDrawItem) and FillMeasure(pMeasure) of both
// classes, over their data lists (D: ListBoxData or ComboBoxData).
template <class D>
Value setItemPictures(const Value& s, const Value& given, const Value& module, bool numbersAreHandles, UINT heightMessage) {
    ItemPictures p = loadItemPictures(given, module, numbersAreHandles);
    deletePictures(getData(s, D::aBitmaps));
    setData(s, D::aBitmaps, p.handles);
    setData(s, D::lOwnerDraw, flag(true));
    setData(s, D::nBmpWidth, num(p.width));
    setData(s, D::nBmpHeight, num(p.height));
    if (HWND h = windowOf(s)) {
        fitItemHeight(h, heightMessage, p.height, heightMessage != LB_SETITEMHEIGHT);
        InvalidateRect(h, nullptr, TRUE);
    }
    return Value();
}

template <class D>
Value drawItemPicture(const Value& s, const Value& drawItem) {
    const bool drawn = drawListItem(reinterpret_cast<const DRAWITEMSTRUCT*>(static_cast<uintptr_t>(drawItem.asHandle())),
                                    ListItemLook{getData(s, D::aBitmaps), getData(s, D::aItems),
                                                 static_cast<int>(getData(s, D::nBmpWidth).asInt64()), getData(s, D::bDrawItem)});
    return num(drawn ? 1 : 0);
}

template <class D>
Value measureItemPicture(const Value& s, const Value& measure) {
    if (getData(s, D::nBmpHeight).asInt64() <= 0) return Value();
    measureListItem(reinterpret_cast<MEASUREITEMSTRUCT*>(static_cast<uintptr_t>(measure.asHandle())),
                    static_cast<int>(getData(s, D::nBmpHeight).asInt64()));
    return Value::logical(true);
}

}  // namespace win::listitems

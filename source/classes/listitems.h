// What the list box and the combo box share: their items as texts, the item that matches a
// value, the native window's strings and the construction checks.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "source/classes/prelude.h"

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

}  // namespace win::listitems

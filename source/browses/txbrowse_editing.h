// The extended browse's cell editor in place: a child control of the browse laid over the
// selected cell, kept in the column's oEditGet while it is open. It does not hold the program:
// the browse is in edit mode (lEditMode) and the main loop runs on until a key or the focus
// ends the edit. txbrowse_editors.cpp opens the editor by the column's edit type;
// txbrowse_editend.cpp ends it (its keys, its focus loss and the browse's CancelEdit).
#pragma once

#include "source/browses/txbrowse.h"

namespace win::xbrowse {

enum EditType : int64_t { kField = 1, kList = 2, kButton = 3, kFieldWithList = 4, kFieldWithButton = 5, kDate = 6, kTime = 7 };

// The edit type in effect: a field with list texts edits as a list.
int64_t editTypeOf(const Value& col);

// Memo columns and texts of several lines take the multi-line editor.
bool wantsSeveralLines(const Value& col, const Value& value);

// The value the open editor holds, as the column takes it (a list's bound value, a typed
// number converted back); nil when no editor is open.
Value editedValue(const Value& col);

// Gives the editor its ending keys and its focus loss (EditGetKeyDown, EditGetLostFocus).
void wireEditor(const Value& s, const Value& col, const Value& editor, bool severalLines);

// Ends the edit with `key`: a bEditValid(editor, column) refusal keeps the editor open with
// its text (false); otherwise the editor closes, the value goes through PostEdit and, unless
// `stay`, the browse takes the focus and moves on by the key.
bool endEdit(const Value& s, const Value& col, int64_t key, bool stay = false);

// The value through the column's PostEdit with `key`; unless `stay`, the browse takes the focus
// and moves on by the key (Up and Down a row, fast edit or no key the next cell).
void postAndMoveOn(const Value& s, const Value& col, const Value& value, int64_t key, bool stay);

// Closes the editor storing nothing (Esc).
void dropEdit(const Value& s, const Value& col);

// A key typed on the browse while its editor is open: a column that saves automatically
// hands it to the editor; true when taken.
bool passKeyToEditor(const Value& s, int64_t key, const Value& flags);

// Ctrl+V on a picture column ("P"): the clipboard's bitmap, as bitmap file bytes, becomes
// the cell's value (when the lock block allows). False when the column is no picture column
// or the clipboard holds no bitmap (txbrowse_pastepicture.cpp).
bool pastePicture(const Value& s, const Value& col);

// The list button of a field with a list (txbrowse_listbutton.cpp), kListButtonWidth wide at
// the right of `cell` (the field's cell, browse client pixels), shown while the field is open.
constexpr int kListButtonWidth = 15;
// The notification the browse posts itself when an item of a list button's list is chosen.
constexpr int64_t kListButtonChosen = 0x7A03;
// ... and when Esc is pressed in it.
constexpr int64_t kListButtonEscaped = 0x7A04;
void showListButton(const Value& s, const Value& col, const RECT& cell);
// CreateButtons: the column's list button made (hidden) when it has none; ChangeBitmap: the
// button shows the column picture nBtnBmp names instead of its arrow (false when it names none).
void createButtons(const Value& s, const Value& col);
bool changeButtonBitmap(const Value& col);
// RunBtnAction: bEditBlock(row bottom, column left, column) gives the cell's value, which ends
// the edit (false without the block: the column says so).
bool runButtonAction(const Value& s, const Value& col);
// Hides the button and closes its list.
void hideListButton(const Value& col);
// Ends the button with its list (the browse is going): its picture goes with it.
void dropListButton(const Value& col);
// ShowBtnList: the list under the field, on the item bound to the column's value; false when
// none opened.
bool showButtonList(const Value& s, const Value& col);
// Whether `h` is the column's list button or its open list.
bool isListPart(const Value& col, HWND h);
// Esc in a column's open list-button list: the edit ends with the column's current value,
// unchanged, as a choice would (no key), and the browse stays on the cell. False when the
// focus is in no such list.
bool escapeListButton(const Value& s);
// DrawItem: the browse draws its columns' list buttons.
void addListButtonMethods(rt::ClassBuilder& b);
// The item (1-based) chosen in the column's open list when it is `list`; 0 otherwise.
int64_t chosenListItem(const Value& col, HWND list);

// CancelEdit and its neighbours, as the browse's methods.
void addEditEndMethods(rt::ClassBuilder& b);

}  // namespace win::xbrowse

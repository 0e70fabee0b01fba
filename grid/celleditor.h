// The grid's in-cell editor: one modeless pop-up dialog for the whole program, laid over the
// cell, holding one editor control of the library (editors.cpp): TSGet (a TGet), TSBtnGet (a
// TGet with its drop-down button TBtnDown), TSCombo (a TComboBox: a list of choices or the
// logical "Si"/"No") or TSMulti (a TMultiGet, for text holding line breaks).
//
// Flow: lEditCol asks openEditor; the control's ending keys run its bKeyDown, which is the
// grid's EditExit (mode 0 for the edit fields, 1 for the lists); EditExit reads editorValue and
// closes the editor before PostEdit stores. The focus leaving the editor for anything but the
// editor's own button cancels the edit as Escape would. At most one editor is open: opening
// another closes the first.
#pragma once

#include <windows.h>

#include "runtime/runtime.h"

namespace win::grid {

enum class EditorKind { Get, ButtonGet, List, LogicDrop, Multi };

struct EditorRequest {
    rt::Value grid, column;
    EditorKind kind = EditorKind::Get;
    RECT screen{};              // the editor's rectangle on the screen
    rt::Value owner;            // the grid's parent window object, which owns the pop-up
    rt::Value font;             // font object of the control (the editor ends it)
    rt::Value value;            // the value before the edit
    rt::Value picture;
    rt::Value fore, back;       // edit colours
    rt::Value items, stored;    // a list's shown items and, when given, the values stored
    rt::Value valid;            // the valid block PostEdit asks before storing (nil: none)
    int64_t typed = 0;          // a character typed on the grid, replayed into the editor
    int64_t typedFlags = 0;
    int64_t fireKey = 113;      // the drop-down button's key
    bool fixCaret = true;
};

// Opens the editor (closing any other first); false when the dialog could not be made.
bool openEditor(const EditorRequest& request);
bool editorOpen();
bool editorOf(const rt::Value& grid);
// The editor's control object, nil when none is open.
rt::Value editorControl();
// The value the editor holds now: an edit field's value of the old value's type, a list's
// chosen item text (nil when none is chosen), a multi-line field's text.
rt::Value editorValue();
// The 1-based position of a list's chosen item, 0 when none.
int64_t editorChoice();
// The values a list stores in place of its shown items (nil when it stores the items).
rt::Value editorStoredValues();
EditorKind editorKind();
bool editorRightLeftExit();
// Hides and destroys the editor without calling the grid back.
void closeEditor();
// An editor control lost the focus to `next`: unless it went to the editor's own dialog, the
// edit is cancelled as Escape would (once the focus change is over).
void editorFocusLeft(const rt::Value& control, HWND next);

}  // namespace win::grid

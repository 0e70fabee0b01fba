// The grid's in-cell editor: one plain edit field for the whole program, a pop-up laid over
// the cell. Its ending keys (Enter, Escape, Up, Down, Tab, and Left/Right when asked) go to
// the grid's EditExit; losing the focus any other way cancels through it as Escape would.
//
// This is the one seam between the grid and its editor window: the richer editor controls
// stand behind it without the grid's edit logic changing.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/runtime.h"

namespace win::grid {

struct EditorRequest {
    rt::Value grid;
    RECT screen{};            // the cell on the screen
    HWND owner = nullptr;     // the grid's parent window
    HFONT font = nullptr;     // borrowed
    std::string text;         // code page 1252
    wchar_t typed = 0;        // a character to replay into the field once it shows
    bool rightLeftExit = false;
};

// Opens the editor (closing any other first); false when the window could not be made.
bool openEditor(const EditorRequest& request);
// Whether an editor is open, and for which grid.
bool editorOpen();
bool editorOf(const rt::Value& grid);
std::string editorText();
bool editorRightLeftExit();
// Hides and destroys the editor without calling the grid back.
void closeEditor();

}  // namespace win::grid

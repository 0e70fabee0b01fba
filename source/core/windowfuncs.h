// Window classes, windows and their procedures as TWindow makes them, and what its events hand
// on: the typed face of REGISTERCLASS, CREATEWINDOW (windowfuncs.cpp), XCHANGEPROC, RESTPROC
// (dispatchfuncs.cpp), SETMINMAX (dockfuncs.cpp), WNDMAIN, WNDPARENTS, GETDROPINFO
// (windowtablefuncs.cpp), CREATETOOLTIP (tooltip.cpp), GETWINDOWTEXT and MGETLINE
// (messagefuncs.cpp), which share these bodies.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace win {

// A window class to register; what is left null takes the program's instance, the window
// colour's brush and the default window procedure.
struct WindowClass {
    std::string name = {};
    UINT style = 0;
    int classExtra = 0, windowExtra = 0;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName = {};   // "": none
    WNDPROC procedure = nullptr;
    HICON icon = nullptr;
};
// True when the system registered it.
bool registerWindowClass(const WindowClass& windowClass);

// Where and how a window is made (CREATEWINDOW's arguments).
struct WindowPlace {
    DWORD style = 0;
    int left = 0, top = 0, width = 0, height = 0;
    HWND parent = nullptr;
    int64_t id = 0;                 // the child's id (its menu handle for a top-level window)
    const std::string* createParam = nullptr;   // the creation data handed to WM_CREATE; none when null
};
// The window of class `className` with `title` (code page 1252), null when none was made.
HWND createWindow(std::string_view className, std::string_view title, const WindowPlace& place);

// Links a window to the common window procedure: `slot` (its place in the window table) into its
// user data; answers the procedure it had.
LONG_PTR linkWindowProc(HWND h, int64_t slot);
// Gives a window back the procedure `old`; answers the one it had.
LONG_PTR restoreWindowProc(HWND h, LONG_PTR old);

// Fills the system's size limits from `sizes` (max size, max position, min and max tracking
// sizes: eight numbers, x before y); a missing or non-numeric entry leaves its field.
void setMinMax(MINMAXINFO* info, const rt::Value& sizes);

// The main window's object (the application's window, SETWNDAPP), nil when there is none.
rt::Value mainWindowObject();

// True when the two windows' chains of parents meet (WNDPARENTS): the chain climbs from the
// window's parent and stops below a browse and at a dialog, a top-level window, an MDI child or
// a TWindow.
bool shareParent(HWND a, HWND b);

// A tool-tip control over the whole client area of `owner` showing `text` (a balloon when
// `balloon`); null when none was made.
HWND createToolTip(HWND owner, std::string_view text, bool balloon);

// The window's text (code page 1252), "" when it is no window.
std::string textOfWindow(HWND h);

// The 1-based line `line` of an edit control, at most 255 characters.
std::string editLine(HWND edit, int64_t line);

// The drop information of the last drag and drop (SETDROPINFO), taken: it is forgotten.
rt::Value takeDropInfo();

}  // namespace win

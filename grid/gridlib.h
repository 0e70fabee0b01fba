// The data grid and owner-drawn controls' entry: their classes and functions callable by name,
// registered once after the window library (source/wincore.h). Every module's registration is
// listed here once, in the order registerGridLibrary runs them.
#pragma once

#include "runtime/value.h"

namespace win {

// Once, after registerWindowLibrary; a second call does nothing.
void registerGridLibrary();

// The data grid.
void registerScrollFunctions();    // grid/scrollfuncs.cpp: SETSCROLLRANGE, SETSCROLLPOS, GETSCROLLRANGE, ...
void registerGridFunctions();      // grid/gridfuncs.cpp: LOADMSG, FDEBUG
void registerGridCellFunctions();  // grid/cellrender.cpp: TSDRAWCELL, SBGETHEIGHT, SBMPHEIGHT
void registerGridRowFunctions();   // grid/rowfuncs.cpp: NSBROWS, NTSBROW, ATSBRWPOSRECT, TSBRWSCROLL
void registerTSBScrlBar();         // grid/tsbscrlbar.cpp
void registerTSColumn();           // grid/tscolumn.cpp
void registerTSBrowse();           // grid/tsbrowse.cpp (+ _nav, _orders, _columns, _draw)

// Owner-drawn button, button bar, lines and boxes, blinking labels.
void registerTSButton();           // grid/tsbutton.cpp (+ _events, _paint)
void registerSButtonPaint();       // grid/tsbutton_paint.cpp: SBTNPAINT, GETFONTHEIGHT
void registerTSBar();              // grid/tsbar.cpp (+ _float): TSBar, SBARNEW, MAKESEPARATOR
void registerTSLines();            // grid/tslines.cpp: TSLines, DRAWBOXES
void registerTSTSay();             // grid/tstsay.cpp (+ msgblink): TSTSay, MSGBLINK

// The grid's cell editors.
void registerGridEditors();        // grid/editors.cpp: TSGet, TSBtnGet, TBtnDown, TSCombo, TSMulti, GETBTN
void registerEditMemo();           // grid/editmemo.cpp: EDITMEMO

// Bare objects of the grid's classes (New not run), for C++ callers: of the class the name has
// when called, as the class functions give them.
rt::Value newTSButton();           // grid/tsbutton.cpp
rt::Value newTSBrowse();           // grid/tsbrowse.cpp
rt::Value newTSColumn();           // grid/tscolumn.cpp
rt::Value newTSTSay();             // grid/tstsay.cpp
rt::Value newTSCombo();            // grid/editors.cpp
rt::Value newTSMulti();            // grid/editors.cpp
rt::Value newTBtnDown();           // grid/editors.cpp

// LOADMSG: the 55 texts of the grid's messages (grid/gridfuncs.cpp).
rt::Value gridMessages();

}  // namespace win

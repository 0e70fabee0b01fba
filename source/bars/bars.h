// Bars: the button bar TBar (docked or floating in a window of its own), the message bar
// TMsgBar with its items TMsgItem, and the pop-up choices the bars and the grid show.
//
// Owns: the bars' layout and docking (tbar_dock.cpp, barfloat.h), their save strings ("ButtonBar"
// sections), the message bar's timer-driven key states, date and clock, and its state
// (barstate.h, barState()): the shared "2007" picture and the program's start that
// TIMEFROMSTART measures from.
//
//   a bar made on a window ──buttons (controls/TBtnBmp) added──> laid out ──docked, floated,
//       dragged──> the window's client area adjusted; the message bar's timer refreshes its items
//       every 400 ms while the window lives
//
// A click on a bar button reaches the button, which runs its action; a click on a message
// item runs the item's block.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerMessageBarFunctions();     // msgbarfuncs.cpp: TIMEFROMSTART, KEYTOGGLE
void registerTMsgBar();                 // tmsgbar.cpp (+ _paint)
void registerTMsgItem();                // tmsgitem.cpp
void registerTBar();                    // tbar.cpp (+ _dock, _paint, _save)

}  // namespace win

// The data grid and owner-drawn controls' entry: registers their classes and functions callable
// by name, after the window library. Every module's registration is listed here once, in the
// order registerGridLibrary runs them.
#pragma once

namespace win {

// Once, after registerWindowLibrary(); a second call does nothing.
void registerGridLibrary();

void registerTSButton();       // tsbutton.cpp (+ _events, _paint)
void registerSButtonPaint();   // tsbutton_paint.cpp: SBTNPAINT, ARGB2HSL, NHSL2RGB, GETFONTHEIGHT
void registerTSBar();          // tsbar.cpp (+ _float): TSBar, SBARNEW, MAKESEPARATOR
void registerTSLines();        // tslines.cpp: TSLines, DRAWBOXES
void registerTSTSay();         // tstsay.cpp (+ msgblink): TSTSay, MSGBLINK

}  // namespace win

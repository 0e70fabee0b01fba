// The data grid library's entry: its classes and functions callable by name, registered once
// after the window library (source/wincore.h). Every module's registration is listed here.
#pragma once

namespace win {

// Once, after registerWindowLibrary; a second call does nothing.
void registerGridLibrary();

void registerTSBrowse();           // grid/tsbrowse.cpp (+ _nav, _orders, _columns, _draw)
void registerTSColumn();           // grid/tscolumn.cpp
void registerTSBScrlBar();         // grid/tsbscrlbar.cpp
void registerScrollFunctions();    // grid/scrollfuncs.cpp: SETSCROLLRANGE, SETSCROLLPOS, GETSCROLLRANGE, ...
void registerGridFunctions();      // grid/gridfuncs.cpp: LOADMSG, FDEBUG
void registerGridCellFunctions();  // grid/cellrender.cpp: TSDRAWCELL, SBGETHEIGHT, SBMPHEIGHT
void registerGridRowFunctions();   // grid/rowfuncs.cpp: NSBROWS, NTSBROW, ATSBRWPOSRECT, TSBRWSCROLL

}  // namespace win

// The library's base: what every library object and function of the other folders stands on.
//
// Owns: the object data and selectors of the library's classes (objdata.h, selectors.h,
// prelude.h), the data every window object carries (twindowdata.h: TWindow's list, which the
// window table, the dispatcher and the save strings read), save strings (objsave.h), the window table (windowtable.h: slot i of
// a window's user data holds its object) and the dispatcher's seam (dispatch.h), the library's
// truly process-wide state (basestate.h, baseState(): the window table, the default window, the
// modal binding stack, the BREAK or QUIT waiting for the loop, the resource library in use and
// its cache), the resource library's functions (resources.h), the
// resource tracker (restrack.h: every bitmap, palette, brush, font, region and cursor handle the
// wrappers hand out, under its tag, until DELETEOBJECT), DLL calls by descriptor (dllcall.h),
// the library's error objects (liberror.h), the message boxes (msgbox.h) and the clipboard's
// functions (clipboard.h).
//
// A call flows in from every folder above; nothing here calls up except through the run-time
// (a send to an object, or a function a script may replace). Functions callable by name here
// take their arguments by position and return one value (gdiargs.h reads them).
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerLibraryErrors();          // liberror.cpp: the library's error texts
void registerResourceFunctions();      // resources.cpp: SETRESOURCES, LOADSTRING, atoms, ...
void registerMessageBoxFunctions();    // msgbox.cpp: MSGINFO, MSGYESNO, ...
void registerDllFunctions();           // dllfuncs.cpp: GETPROCADD, LXCALLDLL, DLL declarations
void registerResourceTracker();        // restrack.cpp: LXADDRESOURCE, CHECKRES, ...
void registerClipboardFunctions();     // clipboard.cpp: OPENCLIPBOARD, SETCLIPBOARDDATA, GETCLPDATA, ...

}  // namespace win

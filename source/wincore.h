// The window-class library's entry: registers its classes and functions callable by name.
// Every module's registration is listed here once, in the order registerWindowLibrary runs them.
#pragma once

namespace win {

// Once, after the run-time is up; a second call does nothing.
void registerWindowLibrary();

void registerLibraryErrors();          // function/liberror.cpp: the library's error texts
void registerWindowFunctions();        // function/windowfuncs.cpp: REGISTERCLASS, CREATEWINDOW, WNDCENTER, ...
void registerDockingFunctions();       // function/dockfuncs.cpp: WNDADJTOP, ..., SETMINMAX
void registerWindowTableFunctions();   // function/windowtablefuncs.cpp: OWNDFROMHWND, WNDMAIN, switches, ...
void registerDispatchFunctions();      // classes/dispatch.cpp: the message-to-method table
void registerMessageLoopFunctions();   // function/loopfuncs.cpp: WINRUN, SYSREFRESH, PEEKMESSAGE, ...
void registerAcceleratorFunctions();   // classes/taccel.cpp: the accelerator tables
void registerTemplateFunctions();      // function/templatefuncs.cpp: CDLG2CHR, CCTRL2CHR
void registerDialogFunctions();        // function/dialogfuncs.cpp: DIALOGBOX, CREATEDLG, ENDDIALOG, ...
void registerResourceFunctions();      // function/resources.cpp: SETRESOURCES, LOADSTRING, atoms, ...
void registerMessageBoxFunctions();    // function/msgbox.cpp: MSGINFO, MSGYESNO, ...
void registerAlertFunctions();         // function/alert.cpp: ALERT, DECIS
void registerDllFunctions();           // function/dllfuncs.cpp: GETPROCADD, LXCALLDLL, DLL declarations
void registerResourceTracker();        // function/restrack.cpp: LXADDRESOURCE, CHECKRES, ...
void registerGdiFunctions();           // function/gdifuncs.cpp: CREATEFONT, DELETEOBJECT, ...
void registerControlFunctions();       // classes/tcontrol.cpp: the controls' functions callable by name
void registerTWindow();                // classes/twindow.cpp
void registerTDialog();                // classes/tdialog.cpp
void registerTControl();               // classes/tcontrol.cpp
void registerTDlgItem();               // classes/tdlgitem.cpp
void registerTTimer();                 // classes/ttimer.cpp
void registerTFont();                  // classes/tfont.cpp
void registerTBrush();                 // classes/tbrush.cpp: TBrush, TPen, TRect, LXBRUSHES
void registerTStruct();                // classes/tstruct.cpp
void registerToolTipFunctions();       // function/tooltip.cpp: CREATETOOLTIP
void registerCreateErrorFunctions();   // classes/twindow.cpp: the creation errors of windows and dialogs
void registerFileShellFunctions();     // function/fileshell.cpp: drives, dropped files, text widths
void registerChooseFont();             // function/choosefont.cpp: CHOOSEFONT
void registerFixSays();                // function/fixsays.cpp: FIXSAYS
void registerDibFunctions();            // function/dibfuncs.cpp: READBITMAP, DIBREAD, DIBWRITE, PALBMPREAD, ...
void registerPaletteListFunctions();    // function/palettelist.cpp: PALBMPNEW, SETFOREBMP, QRYNEWPALEVENT, PALCHGEVENT
void registerImageLibraryFunctions();   // function/freeimage.cpp: LOADFREEIMAGE, FILOADIMG, FISAVEIMG, ...
void registerMetafileFunctions();       // function/metafiles.cpp: CREATEMETAFILE, GETPMETAFILE, ...
void registerIconFunctions();           // function/iconfuncs.cpp: LOADICON, EXTRACTICON, DRAWICON, ...
void registerTCursor();                 // classes/tcursor.cpp
void registerTClipBoard();              // classes/tclipboard.cpp
void registerTBitmap();                 // classes/tbitmap.cpp (+ _scroll, _paint)
void registerTImage();                  // classes/timage.cpp
void registerTIcon();                   // classes/ticon.cpp
void registerTBtnBmp();                 // classes/tbtnbmp.cpp (+ _paint)
void registerStoredPictureFunctions();  // function/storedpictures.cpp: MSGBAR2007, LXBITMAP, ATREEBMPS, ...
void registerDeviceContextFunctions();  // function/devicecontexts.cpp: CREATEDC

}  // namespace win

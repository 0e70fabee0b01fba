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
void registerDispatchFunctions();      // function/dispatchfuncs.cpp: _LXH, XCHANGEPROC, RESTPROC
void registerMessageLoopFunctions();   // function/loopfuncs.cpp: WINRUN, SYSREFRESH, PEEKMESSAGE, ...
void registerAcceleratorFunctions();   // function/accelfuncs.cpp: SETACCTABLE
void registerTemplateFunctions();      // function/templatefuncs.cpp: CDLG2CHR, CCTRL2CHR
void registerDialogFunctions();        // function/dialogfuncs.cpp: DIALOGBOX, CREATEDLG, ENDDIALOG, ...
void registerResourceFunctions();      // function/resources.cpp: SETRESOURCES, LOADSTRING, atoms, ...
void registerMessageBoxFunctions();    // function/msgbox.cpp: MSGINFO, MSGYESNO, ...
void registerAlertFunctions();         // function/alert.cpp: ALERT, DECIS
void registerDllFunctions();           // function/dllfuncs.cpp: GETPROCADD, LXCALLDLL, DLL declarations
void registerResourceTracker();        // function/restrack.cpp: LXADDRESOURCE, CHECKRES, ...
void registerGdiFunctions();           // function/gdifuncs.cpp: CREATEFONT, DELETEOBJECT, ...
void registerControlFunctions();       // function/controlfuncs.cpp: SETGRIDSIZE, GETGRIDSIZE
void registerTWindow();                // classes/twindow.cpp
void registerTDialog();                // classes/tdialog.cpp
void registerTControl();               // classes/tcontrol.cpp
void registerTDlgItem();               // classes/tdlgitem.cpp
void registerTTimer();                 // classes/ttimer.cpp
void registerTFont();                  // classes/tfont.cpp
void registerTBrush();                 // classes/tbrush.cpp: TBrush, TPen, TRect
void registerTStruct();                // classes/tstruct.cpp
void registerToolTipFunctions();       // function/tooltip.cpp: CREATETOOLTIP
void registerCreateErrorFunctions();   // function/createerrors.cpp: WNDCREATEERROR, CREATEDLGERROR
void registerFileShellFunctions();     // function/fileshell.cpp: drives, dropped files, text widths
void registerChooseFont();             // function/choosefont.cpp: CHOOSEFONT
void registerFixSays();                // function/fixsays.cpp: FIXSAYS
void registerRegistryFunctions();      // function/registryfuncs.cpp: REGOPENKEYEX, ..., SETTASKMANAGER
void registerTReg32();                 // classes/treg32.cpp
void registerSerialFunctions();        // function/serialfuncs.cpp: INIT_PORT, INCHR, OUTCHR, ...
void registerOleFunctions();           // function/olefuncs.cpp: OLEGETPROPERTY, OLESETPROPERTY, OLEINVOKE
void registerSaveFunctions();          // function/savefuncs.cpp: ASAVE, AREAD, OREAD, ATOTEXT
void registerDBufferEnd();             // function/dbufferend.cpp: DBUFFEREND
void registerCpuName();                // function/cpuname.cpp: GETCPU
void registerColourFunctions();        // function/colorfuncs.cpp: NRGB, NGETFORERGB, SETTEXTCOLOR, ...
void registerShapeFunctions();         // function/shapefuncs.cpp: LINETO, RECTANGLE, FILLRECT, FRAMEDOT, ...
void registerRectFunctions();          // function/rectfuncs.cpp: GETCLIENTRECT, INVALIDATERECT, SETWINDOWRGN, ...
void registerTextFunctions();          // function/textfuncs.cpp: TEXTOUT, DRAWTEXT, WSAY, NWROWS, ...
void registerGradientFunctions();      // function/gradientfuncs.cpp: GRADIENT, WNDBOXIN, BARPAINT, ...
void registerThemeFunctions();         // function/themefuncs.cpp: ISAPPTHEMED, DRAWHEADER, DRAWTHEMED, ...
void registerBitmapDrawFunctions();    // function/bitmapdrawfuncs.cpp: DRAWMASKED, TRANSBMP, ABPAINT, ...
void registerMenuPaintFunctions();     // function/menupaint.cpp: MITEMS2007, MENUDRAW2007, ...
void registerBarPaintFunctions();      // function/barpaint.cpp: MSGPAINT, METERPAINT, BARADJUST, ...
void registerTabFunctions();           // function/tabfuncs.cpp: TABCTRLADD, TABSETITEM, ...
void registerCellPaintFunctions();     // function/cellpaint.cpp: LBXDRAWITEM, TCDRAWCELL, ...
void registerTAccTable();              // classes/taccel.cpp
void registerTimerFunctions();         // function/timerfuncs.cpp: TIMEREVENT, SETTIMER, KILLTIMER, GETTICKCOUNT
void registerBrushFunctions();         // function/brushfuncs.cpp: LXBRUSHES
void registerStructFunctions();        // function/structfuncs.cpp: THISSTRUCT
void registerDisplayInfoFunctions();   // function/sysdisplay.cpp: LARGEFONTS, ..., CWINVERSION, ISWINXP, ..., GETSYSFONT
void registerSystemTaskFunctions();    // function/systasks.cpp: GETTASKS, NEXTMEM, WNETGETUSER, GETCPUSPEED
void registerTrayIconFunctions();      // function/trayicon.cpp: TASKADDICON, TASKCHANGEICON, TASKDELICON
void registerMessageRecordFunctions(); // function/msgrecords.cpp: GETNMHDRCODE, GETNMHDRHWNDFROM, HELPCTRLHWND, GETHELPTOPIC
void registerCtl3dFunctions();         // function/ctl3d.cpp: CTL3DLOOK
void registerDatePickFunctions();      // function/datepick.cpp: INITCOMMON, SETDATEPICK, GETDATEPICK
void registerSystemClockFunctions();   // function/sysclock.cpp: SETDATE, SETTIME
void registerWaitRunFunctions();       // function/waitrun.cpp: WAITRUN

}  // namespace win

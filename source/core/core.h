// The window core and the system services.
//
// Owns: TWindow (split by topic: events, drawing, geometry, menus, tool tips, save strings),
// TDialog with its templates and modal and modeless runs (dialogrun.h, dlgtemplate.h), TControl
// and TDlgItem, the MDI frame, client and child, the one message loop (messageloop.h), TTimer,
// accelerators, TStruct, DDE, TReg32, and the functions callable by name over windows,
// dialogs, processes, files, the registry, the serial port and the system. Their state is the
// core's (corestate.h, coreState()): the message loop and the modeless registry, the dialogs'
// switches, the live timers, the structure being declared, the design grid, the tool tip shown,
// the held device contexts, the ctl3d library, the local clock's calls, the waited processes,
// the MDI texts and last frame, the DDE conversations and the common dialogs' records.
//
//   CreateWindow ──first message──> bound in the window table (base/windowtable.h)
//       ──every message──> _LXH ──HandleEvent──> the method (LButtonDown, Command, Paint, ...)
//       ──> the object's blocks; nil back lets the previous procedure run
//       ──WM_NCDESTROY──> unbound, the slot freed
//
// A modal dialog runs inside the system's dialog loop with its binding on the modal stack; a
// modeless one and the MDI children live on the one message loop, which lets the modeless
// dialogs take their keys first. Exceptions never cross a window procedure: a BREAK or QUIT
// waits until the loop is back in code that may unwind.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerWindowFunctions();        // windowfuncs.cpp: REGISTERCLASS, CREATEWINDOW, WNDCENTER, ...
void registerDockingFunctions();       // dockfuncs.cpp: WNDADJTOP, ..., SETMINMAX
void registerWindowTableFunctions();   // windowtablefuncs.cpp: OWNDFROMHWND, WNDMAIN, switches, ...
void registerDispatchFunctions();      // dispatchfuncs.cpp: _LXH, XCHANGEPROC, RESTPROC
void registerMessageLoopFunctions();   // loopfuncs.cpp: WINRUN, SYSREFRESH, PEEKMESSAGE, ...
void registerAcceleratorFunctions();   // accelfuncs.cpp: SETACCTABLE
void registerTemplateFunctions();      // templatefuncs.cpp: CDLG2CHR, CCTRL2CHR
void registerDialogFunctions();        // dialogfuncs.cpp: DIALOGBOX, CREATEDLG, ENDDIALOG, ...
void registerControlFunctions();       // controlfuncs.cpp: SETGRIDSIZE, GETGRIDSIZE
void registerTWindow();                // twindow.cpp
void registerTDialog();                // tdialog.cpp
void registerTControl();               // tcontrol.cpp
void registerTDlgItem();               // tdlgitem.cpp
void registerTTimer();                 // ttimer.cpp
void registerTStruct();                // tstruct.cpp
void registerToolTipFunctions();       // tooltip.cpp: CREATETOOLTIP
void registerCreateErrorFunctions();   // createerrors.cpp: WNDCREATEERROR, CREATEDLGERROR
void registerFileShellFunctions();     // fileshell.cpp: drives, dropped files, text widths
void registerChooseFont();             // choosefont.cpp: CHOOSEFONT
void registerFixSays();                // fixsays.cpp: FIXSAYS
void registerRegistryFunctions();      // registryfuncs.cpp: REGOPENKEYEX, ..., SETTASKMANAGER
void registerTReg32();                 // treg32.cpp
void registerSerialFunctions();        // serialfuncs.cpp: INIT_PORT, INCHR, OUTCHR, ...
void registerSaveFunctions();          // savefuncs.cpp: ASAVE, AREAD, OREAD, ATOTEXT
void registerDBufferEnd();             // dbufferend.cpp: DBUFFEREND
void registerCpuName();                // cpuname.cpp: GETCPU
void registerTAccTable();              // taccel.cpp
void registerTimerFunctions();         // timerfuncs.cpp: TIMEREVENT, SETTIMER, KILLTIMER, GETTICKCOUNT
void registerStructFunctions();        // structfuncs.cpp: THISSTRUCT
void registerDisplayInfoFunctions();   // sysdisplay.cpp: LARGEFONTS, ..., CWINVERSION, ISWINXP, ..., GETSYSFONT
void registerSystemTaskFunctions();    // systasks.cpp: GETTASKS, NEXTMEM, WNETGETUSER, GETCPUSPEED
void registerTrayIconFunctions();      // trayicon.cpp: TASKADDICON, TASKCHANGEICON, TASKDELICON
void registerMessageRecordFunctions(); // msgrecords.cpp: GETNMHDRCODE, GETNMHDRHWNDFROM, HELPCTRLHWND, GETHELPTOPIC
void registerCtl3dFunctions();         // ctl3d.cpp: CTL3DLOOK
void registerSystemClockFunctions();   // sysclock.cpp: SETDATE, SETTIME
void registerWaitRunFunctions();       // waitrun.cpp: WAITRUN
void registerTMdiFrame();              // tmdiframe.cpp
void registerTMdiClient();             // tmdiclient.cpp
void registerTMdiChild();              // tmdichild.cpp
void registerMdiFunctions();           // mdifuncs.cpp: GETWNDFRAME, GETFRAMEPROC, CMDISTRUCT, ...
void registerWindowStateFunctions();   // wndstatefuncs.cpp: SHOWWINDOW, ISICONIC, GETWINDOWLONG, ...
void registerGeometryFunctions();      // geometryfuncs.cpp: MOVEWINDOW, SETWINDOWPOS, WNDWIDTH, ...
void registerInputFunctions();         // inputfuncs.cpp: caret, capture, GETKEYSTATE, ___KEYBOARD, ...
void registerProcessFunctions();       // processfuncs.cpp: versions, WINEXEC, ISEXERUNNING, SLEEP
void registerMessageFunctions();       // messagefuncs.cpp: texts, SENDMESSAGE, CLIENTTOSCREEN, sounds, ...
void registerTDde();                   // tdde.cpp: TDde, DDEACK, DDETERMINATE, DDECOMMAND, ...
void registerCommonDialogFunctions();  // commondialogs.cpp: CGETFILE, CGETDIR, CHOOSECOLOR, FINDTEXT
void registerHelperDialogFunctions();  // helperdialogs.cpp: CGETFILE32, CGETDIR32, NGETFILTER32

}  // namespace win

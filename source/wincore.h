// The window-class library's entry: registers its classes and functions callable by name.
// Every module's registration is listed here once, in the order registerWindowLibrary runs them.
#pragma once

#include "source/data/datatools.h"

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
void registerTMdiFrame();              // classes/tmdiframe.cpp
void registerTMdiClient();             // classes/tmdiclient.cpp
void registerTMdiChild();              // classes/tmdichild.cpp
void registerMdiFunctions();           // function/mdifuncs.cpp: GETWNDFRAME, GETFRAMEPROC, CMDISTRUCT, ...
void registerWindowStateFunctions();   // function/wndstatefuncs.cpp: SHOWWINDOW, ISICONIC, GETWINDOWLONG, ...
void registerGeometryFunctions();      // function/geometryfuncs.cpp: MOVEWINDOW, SETWINDOWPOS, WNDWIDTH, ...
void registerInputFunctions();         // function/inputfuncs.cpp: caret, capture, GETKEYSTATE, ___KEYBOARD, ...
void registerProcessFunctions();       // function/processfuncs.cpp: versions, WINEXEC, ISEXERUNNING, SLEEP
void registerMessageFunctions();       // function/messagefuncs.cpp: texts, SENDMESSAGE, CLIENTTOSCREEN, sounds, ...
void registerCursorFunctions();        // function/cursorfuncs.cpp: CURSORWAIT, CURSORCATCH, CREATEBMPCURSOR, ...
void registerTDde();                   // classes/tdde.cpp: TDde, DDEACK, DDETERMINATE, DDECOMMAND, ...
void registerClipboardFunctions();     // function/clipboard.cpp: OPENCLIPBOARD, SETCLIPBOARDDATA, GETCLPDATA, ...
void registerCommonDialogFunctions();  // function/commondialogs.cpp: CGETFILE, CGETDIR, CHOOSECOLOR, FINDTEXT
void registerHelperDialogFunctions();  // function/helperdialogs.cpp: CGETFILE32, CGETDIR32, NGETFILTER32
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
void registerTMenu();                   // classes/tmenu.cpp (+ _standard)
void registerTMenuItem();               // classes/tmenuitem.cpp
void registerMenuBuilderFunctions();    // classes/menubuilder.cpp: MENUBEGIN, MENUADDITEM, MENUEND, SEARCHITEM, ...
void registerMenuFunctions();           // function/menufuncs.cpp: CREATEMENU, TRACKPOPUP, APPENDMENU, ISMENU, ...
void registerMenuDrawFunctions();       // function/menudraw.cpp: MENUDRAWITEM, MENUMEASUREITEM, _COLORMENU, ...
void registerColourShadeFunctions();    // function/colorshades.cpp: LIGHTCOLOR, DARKCOLOR, ARGB2HSL, NHSL2RGB
void registerMessageBarFunctions();     // function/msgbarfuncs.cpp: TIMEFROMSTART, KEYTOGGLE
void registerTMsgBar();                 // classes/tmsgbar.cpp (+ _paint)
void registerTMsgItem();                // classes/tmsgitem.cpp
void registerTBar();                    // classes/tbar.cpp (+ _dock, _paint, _save)
void registerTGet();                    // classes/tget.cpp (+ _keys, _spin): TGet, TClipGet, LXGETNEW, SETGETCOLORFOCUS
void registerTListBox();                // classes/tlistbox.cpp
void registerTComboBox();               // classes/tcombobox.cpp (+ _search)
void registerTMultiGet();               // classes/tmultiget.cpp
void registerMemoEdit();                // function/memoedit.cpp: MEMOEDIT
void registerLabelClasses();            // classes/tsay.cpp: TSay, TRSay
void registerTButton();                 // classes/tbutton.cpp
void registerTButtonBmp();              // classes/tbuttonbmp.cpp
void registerTCheckBox();               // classes/tcheckbox.cpp
void registerRadioClasses();            // classes/tradio.cpp: TRadio, TRadMenu
void registerTGroup();                  // classes/tgroup.cpp
void registerTMeter();                  // classes/tmeter.cpp
void registerTVMeter();                 // classes/tvmeter.cpp: TVMeter, PINTA
void registerTChatter();                // classes/tchatter.cpp: TChatter
void registerTScrollBar();              // classes/tscrollbar.cpp
void registerTFolder();                 // classes/tfolder.cpp: TFolder, SYSWAIT
void registerCanvasFunctions();         // function/canvasfuncs.cpp: COMPATDC, BITBLT, NDAYSMONTH, SENO, ...
void registerTTreeItem();               // classes/ttreeitem.cpp: TTreeItem, TLinkList, GETTREEBMPS
void registerTreeFunctions();           // function/treefuncs.cpp: TREEBEGIN, _TREEITEM, TREEEND, TREEFREE, ...
void registerWaitFunctions();           // function/waitfuncs.cpp: WAITSECONDS, STOPUNTIL, MSGRUN, MSGWAIT
void registerMsgGet();                  // function/msgget.cpp: MSGGET
void registerTDatePick();               // classes/tdatepick.cpp: TDatePick, TTimePick
void registerTC5Bitmap();               // classes/tc5bitmap.cpp: TC5Bitmap
void registerTC5Tip();                  // classes/tc5tip.cpp: TC5Tip
void registerTDlgFind();                // classes/tdlgfind.cpp: TDlgFind, DLGFINDTEXT
void registerTCalendar();               // classes/tcalendar.cpp (+ _paint)
// The table object and the work-area tools (portable): source/data/datatools.h.
inline void registerDataTools() { data::registerDataTools(); }
void registerTWBrowse();                // classes/twbrowse.cpp (+ _nav, _paint, _mouse, _edit)
void registerBrowseRowFunctions();      // function/wbrwline.cpp: WBRWLINE
void registerBrowseScopeFunctions();    // function/browsescope.cpp: BUILDSKIP, BRWGOTO, BRWGOBOTTOM, _AFIELDS, DATESEEK
void registerBrowseDialogFunctions();   // function/wbrowsedialog.cpp: WBROWSE, EDITCELL, RECMODIFY, RECDELETE, REPORT
void registerTCBrowse();                // classes/tcbrowse.cpp (+ _paint, _mouse, _seek): TCBrowse
void registerTCColumn();                // classes/tccolumn.cpp: TCColumn

void registerTOleAuto();               // classes/toleauto.cpp: TOleAuto
void registerPdfFunctions();            // function/pdffuncs.cpp: CHECKPDF, CONFIGPDF, F_CAMIMPRE, RESTAURAIMPRES, REP2PDF
// Printing.
void registerPrinterLayerFunctions();   // function/printerlayer.cpp: PRINTERINIT, GETPRINTDC, STARTDOC, PRNSETCOPIES, ...
void registerTPrinter();                // classes/tprinter.cpp (+ _output)
void registerPrintJobFunctions();       // function/printjob.cpp: PRINTBEGIN, PAGEBEGIN, PAGEEND, PRINTEND, CTMPNAME
void registerPreviewFunctions();        // function/previewfuncs.cpp: SETMAXPRVWND, SETMULTIPREVIEW, WMF2EMF, PLAYEMF, GETMSGINFO, ...
// The report engine.
void registerTReport();                 // classes/treport.cpp (+ _layout, _page): TReport
void registerReportParts();             // classes/trparts.cpp: TRColumn, TRGroup, TRLine
void registerTRFile();                  // classes/trfile.cpp: TRFile
void registerReportFunctions();         // function/reportfuncs.cpp: RPTBEGIN, RPTADDCOLUMN, RPTADDGROUP, RPTEND
// The extended browse's window.
void registerTXBrowse();                // classes/txbrowse.cpp (+ _paint, _input, _edit, _report): TXBrowse over source/data's model
void registerXBrowseFunctions();        // function/xbrowsefuncs.cpp: XBROWSE, XBROWSENEW, TXBROWS, SETKINETIC, CLIPTEXTASARRAY
// Office automation.
void registerTExcelScript();            // classes/texcelscript.cpp (+ _cells, _sheets): TExcelScript
void registerExcelFunctions();          // function/excelfuncs.cpp: CMAKERANGE, CLETTER2COLUMN, NUMGETDECIMALS
// The print preview.
void registerTMetaFile();               // classes/tmetafile.cpp: TMetaFile
void registerTMultiPreview();           // classes/tmultipreview.cpp (+ _view, _print): TMultiPreview
// The ActiveX host and the word processor's automation.
void registerActiveXFunctions();        // function/activexfuncs.cpp: CREATEACTIVEX, ACTXEND, ACTXSETLOCATION, ACTXPDISP, ...
void registerTActiveX();                // classes/tactivex.cpp: TActiveX
void registerTWord();                   // classes/tword.cpp: TWord
void registerWordFunctions();           // function/wordfuncs.cpp: DELLASTWORD

}  // namespace win

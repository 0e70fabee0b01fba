// Controls and editors: every control of a dialog or window but the grid.
//
// Owns: TSay, TGet (with its edit buffer, keys and spinner), TButton, TButtonBmp, TCheckBox,
// TRadio and TRadMenu, TListBox, TComboBox, TGroup, TMeter and TVMeter, TScrollBar, TFolder,
// TTreeItem and the tree builder, TDatePick, TCalendar, TMultiGet with MEMOEDIT, TActiveX,
// TDlgFind, the picture controls (TBitmap, TImage, TIcon, TBtnBmp, TC5Bitmap, TC5Tip), the cursor
// and clipboard objects that take their pictures (TCursor, TClipBoard) and the
// ready-made dialogs (ALERT and DECIS, MSGGET, the waits); stdcontrol.h holds what the controls
// over the system's own window classes share. Their state (controlstate.h, controlState()): the
// trees' connector pictures and the tree builder's lists, level and default pictures.
//
//   New (@ ... ) or ReDefine (a template's item) ──> the control's window ──messages──> its
//       methods (core/tcontrol) ──> bValid, bWhen, bAction, bChange; bSetGet reads and writes
//       the value
//
// A control lives as long as its window; End or the parent's destruction frees its fonts,
// brushes and pictures.
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerTCursor();                 // tcursor.cpp
void registerTClipBoard();              // tclipboard.cpp
void registerAlertFunctions();         // alert.cpp: ALERT, DECIS
void registerTabFunctions();           // tabfuncs.cpp: TABCTRLADD, TABSETITEM, ...
void registerDatePickFunctions();      // datepick.cpp: INITCOMMON, SETDATEPICK, GETDATEPICK
void registerTBitmap();                 // tbitmap.cpp (+ _scroll, _paint)
void registerTImage();                  // timage.cpp
void registerTIcon();                   // ticon.cpp
void registerTBtnBmp();                 // tbtnbmp.cpp (+ _paint)
void registerTGet();                    // tget.cpp (+ _keys, _spin): TGet, TClipGet, LXGETNEW, SETGETCOLORFOCUS
void registerTListBox();                // tlistbox.cpp
void registerTComboBox();               // tcombobox.cpp (+ _search)
void registerTMultiGet();               // tmultiget.cpp
void registerMemoEdit();                // memoedit.cpp: MEMOEDIT
void registerLabelClasses();            // tsay.cpp: TSay, TRSay
void registerTButton();                 // tbutton.cpp
void registerTButtonBmp();              // tbuttonbmp.cpp
void registerTCheckBox();               // tcheckbox.cpp
void registerRadioClasses();            // tradio.cpp: TRadio, TRadMenu
void registerTGroup();                  // tgroup.cpp
void registerTMeter();                  // tmeter.cpp
void registerTVMeter();                 // tvmeter.cpp: TVMeter, PINTA
void registerTScrollBar();              // tscrollbar.cpp
void registerTFolder();                 // tfolder.cpp: TFolder, SYSWAIT
void registerTTreeItem();               // ttreeitem.cpp: TTreeItem, TLinkList, GETTREEBMPS
void registerTreeFunctions();           // treefuncs.cpp: TREEBEGIN, _TREEITEM, TREEEND, TREEFREE, ...
void registerWaitFunctions();           // waitfuncs.cpp: WAITSECONDS, STOPUNTIL, MSGRUN, MSGWAIT
void registerMsgGet();                  // msgget.cpp: MSGGET
void registerTDatePick();               // tdatepick.cpp: TDatePick, TTimePick
void registerTC5Bitmap();               // tc5bitmap.cpp: TC5Bitmap
void registerTC5Tip();                  // tc5tip.cpp: TC5Tip
void registerTDlgFind();                // tdlgfind.cpp: TDlgFind, DLGFINDTEXT
void registerTCalendar();               // tcalendar.cpp (+ _paint)
void registerActiveXFunctions();        // activexfuncs.cpp: CREATEACTIVEX, ACTXEND, ACTXSETLOCATION, ACTXPDISP, ...
void registerTActiveX();                // tactivex.cpp: TActiveX

}  // namespace win

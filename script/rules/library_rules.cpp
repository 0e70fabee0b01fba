// Window-library statements (DEFINE WINDOW, @ ... BUTTON, ACTIVATE DIALOG, MENU, ...) into calls of
// the window classes, and the library's constants.
#include "script/rules/rule_texts.h"

namespace script::rules {

// Holds, as one string constant, the window library's numeric constants and the directives that
// turn its statements into object calls. DEFINE and @ statements become constructor calls,
// REDEFINE statements attach objects to controls known by a number, and ACTIVATE statements call a
// method on an object made earlier. Menus, print jobs and trees are built by paired opening and
// closing calls that rely on statement order. The last rules cover small language additions such
// as DEFAULT, DO ... UNTIL and RELEASE. Results are rescanned, so constants and helpers like
// bSETGET are expanded inside the calls they produce.
const char* const kLibrary = R"CH(
#define _LUMTRAX_CH
#define LXCOPYRIGHT "(c) 2001"
#define LXVERSION "LXH Pre-release - April 2001"
#define LXDESCRIPTION "Window class library"
#define Browse WBrowse
#define _DIALOG_CH
#define _FONT_CH
#define LF_HEIGHT 1
#define LF_WIDTH 2
#define LF_ESCAPEMENT 3
#define LF_ORIENTATION 4
#define LF_WEIGHT 5
#define LF_ITALIC 6
#define LF_UNDERLINE 7
#define LF_STRIKEOUT 8
#define LF_CHARSET 9
#define LF_OUTPRECISION 10
#define LF_CLIPPRECISION 11
#define LF_QUALITY 12
#define LF_PITCHANDFAMILY 13
#define LF_FACENAME 14
#define _INI_CH
#define _MENU_CH
#define _PRINT_CH
#define _COLORS_CH
#define CLR_BLACK 0
#define CLR_BLUE 8388608
#define CLR_GREEN 32768
#define CLR_CYAN 8421376
#define CLR_RED 128
#define CLR_MAGENTA 8388736
#define CLR_BROWN 32896
#define CLR_HGRAY 12632256
#define CLR_LIGHTGRAY 12632256
#define CLR_GRAY 8421504
#define CLR_HBLUE 16711680
#define CLR_HGREEN 65280
#define CLR_HCYAN 16776960
#define CLR_HRED 255
#define CLR_HMAGENTA 16711935
#define CLR_YELLOW 65535
#define CLR_WHITE 16777215
#define _DLL_CH
#define _C_TYPES
#define VOID 0
#define BYTE 1
#define CHAR 2
#define WORD 3
#define _INT 4
#define BOOL 5
#define HDC 6
#define LONG 7
#define STRING 8
#define LPSTR 9
#define PTR 10
#define _DOUBLE 11
#define DWORD 12
#define _FOLDER_CH
#define _OBJECTS_CH
#define _ODBC_CH
#define _DDE_CH
#define WM_DDE_FIRST 992
#define WM_DDE_INITIATE 992
#define WM_DDE_TERMINATE 993
#define WM_DDE_ADVISE 994
#define WM_DDE_UNADVISE 995
#define WM_DDE_ACK 996
#define WM_DDE_DATA 997
#define WM_DDE_REQUEST 998
#define WM_DDE_POKE 999
#define WM_DDE_EXECUTE 1000
#define WM_DDE_LAST 1000
#define _VIDEO_CH
#define VK_LBUTTON 1
#define VK_RBUTTON 2
#define VK_CANCEL 3
#define VK_MBUTTON 4
#define VK_BACK 8
#define VK_TAB 9
#define VK_CLEAR 12
#define VK_RETURN 13
#define VK_SHIFT 16
#define VK_CONTROL 17
#define VK_MENU 18
#define VK_PAUSE 19
#define VK_CAPITAL 20
#define VK_ESCAPE 27
#define VK_SPACE 32
#define VK_PRIOR 33
#define VK_NEXT 34
#define VK_END 35
#define VK_HOME 36
#define VK_LEFT 37
#define VK_UP 38
#define VK_RIGHT 39
#define VK_DOWN 40
#define VK_SELECT 41
#define VK_PRINT 42
#define VK_EXECUTE 43
#define VK_SNAPSHOT 44
#define VK_INSERT 45
#define VK_DELETE 46
#define VK_HELP 47
#define VK_NUMPAD0 96
#define VK_NUMPAD1 97
#define VK_NUMPAD2 98
#define VK_NUMPAD3 99
#define VK_NUMPAD4 100
#define VK_NUMPAD5 101
#define VK_NUMPAD6 102
#define VK_NUMPAD7 103
#define VK_NUMPAD8 104
#define VK_NUMPAD9 105
#define VK_MULTIPLY 106
#define VK_ADD 107
#define VK_SEPARATOR 108
#define VK_SUBTRACT 109
#define VK_DECIMAL 110
#define VK_DIVIDE 111
#define VK_F1 112
#define VK_F2 113
#define VK_F3 114
#define VK_F4 115
#define VK_F5 116
#define VK_F6 117
#define VK_F7 118
#define VK_F8 119
#define VK_F9 120
#define VK_F10 121
#define VK_F11 122
#define VK_F12 123
#define VK_F13 124
#define VK_F14 125
#define VK_F15 126
#define VK_F16 127
#define VK_F17 128
#define VK_F18 129
#define VK_F19 130
#define VK_F20 131
#define VK_F21 132
#define VK_F22 133
#define VK_F23 134
#define VK_F24 135
#define VK_NUMLOCK 144
#define VK_SCROLL 145
#define ACC_NORMAL 1
#define ACC_SHIFT 4
#define ACC_CONTROL 8
#define ACC_ALT 16
#define _TREE_CH
#define _WINAPI_CH
#define FM_CLICK 2048
#define FM_SCROLLUP 2049
#define FM_SCROLLDOWN 2050
#define FM_SCROLLPGUP 2051
#define FM_SCROLLPGDN 2052
#define FM_CHANGE 2053
#define FM_COLOR 2054
#define FM_MEASURE 2055
#define FM_DRAW 2056
#define FM_LOSTFOCUS 2057
#define FM_THUMBPOS 2058
#define FM_CLOSEAREA 2059
#define FM_VBXEVENT 2060
#define FM_HELPF1 2061
#define FM_THUMBTRACK 2062
#define FM_DROPOVER 2063
#define FM_CHANGEFOCUS 2064
#define WM_ASYNCSELECT 2065
#define FM_CLOSEUP 2066
#define WM_TASKBAR 2067
#define IDOK 1
#define ID_OK 1
#define IDCANCEL 2
#define BN_CLICKED 0
#define CS_VREDRAW 1
#define CS_HREDRAW 2
#define CS_GLOBALCLASS 16384
#define CS_OWNDC 32
#define CS_CLASSDC 64
#define CS_PARENTDC 128
#define CS_BYTEALIGNCLIENT 4096
#define CS_BYTEALIGNWINDOW 8192
#define WS_OVERLAPPED 0
#define WS_POPUP 2147483648
#define WS_CHILD 1073741824
#define WS_CLIPSIBLINGS 67108864
#define WS_CLIPCHILDREN 33554432
#define WS_VISIBLE 268435456
#define WS_DISABLED 134217728
#define WS_MINIMIZE 536870912
#define WS_MAXIMIZE 16777216
#define WS_CAPTION 12582912
#define WS_BORDER 8388608
#define WS_DLGFRAME 4194304
#define WS_VSCROLL 2097152
#define WS_HSCROLL 1048576
#define WS_SYSMENU 524288
#define WS_THICKFRAME 262144
#define WS_MINIMIZEBOX 131072
#define WS_MAXIMIZEBOX 65536
#define WS_GROUP 131072
#define WS_TABSTOP 65536
#define WS_OVERLAPPEDWINDOW 13565952
#define WS_POPUPWINDOW 2156396544
#define WS_CHILDWINDOW 1073741824
#define ES_LEFT 0
#define ES_RIGHT 2
#define ES_MULTILINE 4
#define ES_AUTOHSCROLL 128
#define ES_READONLY 2048
#define ES_WANTRETURN 4096
#define WM_NULL 0
#define WM_DESTROY 2
#define WM_MOVE 3
#define WM_SIZE 5
#define WM_SETFOCUS 7
#define WM_KILLFOCUS 8
#define WM_PAINT 15
#define WM_CLOSE 16
#define WM_QUERYENDSESSION 17
#define WM_QUIT 18
#define WM_SYSCOLORCHANGE 21
#define WM_ENDSESSION 22
#define WM_SYSTEMERROR 23
#define WM_WININICHANGE 26
#define WM_DEVMODECHANGE 27
#define WM_FONTCHANGE 29
#define WM_TIMECHANGE 30
#define WM_SPOOLERSTATUS 42
#define WM_COMPACTING 65
#define WM_GETDLGCODE 135
#define WM_CHAR 258
#define WM_COMMAND 273
#define WM_MOUSEMOVE 512
#define WM_LBUTTONDOWN 513
#define WM_LBUTTONUP 514
#define WM_RBUTTONDOWN 516
#define WM_RBUTTONUP 517
#define WM_KEYDOWN 256
#define WM_KEYUP 257
#define WM_INITDIALOG 272
#define WM_TIMER 275
#define WM_HSCROLL 276
#define WM_VSCROLL 277
#define WM_QUERYNEWPALETTE 783
#define WM_PALETTEISCHANGING 784
#define WM_PALETTECHANGED 785
#define WM_USER 1024
#define DS_SYSMODAL 2
#define DS_MODALFRAME 128
#define DLGC_WANTARROWS 1
#define DLGC_WANTTAB 2
#define DLGC_WANTALLKEYS 4
#define DLGC_WANTCHARS 128
#define LBS_NOTIFY 1
#define LBS_SORT 2
#define LBS_OWNERDRAWFIXED 16
#define LBS_USETABSTOPS 128
#define LBS_NOINTEGRALHEIGHT 256
#define LBS_WANTKEYBOARDINPUT 1024
#define LBS_DISABLENOSCROLL 4096
#define LBS_STANDARD 10485763
#define CBS_SIMPLE 1
#define CBS_DROPDOWN 2
#define CBS_DROPDOWNLIST 3
#define CBS_OWNERDRAWFIXED 16
#define CBS_AUTOHSCROLL 64
#define CBS_OEMCONVERT 128
#define CBS_SORT 256
#define CBS_DISABLENOSCROLL 2048
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SBS_HORZ 0
#define SBS_VERT 1
#define BS_PUSHBUTTON 0
#define BS_DEFPUSHBUTTON 1
#define BS_CHECKBOX 2
#define BS_AUTOCHECKBOX 3
#define BS_GROUPBOX 7
#define BS_AUTORADIOBUTTON 9
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define SS_BLACKRECT 4
#define SS_WHITERECT 6
#define SS_WHITEFRAME 9
#define SS_LEFT 0
#define SS_SIMPLE 11
#define DLGINIT 240
#define FN_UNZIP 1
#define Set3dLook Set3DLook
#define CRLF Chr( 13 ) + Chr( 10 )
#define bSETGET(x) {|u| If( PCount() == 0, x, x := u )}
#xtranslate RGB( <r>, <g>, <b> ) => ( <r> + ( <g> * 256 ) + ( <b> * 65536 ) )
#xtranslate NOREF( <x> ) => ( <x> )
#xtranslate DLL32( <x,...> ) => DllCall32( <x> )
#xtranslate _PARM_BLOCK_10_( <f> ) => {|p1, p2, p3, p4, p5, p6, p7, p8, p9, p10| <f>( p1, p2, p3, p4, p5, p6, p7, p8, p9, p10 )}
#xcommand SET 3DLOOK <x:ON,OFF,&> => Set3dLook( Upper( <(x)> ) == "ON" )
#xcommand SET RESOURCES TO [<(n1)>] [, <(n2)>] => SetResources( <(n1)>, <(n2)> )
#xcommand SET RESOURCES TO => FreeResources()
#xcommand SET HELPFILE TO <(f)> => SetHelpFile( <(f)> )
#xcommand SET HELP TOPIC TO <t> => HelpSetTopic( <t> )
#xcommand SET MESSAGE OF <oWnd> TO [<cMsg>] [<center: CENTER, CENTERED>] [FONT <oFont>] [<clock: CLOCK, TIME>] [<date: DATE>] [<kbd: KEYBOARD>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => <oWnd>:oMsgBar := TMsgBar():New( <oWnd>, <cMsg>, <.center.>, <.clock.>, <.date.>, <.kbd.>, <nFore>, <nBack>, <oFont> )
#xcommand SET FONT OF <oWnd> TO <oFont> => <oWnd>:SetFont( <oFont> )
#xcommand SET COLOR OF <oWnd> TO <nFore> [, <nBack>] => <oWnd>:SetColor( <nFore>, <nBack> )
#xcommand SET TIMER [<oTmr>] [OF <oWnd>] INTERVAL <n> ACTION <act,...> => [<oTmr> :=] TTimer():New( <n>, [{|| <act>}], <oWnd> )
#xcommand SET MENU OF <oWnd> TO <oMenu> => <oWnd>:SetMenu( <oMenu> )
#xcommand SET MULTIPLE <x:ON,OFF,&> => SetMultiple( Upper( <(x)> ) == "ON" )
#xcommand SET CURSOR OF <oWnd> TO <oCursor> => <oWnd>:oCursor := <oCursor>
#xcommand REDEFINE BUTTONBMP [<oCtl>] [ID <nId>] [OF <oDlg>] [ACTION <act,...>] [BITMAP <cBmp>] [PROMPT <cPrompt>] [HELPID <nHelp>] [<pos: TEXTTOP, TEXTBOTTOM, TEXTLEFT, TEXTRIGHT>] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] [<cancel: CANCEL>] [TOOLTIP <cTip>] => [<oCtl> :=] TButtonBmp():ReDefine( <nId>, [{|Self| <act>}], <oDlg>, <nHelp>, <cMsg>, <.update.>, <{when}>, <{valid}>, <cPrompt>, <.cancel.>, <(pos)>, <cBmp>, <cTip> )
#xcommand REDEFINE BUTTON [<oCtl>] [PROMPT <cPrompt>] [ID <nId>] [OF <oDlg>] [ACTION <act,...>] [HELPID <nHelp>] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] [<cancel: CANCEL>] [<pos: TEXTTOP, TEXTBOTTOM, TEXTLEFT, TEXTRIGHT>] => [<oCtl> :=] TButton():ReDefine( <nId>, [{|Self| <act>}], <oDlg>, <nHelp>, <cMsg>, <.update.>, <{when}>, <{valid}>, <cPrompt>, <.cancel.>, <(pos)> )
#xcommand REDEFINE BTNBMP [<oCtl>] [ID <nId>] [OF <oDlg>] [RESOURCE <cRes1> [, <cRes2>]] [FILE <cFile1> [, <cFile2>]] [ACTION <act,...>] [PROMPT <cPrompt>] [TOOLTIP <cTip>] [MESSAGE <cMsg>] [WHEN <when>] [<flat: FLAT>] [FONT <oFont>] => [<oCtl> :=] TBtnBmp():ReDefine( <nId>, <oDlg>, <cRes1>, <cRes2>, <cFile1>, <cFile2>, [{|Self| <act>}], <cPrompt>, <cTip>, <cMsg>, <{when}>, <.flat.>, <oFont> )
#xcommand REDEFINE SAY [<oCtl>] [PROMPT <cText>] [ID <nId>] [OF <oDlg>] [PICTURE <cPict>] [<update: UPDATE>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<transparent: TRANSPARENT>] [<adjust: ADJUST>] => [<oCtl> :=] TSay():ReDefine( <nId>, [{|| <cText>}], <oDlg>, <cPict>, <nFore>, <nBack>, <.update.>, <oFont>, <.transparent.>, <.adjust.> )
#xcommand REDEFINE GET [<oCtl> VAR] <uVar> [ID <nId>] [OF <oDlg>] [PICTURE <cPict>] [VALID <valid>] [WHEN <when>] [<pass: PASSWORD>] [<ro: READONLY, NO MODIFY>] [ON CHANGE <chg>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] => [<oCtl> :=] TGet():ReDefine( <nId>, bSETGET( <uVar> ), <oDlg>, NIL, <cPict>, <{valid}>, <nFore>, <nBack>, <oFont>, NIL, <cMsg>, .F., <{when}>, <{chg}>, <.ro.> )
#xcommand REDEFINE GET [<oCtl> VAR] <uVar> MEMO [ID <nId>] [OF <oDlg>] [<ro: READONLY, NO MODIFY>] [VALID <valid>] [WHEN <when>] [ON CHANGE <chg>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oCtl> :=] TMultiGet():ReDefine( <nId>, bSETGET( <uVar> ), <oDlg>, NIL, <nFore>, <nBack>, <oFont>, NIL, NIL, .F., <{when}>, <.ro.>, <{valid}>, <{chg}> )
#xcommand REDEFINE CHECKBOX [<oCtl> VAR] <lVar> [ID <nId>] [OF <oDlg>] [PROMPT <cPrompt>] [HELPID <nHelp>] [ON CHANGE <chg>] [VALID <valid>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] => [<oCtl> :=] TCheckBox():ReDefine( <nId>, bSETGET( <lVar> ), <oDlg>, <nHelp>, <{chg}>, <{valid}>, <nFore>, <nBack>, <cMsg>, <.update.>, <{when}>, <cPrompt> )
#xcommand REDEFINE RADIO [<oCtl> VAR] <nVar> [ID <ids,...>] [OF <oDlg>] [HELPID <helps,...>] [ON CHANGE <chg>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] => [<oCtl> :=] TRadMenu():Redefine( bSETGET( <nVar> ), <oDlg>, [{ <helps> }], { <ids> }, <{chg}>, <nFore>, <nBack>, <cMsg>, <.update.>, <{when}>, <{valid}> )
#xcommand REDEFINE LISTBOX [<oCtl> VAR] <cVar> [ID <nId>] [OF <oDlg>] [ITEMS <aItems>] [ON CHANGE <chg>] [ON DBLCLICK <dbl>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] => [<oCtl> :=] TListBox():ReDefine( <nId>, bSETGET( <cVar> ), <aItems>, <{chg}>, <oDlg>, NIL, NIL, <{valid}>, NIL, <nFore>, <nBack>, <{dbl}>, <cMsg>, .F., <{when}> )
#xcommand REDEFINE LISTBOX [<oCtl>] FIELDS [<flds,...>] [ID <nId>] [OF <oDlg>] [ALIAS <cAlias>] [HEADERS <heads,...>] [SIZES <sizes,...>] [ON CHANGE <chg>] [ON DBLCLICK <dbl>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oCtl> :=] TWBrowse():ReDefine( <nId>, {|| { <flds> } }, <oDlg>, { <heads> }, { <sizes> }, NIL, NIL, NIL, <{chg}>, <{dbl}>, NIL, <oFont>, NIL, <nFore>, <nBack>, NIL, .F., <cAlias>, <{when}> )
#xcommand REDEFINE COMBOBOX [<oCtl> VAR] <cVar> [ID <nId>] [OF <oDlg>] [ITEMS <aItems>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] => [<oCtl> :=] TComboBox():ReDefine( <nId>, bSETGET( <cVar> ), <aItems>, <oDlg>, NIL, <{valid}>, <{chg}>, <nFore>, <nBack>, <cMsg>, .F., <{when}> )
#xcommand REDEFINE SCROLLBAR [<oCtl>] [ID <nId>] [OF <oDlg>] [RANGE <nMin>, <nMax>] [PAGESTEP <nPg>] [ON UP <up>] [ON DOWN <dn>] [ON PAGEUP <pgup>] [ON PAGEDOWN <pgdn>] [ON THUMBPOS <th>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] => [<oCtl> :=] TScrollBar():ReDefine( <nId>, <nMin>, <nMax>, <nPg>, <oDlg>, [{|| <up>}], [{|| <dn>}], [{|| <pgup>}], [{|| <pgdn>}], [{|nPos| <th>}], <nFore>, <nBack>, <cMsg>, <.update.>, <{when}>, <{valid}> )
#xcommand REDEFINE METER [<oCtl> VAR] <nActual> [ID <nId>] [OF <oDlg>] [TOTAL <nTotal>] [<update: UPDATE>] [FONT <oFont>] [PROMPT <cPrompt>] [<noPct: NOPERCENTAGE>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [BARCOLOR <nClrBar> [, <nClrBText>]] => [<oCtl> :=] TMeter():ReDefine( <nId>, bSETGET( <nActual> ), <nTotal>, <oDlg>, <.update.>, <oFont>, <cPrompt>, <.noPct.>, <nBack>, <nFore>, <nClrBar>, <nClrBText> )
#xcommand REDEFINE VMETER [<oCtl> VAR] <nActual> [ID <nId>] [OF <oDlg>] [TOTAL <nTotal>] [<update: UPDATE>] [FONT <oFont>] [PROMPT <cPrompt>] [<noPct: NOPERCENTAGE>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [BARCOLOR <nBar1> [, <nBar2>]] [KIND <nKind>] [<vertical: VERTICAL>] => [<oCtl> :=] TVMeter():ReDefine( <nId>, bSETGET( <nActual> ), <nTotal>, <oDlg>, <.update.>, <oFont>, <cPrompt>, <.noPct.>, <nBack>, <nFore>, { <nBar1>, <nBar2> }, <nKind>, <.vertical.> )
#xcommand REDEFINE GROUP [<oCtl>] [LABEL <cLabel>] [ID <nId>] [OF <oDlg>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<transparent: TRANSPARENT>] => [<oCtl> :=] TGroup():ReDefine( <nId>, <cLabel>, <oDlg>, <nFore>, <nBack>, <oFont>, <.transparent.> )
#xcommand REDEFINE BITMAP [<oCtl>] [ID <nId>] [OF <oDlg>] [NAME <cRes>] [FILE <cFile>] [<noBorder: NOBORDER, NO BORDER>] [<adjust: ADJUST>] [ON CLICK <click>] => [<oCtl> :=] TBitmap():ReDefine( <nId>, <oDlg>, <cRes>, <cFile>, <.noBorder.>, <.adjust.>, [{|nRow, nCol, nKeyFlags| <click>}] )
#xcommand REDEFINE IMAGE [<oCtl>] [ID <nId>] [OF <oDlg>] [NAME <cRes>] [FILE <cFile>] [<adjust: ADJUST>] [ON CLICK <click>] => [<oCtl> :=] TImage():ReDefine( <nId>, <oDlg>, <cRes>, <cFile>, <.adjust.>, [{|nRow, nCol, nKeyFlags| <click>}] )
#xcommand REDEFINE ICON [<oCtl>] [ID <nId>] [OF <oDlg>] [NAME <cRes>] [FILE <cFile>] [ON CLICK <click>] => [<oCtl> :=] TIcon():ReDefine( <nId>, <oDlg>, <cRes>, <cFile>, [{|| <click>}] )
#xcommand REDEFINE FOLDER [<oCtl>] [ID <nId>] [OF <oDlg>] [PROMPT <prompts,...>] [DIALOGS <dlgs,...>] [OPTION <nOpt>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [ON CHANGE <chg>] [<allWidth: ADJUST>] [HELPID <helps,...>] => [<oCtl> :=] TFolder():ReDefine( <nId>, { <prompts> }, { <dlgs> }, <oDlg>, <nOpt>, <nFore>, <nBack>, [{|nOption, nOldOption| <chg>}], <.allWidth.>, [{ <helps> }] )
#xcommand REDEFINE DATEPICK [<oCtl> VAR] <dVar> [ID <nId>] [OF <oDlg>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oCtl> :=] TDatePick():ReDefine( <nId>, <oDlg>, bSETGET( <dVar> ), <{chg}>, <{valid}>, <{when}>, <oFont>, <nFore>, <nBack> )
#xcommand REDEFINE RICHEDIT [<oCtl> VAR] <cVar> [ID <nId>] [OF <oDlg>] [<ro: READONLY, NO MODIFY>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] => [<oCtl> :=] TRichEdit():ReDefine( <nId>, bSETGET( <cVar> ), <oDlg>, , <oFont>, , <.ro.>, , , , , <{when}>, <{valid}>, <{chg}> )
#xcommand REDEFINE CALENDAR [<oCtl> VAR] <dVar> [ID <nId>] [OF <oDlg>] [ON CHANGE <chg>] [ON DBLCLICK <dbl>] [FONT <oFont>] => [<oCtl> :=] TCalendar():ReDefine( <nId>, <oDlg>, bSETGET( <dVar> ), <{chg}>, <{dbl}>, <oFont> )
#xcommand REDEFINE ACTIVEX [<oCtl>] [ID <nId>] [OF <oDlg>] [PROGID <cProgId>] => [<oCtl> :=] TActiveX():ReDefine( <nId>, <oDlg>, <cProgId> )
#xcommand REDEFINE FGET [<oCtl> VAR] <cVar> [ID <nId>] [OF <oDlg>] [<ro: READONLY, NO MODIFY>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] => [<oCtl> :=] TFGet():ReDefine( <nId>, <oDlg>, bSETGET( <cVar> ), <.ro.>, <{chg}>, <{valid}>, <{when}>, <oFont> )
#xcommand DEFINE WINDOW <oWnd> [<mdi: MDI>] [<child: MDICHILD>] [TITLE <cTitle>] [FROM <nTop>, <nLeft> TO <nBottom>, <nRight>] [STYLE <nStyle>] [MENU <oMenu>] [BRUSH <oBrush>] [ICON <oIcon>] [OF <oParent>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<vscroll: VSCROLL, VERTICAL SCROLL>] [<hscroll: HSCROLL, HORIZONTAL SCROLL>] [<pixel: PIXEL>] => <oWnd> := if( <.mdi.>, TMdiFrame(), if( <.child.>, TMdiChild(), TWindow() ) ):New( <nTop>, <nLeft>, <nBottom>, <nRight>, <cTitle>, <nStyle>, <oMenu>, <oBrush>, <oIcon>, <oParent>, <.vscroll.>, <.hscroll.>, <nFore>, <nBack>, <.pixel.> )
#xcommand DEFINE WINDOW <oWnd> MDI [TITLE <cTitle>] [FROM <nTop>, <nLeft> TO <nBottom>, <nRight>] [STYLE <nStyle>] [MENU <oMenu>] [BRUSH <oBrush>] [ICON <oIcon>] [OF <oParent>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<vscroll: VSCROLL, VERTICAL SCROLL>] [<hscroll: HSCROLL, HORIZONTAL SCROLL>] [<pixel: PIXEL>] => <oWnd> := TMdiFrame():New( <nTop>, <nLeft>, <nBottom>, <nRight>, <cTitle>, <nStyle>, <oMenu>, <oBrush>, <oIcon>, <oParent>, <.vscroll.>, <.hscroll.>, <nFore>, <nBack>, <.pixel.> )
#xcommand DEFINE WINDOW <oWnd> MDICHILD [TITLE <cTitle>] [FROM <nTop>, <nLeft> TO <nBottom>, <nRight>] [STYLE <nStyle>] [MENU <oMenu>] [BRUSH <oBrush>] [ICON <oIcon>] [OF <oParent>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<vscroll: VSCROLL, VERTICAL SCROLL>] [<hscroll: HSCROLL, HORIZONTAL SCROLL>] [<pixel: PIXEL>] => <oWnd> := TMdiChild():New( <nTop>, <nLeft>, <nBottom>, <nRight>, <cTitle>, <nStyle>, <oMenu>, <oBrush>, <oIcon>, <oParent>, <.vscroll.>, <.hscroll.>, <nFore>, <nBack>, <.pixel.> )
#xcommand DEFINE DIALOG <oDlg> RESOURCE <cRes> [TITLE <cTitle>] [OF <oWnd>] [BRUSH <oBrush>] [ICON <oIcon>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => <oDlg> := TDialog():New( , , , , <cTitle>, <cRes>, , , , <nFore>, <nBack>, <oBrush>, <oWnd>, , <oIcon>, <oFont> )
#xcommand DEFINE DIALOG <oDlg> [TITLE <cTitle>] [FROM <nTop>, <nLeft> TO <nBottom>, <nRight>] [STYLE <nStyle>] [OF <oWnd>] [BRUSH <oBrush>] [ICON <oIcon>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<pixel: PIXEL>] => <oDlg> := TDialog():New( <nTop>, <nLeft>, <nBottom>, <nRight>, <cTitle>, , , , <nStyle>, <nFore>, <nBack>, <oBrush>, <oWnd>, <.pixel.>, <oIcon>, <oFont> )
#xcommand DEFINE FONT <oFont> [NAME <cName>] [SIZE <nWidth>, <nHeight>] [<bold: BOLD>] [<italic: ITALIC>] [<under: UNDERLINE>] [WEIGHT <nWeight>] [OF <oDev>] => <oFont> := TFont():New( <cName>, <nWidth>, <nHeight>, , <.bold.>, , , <nWeight>, <.italic.>, <.under.>, , , , , , <oDev> )
#xcommand DEFINE BRUSH [<oBrush>] [STYLE <cStyle>] [COLOR <nColor>] => [<oBrush> :=] TBrush():New( <(cStyle)>, <nColor> )
#xcommand DEFINE BRUSH [<oBrush>] RESOURCE <cRes> => [<oBrush> :=] TBrush():New( , , , <cRes> )
#xcommand DEFINE PEN <oPen> [STYLE <nStyle>] [WIDTH <nWidth>] [COLOR <nColor>] [OF <oWnd>] => <oPen> := TPen():New( <nStyle>, <nWidth>, <nColor>, <oWnd> )
#xcommand DEFINE BITMAP [<oBmp>] FILE <cFile> [OF <oWnd>] => [<oBmp> :=] TBitmap():Define( , <cFile>, <oWnd> )
#xcommand DEFINE BITMAP [<oBmp>] [RESOURCE <cRes>] [OF <oWnd>] => [<oBmp> :=] TBitmap():Define( <cRes>, , <oWnd> )
#xcommand DEFINE ICON <oIcon> FILE <cFile> [<when: WHEN> <cond>] => <oIcon> := TIcon():New( , , , <cFile>, , <.when.> )
#xcommand DEFINE ICON <oIcon> [RESOURCE <cRes>] => <oIcon> := TIcon():New( , , <cRes> )
#xcommand DEFINE CURSOR <oCursor> [RESOURCE <cRes>] [<type: ARROW, ICON, SIZENS, SIZEWE, SIZENWSE, SIZENESW, IBEAM, CROSS, SIZE, UPARROW, WAIT, HAND>] => <oCursor> := TCursor():New( <cRes>, <(type)> )
#xcommand DEFINE TIMER [<oTimer>] [INTERVAL <nInterval>] [ACTION <act,...>] [OF <oWnd>] => [<oTimer> :=] TTimer():New( <nInterval>, [{|| <act>}], <oWnd> )
#xcommand DEFINE BUTTONBAR [<oBar>] [SIZE <nWidth>, <nHeight>] [<_3d: 3D, 3DLOOK>] [<mode: TOP, LEFT, RIGHT, BOTTOM, FLOAT>] [OF <oWnd>] => [<oBar> :=] TBar():New( <oWnd>, <nWidth>, <nHeight>, <._3d.>, <(mode)> )
#xcommand DEFINE BUTTON [<oBtn>] [OF <oBar>] [<res: NAME, RESNAME, RESOURCE> <cRes1> [, <cRes2>]] [FILE <cFile1> [, <cFile2>]] [ACTION <act,...>] [<group: GROUP>] [MESSAGE <cMsg>] [TOOLTIP <cTip>] [PROMPT <cPrompt>] [WHEN <when>] => [<oBtn> :=] TBtnBmp():NewBar( <cRes1>, <cRes2>, <cFile1>, <cFile2>, <cMsg>, [{|This| <act>}], <.group.>, <oBar>, <cTip>, <{when}>, <cPrompt> )
#xcommand DEFINE MESSAGE [BAR] [<oMsg>] [OF <oWnd>] [PROMPT <cMsg>] [<center: CENTER, CENTERED>] [FONT <oFont>] [<clock: CLOCK, TIME>] [<date: DATE>] [<kbd: KEYBOARD>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oMsg> :=] TMsgBar():New( <oWnd>, <cMsg>, <.center.>, <.clock.>, <.date.>, <.kbd.>, <nFore>, <nBack>, <oFont> )
#xcommand DEFINE MSGITEM [<oItem>] [OF <oMsg>] [PROMPT <cPrompt>] [SIZE <nSize>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [ACTION <act,...>] => [<oItem> :=] TMsgItem():New( <oMsg>, <cPrompt>, <nSize>, <oFont>, <nFore>, <nBack>, [{|| <act>}] )
#xcommand DEFINE CLIPBOARD <oClp> [FORMAT <fmt: TEXT, OEMTEXT, BITMAP, DIF>] [OF <oWnd>] => <oClp> := TClipBoard():New( Upper( <(fmt)> ), <oWnd> )
#xcommand DEFINE DDE <oDde> [SERVICE <cService>] [TOPIC <cTopic>] [ITEM <cItem>] [ACTION <act>] [VALID <end>] => <oDde> := TDde():New( <cService>, <cTopic>, <cItem>, <{act}>, <{end}> )
#xcommand DEFINE IMAGE [<oImg>] [FILE <cFile>] [RESOURCE <cRes>] => [<oImg> :=] TImage():Define( <cRes>, <cFile> )
#xcommand ACTIVATE WINDOW <oWnd> [<show: ICONIZED, NORMAL, MAXIMIZED>] [ON [LEFT] CLICK <lClick>] [ON RIGHT CLICK <rClick>] [ON MOVE <move>] [ON RESIZE <resize>] [ON PAINT <paint>] [ON KEYDOWN <key>] [ON INIT <init>] [VALID <valid>] => <oWnd>:Activate( <(show)>, [{|nRow, nCol, nKeyFlags| <lClick>}], [{|nRow, nCol, nKeyFlags| <rClick>}], [{|nRow, nCol| <move>}], [{|nSizeType, nWidth, nHeight| <resize>}], [{|hDC, cPS| <paint>}], [{|nKey, nFlags| <key>}], [{|Self| <init>}], <{valid}> )
#xcommand ACTIVATE DIALOG <oDlg> [<center: CENTER, CENTERED>] [ON [LEFT] CLICK <lClick>] [ON INIT <init>] [ON PAINT <paint>] [ON RIGHT CLICK <rClick>] [VALID <valid>] => <oDlg>:Activate( <oDlg>:bLClicked [:= {|nRow, nCol, nFlags| <lClick>}], <oDlg>:bMoved, <oDlg>:bPainted [:= {|hDC, cPS| <paint>}], <.center.>, <{valid}>, .T., [{|Self| <init>}], <oDlg>:bRClicked [:= {|nRow, nCol, nFlags| <rClick>}] )
#xcommand ACTIVATE DIALOG <oDlg> NOWAIT [<center: CENTER, CENTERED>] [ON INIT <init>] [VALID <valid>] => <oDlg>:Activate( , , , <.center.>, <{valid}>, .F., [{|Self| <init>}] )
#xcommand ACTIVATE MENU <oMenu> [AT <nRow>, <nCol>] [OF <oWnd>] => <oMenu>:Activate( <nRow>, <nCol>, <oWnd> )
#xcommand ACTIVATE POPUP <oMenu> [AT <nRow>, <nCol>] [OF <oWnd>] => <oMenu>:Activate( <nRow>, <nCol>, <oWnd> )
#xcommand ACTIVATE TIMER <oTimer> => <oTimer>:Activate()
#xcommand ACTIVATE DDE <oDde> => <oDde>:Activate()
#xcommand ACTIVATE CLIPBOARD <oClp> => <oClp>:Open()
#xcommand ACTIVATE REPORT <oRpt> [FOR <for>] [WHILE <while>] [ON INIT <init>] [ON END <end>] => <oRpt>:Activate( <{for}>, <{while}>, [{|| <init>}], [{|| <end>}] )
#xcommand DEACTIVATE TIMER <oTimer> => <oTimer>:DeActivate()
#xcommand INI <oIni> [FILE <(cFile)>] [<disk: DISK>] => <oIni> := TIni():New( <(cFile)> )
#xcommand GET <uVar> [SECTION <cSection>] [ENTRY <cEntry>] [DEFAULT <uDefault>] [OF <oIni>] => <uVar> := <oIni>:Get( <cSection>, <cEntry>, <uDefault>, <uVar> )
#xcommand ENDINI =>
#xcommand MENU [<oMenu>] [<popup: POPUP>] => [<oMenu> :=] MenuBegin( <.popup.> )
#xcommand MENU [<oMenu>] RESOURCE <cRes> => [<oMenu> :=] TMenu():ReDefine( <cRes> )
#xcommand MENUITEM [<oItem> PROMPT] [<cPrompt>] [MESSAGE <cMsg>] [<checked: CHECK, CHECKED, MARK>] [<disabled: DISABLED>] [FILE <cBmpFile>] [RESOURCE <cResName>] [ACTION <act,...>] [BLOCK <bAction>] [ACCELERATOR <nState>, <nVirtKey>] [HELP ID <nHelpId>] [WHEN <when>] [<break: BREAK>] => [<oItem> :=] MenuAddItem( <cPrompt>, <cMsg>, <.checked.>, !<.disabled.>, [{|oMenuItem| <act>}], <cBmpFile>, <cResName>, , <bAction>, <.break.>, <nHelpId>, <nState>, <nVirtKey>, <{when}> )
#xcommand MRU <oMru> [INI <cIni>] [SECTION <cSection>] [SIZE <nItems>] [MESSAGE <cMsg>] [ACTION <act,...>] => <oMru> := TMru():New( <cIni>, <cSection>, <nItems>, <cMsg>, [{|cMruItem, oMenuItem| <act>}] )
#xcommand SEPARATOR [<oItem>] => [<oItem> :=] MenuAddItem()
#xcommand ENDMENU => MenuEnd()
#xcommand ENDSYSMENU => MenuEnd()
#xcommand PRINT [<oPrint>] [TITLE <cDoc>] [<user: FROM USER>] [<prev: PREVIEW>] [TO <xModel>] => [<oPrint> :=] PrintBegin( <cDoc>, <.user.>, <.prev.>, <xModel> )
#xcommand PRINTER [<oPrint>] [TITLE <cDoc>] [<user: FROM USER>] [<prev: PREVIEW>] [TO <xModel>] => [<oPrint> :=] PrintBegin( <cDoc>, <.user.>, <.prev.>, <xModel> )
#xcommand PAGE => PageBegin()
#xcommand ENDPAGE => PageEnd()
#xcommand ENDPRINT => PrintEnd()
#xcommand ENDPRINTER => PrintEnd()
#xcommand DLL [<st: STATIC>] FUNCTION <!f!>( [<*params*>] ) AS <rt> [<pascal: PASCAL>] [FROM <sym>] LIB <(dll)> => PP_PROC <f> ; PP__RETURN( DllCall( <(dll)>, if( Empty( #<sym> ), <"f">, <(sym)> ), <.pascal.>, <rt>, #<params> ) )
#xcommand DLL32 [<st: STATIC>] FUNCTION <!f!>( [<*params*>] ) AS <rt> [<pascal: PASCAL>] [FROM <sym>] LIB <(dll)> => PP_PROC <f> ; PP__RETURN( DllCall( <(dll)>, if( Empty( #<sym> ), <"f">, <(sym)> ), <.pascal.>, <rt>, #<params> ) )
#xcommand @ <nRow>, <nCol> BUTTONBMP [<oCtl>] [PROMPT <cPrompt>] [OF <oWnd>] [ACTION <act,...>] [SIZE <nWidth>, <nHeight>] [HELPID <nHelp>] [FONT <oFont>] [<def: DEFAULT>] [<pixel: PIXEL>] [<design: DESIGN>] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] [<cancel: CANCEL>] [<pos: TEXTTOP, TEXTBOTTOM, TEXTLEFT, TEXTRIGHT>] [BITMAP <cBmp>] => [<oCtl> :=] TButtonBmp():New( <nRow>, <nCol>, <cPrompt>, <oWnd>, [{|Self| <act>}], <nWidth>, <nHeight>, <nHelp>, <oFont>, <.def.>, <.pixel.>, <.design.>, <cMsg>, <.update.>, <{when}>, <{valid}>, <.cancel.>, <(pos)>, <cBmp> )
#xcommand @ <nRow>, <nCol> BUTTON [<oCtl>] [PROMPT <cPrompt>] [OF <oWnd>] [ACTION <act,...>] [SIZE <nWidth>, <nHeight>] [HELPID <nHelp>] [FONT <oFont>] [<def: DEFAULT>] [<pixel: PIXEL>] [<design: DESIGN>] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] [<cancel: CANCEL>] [<pos: TEXTTOP, TEXTBOTTOM, TEXTLEFT, TEXTRIGHT>] => [<oCtl> :=] TButton():New( <nRow>, <nCol>, <cPrompt>, <oWnd>, [{|Self| <act>}], <nWidth>, <nHeight>, <nHelp>, <oFont>, <.def.>, <.pixel.>, <.design.>, <cMsg>, <.update.>, <{when}>, <{valid}>, <.cancel.>, <(pos)> )
#xcommand @ <nRow>, <nCol> BTNBMP [<oCtl>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [RESOURCE <cRes1> [, <cRes2>]] [FILE <cFile1> [, <cFile2>]] [ACTION <act,...>] [PROMPT <cPrompt>] [TOOLTIP <cTip>] [MESSAGE <cMsg>] [WHEN <when>] [<flat: FLAT>] [FONT <oFont>] => [<oCtl> :=] TBtnBmp():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, <cRes1>, <cRes2>, <cFile1>, <cFile2>, [{|Self| <act>}], <cPrompt>, <cTip>, <cMsg>, <{when}>, <.flat.>, <oFont> )
#xcommand @ <nRow>, <nCol> SAY [<oCtl> PROMPT] <cText> [OF <oWnd>] [PICTURE <cPict>] [FONT <oFont>] [<center: CENTER, CENTERED>] [<right: RIGHT>] [<border: BORDER>] [<pixel: PIXEL>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [SIZE <nWidth>, <nHeight>] [<design: DESIGN>] [<update: UPDATE>] [<shaded: SHADED, SHADOW>] [<box: BOX>] [<raised: RAISED>] [<adjust: ADJUST>] [<transparent: TRANSPARENT>] => [<oCtl> :=] TSay():New( <nRow>, <nCol>, {|| <cText>}, <oWnd>, <cPict>, <oFont>, <.center.>, <.right.>, <.border.>, <.pixel.>, <nFore>, <nBack>, <nWidth>, <nHeight>, <.design.>, <.update.>, <.shaded.>, <.box.>, <.raised.>, <.adjust.>, <.transparent.> )
#xcommand @ <nRow>, <nCol> GET [<oCtl> VAR] <uVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [PICTURE <cPict>] [VALID <valid>] [WHEN <when>] [<pass: PASSWORD>] [<ro: READONLY, NO MODIFY>] [ON CHANGE <chg>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] => [<oCtl> :=] TGet():New( <nRow>, <nCol>, bSETGET( <uVar> ), <oWnd>, <nWidth>, <nHeight>, <cPict>, <{valid}>, <nFore>, <nBack>, <oFont>, .F., NIL, <.pixel.>, <cMsg>, .F., <{when}>, .F., .F., <{chg}>, <.ro.>, <.pass.> )
#xcommand @ <nRow>, <nCol> GET [<oCtl> VAR] <uVar> MEMO [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [<ro: READONLY, NO MODIFY>] [VALID <valid>] [WHEN <when>] [ON CHANGE <chg>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oCtl> :=] TMultiGet():New( <nRow>, <nCol>, bSETGET( <uVar> ), <oWnd>, <nWidth>, <nHeight>, <oFont>, .F., <nFore>, <nBack>, NIL, <.pixel.>, NIL, .F., <{when}>, .F., .F., <.ro.>, <{valid}>, <{chg}> )
#xcommand @ <nRow>, <nCol> CHECKBOX [<oCtl> VAR] <lVar> [PROMPT <cPrompt>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [HELPID <nHelp>] [ON CHANGE <chg>] [FONT <oFont>] [VALID <valid>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<design: DESIGN>] [<pixel: PIXEL>] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] => [<oCtl> :=] TCheckBox():New( <nRow>, <nCol>, <cPrompt>, bSETGET( <lVar> ), <oWnd>, <nWidth>, <nHeight>, <nHelp>, <{chg}>, <oFont>, <{valid}>, <nFore>, <nBack>, <.design.>, <.pixel.>, <cMsg>, <.update.>, <{when}> )
#xcommand @ <nRow>, <nCol> RADIO [<oCtl> VAR] <nVar> [ITEMS <items,...>] [OF <oWnd>] [HELPID <helps,...>] [ON CHANGE <chg>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [SIZE <nWidth>, <nHeight>] [VALID <valid>] [<design: DESIGN>] [<look3d: 3D, _3D>] [<pixel: PIXEL>] => [<oCtl> :=] TRadMenu():New( <nRow>, <nCol>, { <items> }, bSETGET( <nVar> ), <oWnd>, [{ <helps> }], <{chg}>, <nFore>, <nBack>, <cMsg>, <.update.>, <{when}>, <nWidth>, <nHeight>, <{valid}>, <.design.>, <.look3d.>, <.pixel.> )
#xcommand @ <nRow>, <nCol> LISTBOX [<oCtl> VAR] <cVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [ITEMS <aItems>] [ON CHANGE <chg>] [ON DBLCLICK <dbl>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] => [<oCtl> :=] TListBox():New( <nRow>, <nCol>, bSETGET( <cVar> ), <aItems>, <nWidth>, <nHeight>, <{chg}>, <oWnd>, <{valid}>, <nFore>, <nBack>, <.pixel.>, .F., <{dbl}>, <oFont>, <cMsg>, .F., <{when}> )
#xcommand @ <nRow>, <nCol> LISTBOX [<oCtl>] FIELDS [<flds,...>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [ALIAS <cAlias>] [HEADERS <heads,...>] [SIZES <sizes,...>] [ON CHANGE <chg>] [ON DBLCLICK <dbl>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oCtl> :=] TWBrowse():New( <nRow>, <nCol>, <nWidth>, <nHeight>, {|| { <flds> } }, { <heads> }, { <sizes> }, <oWnd>, NIL, NIL, NIL, <{chg}>, <{dbl}>, NIL, <oFont>, NIL, <nFore>, <nBack>, NIL, .F., <cAlias>, <.pixel.>, <{when}> )
#xcommand @ <nRow>, <nCol> COMBOBOX [<oCtl> VAR] <cVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [ITEMS <aItems>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] => [<oCtl> :=] TComboBox():New( <nRow>, <nCol>, bSETGET( <cVar> ), <aItems>, <nWidth>, <nHeight>, <oWnd>, NIL, <{chg}>, <{valid}>, <nFore>, <nBack>, <.pixel.>, <oFont>, <cMsg>, .F., <{when}> )
#xcommand @ <nRow>, <nCol> SCROLLBAR [<oCtl>] [RANGE <nMin>, <nMax>] [PAGESTEP <nPg>] [<horz: HORIZONTAL>] [<vert: VERTICAL>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [ON UP <up>] [ON DOWN <dn>] [ON PAGEUP <pgup>] [ON PAGEDOWN <pgdn>] [ON THUMBPOS <th>] [<pixel: PIXEL>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [MESSAGE <cMsg>] [<update: UPDATE>] [WHEN <when>] [VALID <valid>] [<design: DESIGN>] => [<oCtl> :=] TScrollBar():New( <nRow>, <nCol>, <nMin>, <nMax>, <nPg>, (<.vert.> .or. !<.horz.>), <oWnd>, <nWidth>, <nHeight>, [{|| <up>}], [{|| <dn>}], [{|| <pgup>}], [{|| <pgdn>}], [{|nPos| <th>}], <.pixel.>, <nFore>, <nBack>, <cMsg>, <.update.>, <{when}>, <{valid}>, <.design.> )
#xcommand @ <nRow>, <nCol> METER [<oCtl> VAR] <nActual> [TOTAL <nTotal>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<update: UPDATE>] [<pixel: PIXEL>] [FONT <oFont>] [PROMPT <cPrompt>] [<noPct: NOPERCENTAGE>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [BARCOLOR <nClrBar> [, <nClrBText>]] [<design: DESIGN>] => [<oCtl> :=] TMeter():New( <nRow>, <nCol>, bSETGET( <nActual> ), <nTotal>, <oWnd>, <nWidth>, <nHeight>, <.update.>, <.pixel.>, <oFont>, <cPrompt>, <.noPct.>, <nBack>, <nFore>, <nClrBar>, <nClrBText>, <.design.> )
#xcommand @ <nRow>, <nCol> VMETER [<oCtl> VAR] <nActual> [TOTAL <nTotal>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<update: UPDATE>] [<pixel: PIXEL>] [FONT <oFont>] [PROMPT <cPrompt>] [<noPct: NOPERCENTAGE>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [BARCOLOR <nBar1> [, <nBar2>]] [<design: DESIGN>] [KIND <nKind>] [<vertical: VERTICAL>] => [<oCtl> :=] TVMeter():New( <nRow>, <nCol>, bSETGET( <nActual> ), <nTotal>, <oWnd>, <nWidth>, <nHeight>, <.update.>, <.pixel.>, <oFont>, <cPrompt>, <.noPct.>, <nBack>, <nFore>, { <nBar1>, <nBar2> }, <.design.>, <nKind>, <.vertical.> )
#xcommand @ <nTop>, <nLeft> GROUP [<oCtl>] [TO <nBottom>, <nRight>] [LABEL <cLabel>] [OF <oWnd>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<pixel: PIXEL>] [<design: DESIGN>] [FONT <oFont>] [<transparent: TRANSPARENT>] => [<oCtl> :=] TGroup():New( <nTop>, <nLeft>, <nBottom>, <nRight>, <cLabel>, <oWnd>, <nFore>, <nBack>, <.pixel.>, <.design.>, <oFont>, <.transparent.> )
#xcommand @ <nRow>, <nCol> BITMAP [<oCtl>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [NAME <cRes>] [FILE <cFile>] [<noBorder: NOBORDER, NO BORDER>] [<adjust: ADJUST>] [ON CLICK <click>] => [<oCtl> :=] TBitmap():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, <cRes>, <cFile>, <.noBorder.>, <.adjust.>, [{|nRow, nCol, nKeyFlags| <click>}] )
#xcommand @ <nRow>, <nCol> IMAGE [<oCtl>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [NAME <cRes>] [FILE <cFile>] [<adjust: ADJUST>] [ON CLICK <click>] => [<oCtl> :=] TImage():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, <cRes>, <cFile>, <.adjust.>, [{|nRow, nCol, nKeyFlags| <click>}] )
#xcommand @ <nRow>, <nCol> ICON [<oCtl>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [NAME <cRes>] [FILE <cFile>] [ON CLICK <click>] => [<oCtl> :=] TIcon():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, <cRes>, <cFile>, [{|| <click>}] )
#xcommand @ <nRow>, <nCol> FOLDER [<oCtl>] [PROMPT <prompts,...>] [DIALOGS <dlgs,...>] [OF <oWnd>] [OPTION <nOpt>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] [<pixel: PIXEL>] [<design: DESIGN>] [SIZE <nWidth>, <nHeight>] [MESSAGE <cMsg>] [<adjust: ADJUST>] [FONT <oFont>] [HELPID <helps,...>] => [<oCtl> :=] TFolder():New( <nRow>, <nCol>, { <prompts> }, { <dlgs> }, <oWnd>, <nOpt>, <nFore>, <nBack>, <.pixel.>, <.design.>, <nWidth>, <nHeight>, <cMsg>, !<.adjust.>, <oFont>, [{ <helps> }] )
#xcommand @ <nRow>, <nCol> DATEPICK [<oCtl> VAR] <dVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] [<color: COLOR, COLORS> <nFore> [, <nBack>]] => [<oCtl> :=] TDatePick():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, bSETGET( <dVar> ), <{chg}>, <{valid}>, <{when}>, <oFont>, <nFore>, <nBack> )
#xcommand @ <nRow>, <nCol> RICHEDIT [<oCtl> VAR] <cVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [<ro: READONLY, NO MODIFY>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] => [<oCtl> :=] TRichEdit():New( <nRow>, <nCol>, bSETGET( <cVar> ), <oWnd>, <nWidth>, <nHeight>, <oFont>, <.pixel.>, , , <.ro.>, <{when}>, <{valid}>, <{chg}> )
#xcommand @ <nRow>, <nCol> CALENDAR [<oCtl> VAR] <dVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [ON CHANGE <chg>] [ON DBLCLICK <dbl>] [FONT <oFont>] => [<oCtl> :=] TCalendar():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, bSETGET( <dVar> ), <{chg}>, <{dbl}>, <oFont> )
#xcommand @ <nRow>, <nCol> ACTIVEX [<oCtl>] [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [PROGID <cProgId>] => [<oCtl> :=] TActiveX():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, <cProgId> )
#xcommand @ <nRow>, <nCol> FGET [<oCtl> VAR] <cVar> [OF <oWnd>] [SIZE <nWidth>, <nHeight>] [<pixel: PIXEL>] [<ro: READONLY, NO MODIFY>] [ON CHANGE <chg>] [VALID <valid>] [WHEN <when>] [FONT <oFont>] => [<oCtl> :=] TFGet():New( <nRow>, <nCol>, <nWidth>, <nHeight>, <oWnd>, <.pixel.>, bSETGET( <cVar> ), <.ro.>, <{chg}>, <{valid}>, <{when}>, <oFont> )
#xcommand ODBC <oDbc> [NAME <cName>] [USER <cUser>] [PASSWORD <cPwd>] [CONNECT <cConnect>] => <oDbc> := TOdbc():New( <cName>, <cUser>, <cPwd>, <cConnect> )
#xcommand PLAY <(cFile)> [<sync: SYNC>] => SndPlaySound( <(cFile)>, if( <.sync.>, 0, 1 ) )
#xcommand TREE [<oTree>] [BITMAPS <cBmpOpen>, <cBmpClose>] => [<oTree> :=] TreeBegin( <cBmpOpen>, <cBmpClose> )
#xcommand TREEITEM [<oItem> PROMPT] <cLabel> [RESOURCE <cRes1> [, <cRes2>]] [FILENAME <cFile1> [, <cFile2>]] [<opened: OPENED, OPEN>] => [<oItem> :=] _TreeItem( <cLabel>, <cRes1>, <cRes2>, <cFile1>, <cFile2>, <.opened.> )
#xcommand ENDTREE => TreeEnd()
#xcommand DEFAULT <v1> := <x1> [, <vn> := <xn>] => IF <v1> == NIL ; <v1> := <x1> ; END [; IF <vn> == NIL ; <vn> := <xn> ; END]
#xcommand DO => WHILE .T.
#xcommand UNTIL <cond> => IF <cond> ; EXIT ; END ; END
#xcommand DATABASE <oDbf> => <oDbf> := TDataBase():New()
#xcommand RELEASE <kind: FONT, BRUSH, PEN, BITMAP, ICON, CURSOR, WINDOW, DIALOG, TIMER, MENU, CLIPBOARD, DDE> <o1> [, <on>] => <o1>:End() ; <o1> := NIL [; <on>:End() ; <on> := NIL]
#xcommand OBJECT <oObj> OF <!cls!> => <oObj> := <cls>():New() ; WITH OBJECT <oObj>
#xcommand ENDOBJECT => END
#xcommand CLS => WndCls()
#xcommand CLEAR [SCREEN] => WndCls()
#xcommand ? [<list,...>] => WQOut( { <list> } )
#xcommand ?? [<list,...>] => WQQOut( { <list> } )
#xcommand READ => WndReadModal()
#xcommand SAVE WINDOW <oWnd> TO <(cFile)> => <oWnd>:SaveToFile( <(cFile)> )
#xcommand RESTORE WINDOW <oWnd> FROM <(cFile)> => <oWnd>:LoadFromFile( <(cFile)> )
#xcommand SAVESCREEN TO <v> => <v> := WndSaveScreen()
#xcommand RESTSCREEN FROM <v> => WndRestScreen( <v> )
)CH";

}  // namespace script::rules

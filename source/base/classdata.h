// The instance data of the window library's classes: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the class's
// registration (ClassBuilder::dataList) and the enum through which C++ reads and writes the data
// (getData / setData in objdata.h); the slots are fixed and checked when the class registers. A
// subclass's list starts where its parent's ends. Add data here, never by name in a class file.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TWindow
#define TWINDOW_DATA(X) \
    X(hWnd, any) X(nOldProc, any) X(bInit, any) X(bMoved, any) X(bLClicked, any) X(bLButtonUp, any) X(bKeyDown, any) \
    X(bPainted, any) X(bMButtonDown, any) X(bMButtonUp, any) X(bRClicked, any) X(bRButtonUp, any) \
    X(bMouseWheel, any) X(bResized, any) X(bLDblClick, any) X(bWhen, any) X(bValid, any) X(bKeyChar, any) \
    X(bMMoved, any) X(bGotFocus, any) X(bLostFocus, any) X(bDropFiles, any) X(bDdeInit, any) X(bDdeExecute, any) \
    X(bCommNotify, any) X(bMenuSelect, any) X(bZip, any) X(bUnZip, any) X(bDropOver, any) X(bCopy, any) X(bCut, any) \
    X(bFind, any) X(bPaste, any) X(bPrint, any) X(bUnDo, any) X(bReDo, any) X(bDelete, any) X(bSelectAll, any) \
    X(bFindNext, any) X(bReplace, any) X(bProperties, any) X(cCaption, any) X(cPS, any) X(cVarName, any) \
    X(nPaintCount, any) X(cMsg, any) X(cToolTip, any) X(Cargo, any) X(hDC, any) X(nId, any) X(lActive, logicalTrue) \
    X(lCancel, logical) X(lFocused, logical) X(lVisible, logical) X(lDesign, logical) X(lVbx, logical) \
    X(lValidating, logical) X(lBalloon, any) X(nTop, zero) X(nLeft, zero) X(nBottom, zero) X(nRight, zero) \
    X(nStyle, numeric) X(nExStyle, numeric) X(nChrHeight, numeric) X(nChrWidth, numeric) X(nLastKey, numeric) \
    X(nClrPane, any) X(nClrText, any) X(bClrGrad, any) X(nResult, any) X(nHelpId, any) X(hCtlFocus, any) \
    X(aControls, any) X(aMinMaxInfo, any) X(oBar, any) X(oBrush, any) X(oCursor, any) X(oFont, any) X(oIcon, any) \
    X(oMenu, any) X(oSysMenu, any) X(oPopup, any) X(oMsgBar, any) X(oWnd, any) X(oVScroll, any) X(oHScroll, any) \
    X(oDragCursor, any) X(oCtlFocus, any) X(oTop, any) X(oLeft, any) X(oBottom, any) X(oRight, any) X(oClient, any) \
    X(bSocket, any) X(bTaskBar, any) X(bEraseBkGnd, any) X(OnClick, any) X(OnMouseMove, any) X(OnKeyDown, any) \
    X(OnMove, any) X(OnPaint, any) X(OnResize, any) X(nPosition, any)
RT_DATA_LIST(WindowData, "TWindow", 0, TWINDOW_DATA)

// TControl (after TWindow's data)
#define TCONTROL_DATA(X) \
    X(bSetGet, any) X(bChange, any) X(bDragBegin, any) X(lCaptured, logical) X(lDrag, logical) \
    X(lMouseDown, logical) X(lUpdate, logical) X(l3DLook, logicalFalse) X(nLastRow, numeric) X(nLastCol, numeric) \
    X(nMResize, numeric) X(nDlgCode, any) X(oJump, any) X(l97Look, logical) X(bSysKeyDown, any) \
    X(nClientBevel, numeric) X(lTransparent, logicalFalse)
RT_DATA_LIST(ControlData, "TControl", rt::dataEnd<WindowData>, TCONTROL_DATA)

// TDlgItem (after TControl's data)
#define TDLGITEM_DATA(X) \
    X(bAction, any) X(cWinClass, any)
RT_DATA_LIST(DlgItemData, "TDlgItem", rt::dataEnd<ControlData>, TDLGITEM_DATA)

// TDialog (after TWindow's data)
#define TDIALOG_DATA(X) \
    X(cResName, any) X(cResData, any) X(hResources, any) X(lCentered, logical) X(lModal, logical) \
    X(lModify, logical) X(bStart, any) X(lHelpIcon, any) X(lResize16, logical) X(lTransparent, logical) \
    X(bNcActivate, any)
RT_DATA_LIST(DialogData, "TDialog", rt::dataEnd<WindowData>, TDIALOG_DATA)

// TBrush
#define TBRUSH_DATA(X) \
    X(hBrush, any) X(hBitmap, any) X(nBmpFormat, zero) X(nCount, numeric) X(cStyle, any) X(nRGBColor, any) \
    X(cBmpFile, any) X(cBmpRes, any) X(lSystem, logical) X(Cargo, any)
RT_DATA_LIST(BrushData, "TBrush", 0, TBRUSH_DATA)

// TPen
#define TPEN_DATA(X) \
    X(hPen, any) X(nStyle, numeric) X(nWidth, numeric) X(nColor, numeric) X(oDevice, any)
RT_DATA_LIST(PenData, "TPen", 0, TPEN_DATA)

// TRect
#define TRECT_DATA(X) \
    X(nTop, numeric) X(nLeft, numeric) X(nBottom, numeric) X(nRight, numeric)
RT_DATA_LIST(RectData, "TRect", 0, TRECT_DATA)

// TFont
#define TFONT_DATA(X) \
    X(cFaceName, character) X(hFont, any) X(hFontOld, any) X(lBold, logical) X(lItalic, logical) \
    X(lUnderline, logical) X(lStrikeOut, logical) X(nInpHeight, numeric) X(nInpWidth, numeric) \
    X(nEscapement, numeric) X(nOrientation, numeric) X(nWeight, numeric) X(nCharSet, numeric) \
    X(nOutPrecision, numeric) X(nClipPrecision, numeric) X(nQuality, numeric) X(nPitchFamily, numeric) \
    X(nCount, numeric) X(lDestroy, logical) X(lNew, logical)
RT_DATA_LIST(FontData, "TFont", 0, TFONT_DATA)

// TTimer
#define TTIMER_DATA(X) \
    X(bAction, any) X(lActive, logical) X(nId, numeric) X(nInterval, numeric) X(hWndOwner, any) X(Cargo, any)
RT_DATA_LIST(TimerData, "TTimer", 0, TTIMER_DATA)

// TAccTable
#define TACCTABLE_DATA(X) \
    X(nHandle, any) X(aItems, array)
RT_DATA_LIST(AccTableData, "TAccTable", 0, TACCTABLE_DATA)

// TStruct
#define TSTRUCT_DATA(X) \
    X(cBuffer, character) X(aMembers, array) X(aKeep, array)
RT_DATA_LIST(StructData, "TStruct", 0, TSTRUCT_DATA)

// TReg32
#define TREG32_DATA(X) \
    X(cRegKey, any) X(nKey, any) X(nHandle, zero) X(nError, zero) X(lError, logicalFalse)
RT_DATA_LIST(Reg32Data, "TReg32", 0, TREG32_DATA)
// TMdiFrame (after TWindow's data)
#define TMDIFRAME_DATA(X) \
    X(oWndActive, any) X(oWndClient, any) X(oMenuStart, any) X(nMenuInfo, any) X(bOnOpen, any)
RT_DATA_LIST(MdiFrameData, "TMdiFrame", rt::dataEnd<WindowData>, TMDIFRAME_DATA)

// TMdiClient (after TWindow's data)
#define TMDICLIENT_DATA(X) \
    X(aWnd, array)
RT_DATA_LIST(MdiClientData, "TMdiClient", rt::dataEnd<WindowData>, TMDICLIENT_DATA)

// TMdiChild (after TWindow's data)
#define TMDICHILD_DATA(X) \
    X(oWndClient, any) X(oControl, any) X(lKeepMenu, logical) X(nMenuInfo, any) X(bPostEnd, any)
RT_DATA_LIST(MdiChildData, "TMdiChild", rt::dataEnd<WindowData>, TMDICHILD_DATA)
// TDde
#define TDDE_DATA(X) \
    X(nService, zero) X(nTopic, zero) X(nItem, zero) X(bAction, any) X(bEnd, any) X(oWndServer, any) \
    X(lActive, logicalFalse)
RT_DATA_LIST(DdeData, "TDde", 0, TDDE_DATA)
// TCursor
#define TCURSOR_DATA(X) \
    X(hCursor, any) X(lPredef, logical)
RT_DATA_LIST(CursorData, "TCursor", 0, TCURSOR_DATA)

// TClipBoard
#define TCLIPBOARD_DATA(X) \
    X(nFormat, numeric) X(oWnd, any)
RT_DATA_LIST(ClipBoardData, "TClipBoard", 0, TCLIPBOARD_DATA)

// TBitmap (after TControl's data; its transparency is TControl's lTransparent). nX is the
// picture's vertical offset, nY its horizontal one.
#define TBITMAP_DATA(X) \
    X(nX, zero) X(nY, zero) X(nOldX, zero) X(nOldY, zero) X(hBitmap, zero) X(hPalette, zero) X(cBmpFile, any) \
    X(cResName, any) X(lScroll, any) X(lStretch, logicalFalse) X(aHotAreas, array) X(nVStep, numeric) \
    X(nHStep, numeric) X(nZoom, numeric) X(lHasAlpha, logicalFalse) X(bAlphaLevel, any) X(hAlphaLevel, numeric) \
    X(bMLeave, any)
RT_DATA_LIST(BitmapData, "TBitmap", rt::dataEnd<ControlData>, TBITMAP_DATA)

// TImage (after TBitmap's data)
#define TIMAGE_DATA(X) \
    X(nProgress, numeric) X(nFormat, numeric)
RT_DATA_LIST(ImageData, "TImage", rt::dataEnd<BitmapData>, TIMAGE_DATA)

// TIcon (after TControl's data)
#define TICON_DATA(X) \
    X(cIcoFile, any) X(cResName, any) X(hIcon, zero)
RT_DATA_LIST(IconData, "TIcon", rt::dataEnd<ControlData>, TICON_DATA)

// TBtnBmp (after TControl's data; its gradient block and popup are TWindow's bClrGrad and
// oPopup, its transparency TControl's lTransparent). Pictures: 1 normal, 2 pressed, 3 disabled,
// 4 hover.
#define TBTNBMP_DATA(X) \
    X(bAction, any) X(cAction, any) X(lPressed, logicalFalse) X(lAdjust, logicalFalse) X(lGroup, logicalFalse) \
    X(lWorking, logicalFalse) X(lBtnUp, logicalFalse) X(lBtnDown, logicalFalse) X(lBoxSelect, logicalTrue) \
    X(hBitmap1, zero) X(hPalette1, zero) X(hBitmap2, zero) X(hPalette2, zero) X(hBitmap3, zero) X(hPalette3, zero) \
    X(hBitmap4, zero) X(hPalette4, zero) X(hRgn, zero) X(cResName1, any) X(cResName2, any) X(cResName3, any) \
    X(cResName4, any) X(cBmpFile1, any) X(cBmpFile2, any) X(cBmpFile3, any) X(cBmpFile4, any) \
    X(lProcessing, logicalFalse) X(lBorder, logicalTrue) X(lRound, logicalTrue) X(lEllipse, logicalFalse) \
    X(nLayout, zero) X(lMOver, logicalFalse) X(l2007, logicalFalse) X(lBarBtn, logicalFalse) \
    X(aAlpha, array) X(bAlphaLevel, any) X(hAlphaLevel, numeric) X(lDisColor, logicalTrue) X(nClrTextDis, any)
RT_DATA_LIST(BtnBmpData, "TBtnBmp", rt::dataEnd<ControlData>, TBTNBMP_DATA)

// TMenu
#define TMENU_DATA(X) \
    X(hMenu, any) X(aItems, any) X(oWnd, any) X(lSysMenu, logical) X(lPopup, logical) X(nLevel, any) \
    X(lmenubar, any) X(nHelpId, any) X(cVarName, any) X(nClrMenu, any) X(nClrText, any) X(nClrBkBa, any) \
    X(nClrToBa, any) X(nClrHiLi, any) X(nClrHiLf, any) X(nClrHiTx, any) X(nClrHiBr, any) X(oAccTable, any) \
    X(oMenuItemPopup, any) X(l2007, logicalFalse)
RT_DATA_LIST(MenuData, "TMenu", 0, TMENU_DATA)

// TMenuItem (hBitmap: 0 none, 1 the owner-drawn layout without picture, else a bitmap it owns)
#define TMENUITEM_DATA(X) \
    X(cPrompt, any) X(cMsg, any) X(cVarName, any) X(nId, any) X(nHelpId, any) X(bAction, any) X(bWhen, any) \
    X(cWebAction, any) X(lActive, logicalTrue) X(lBreak, logicalFalse) X(lChecked, logicalFalse) \
    X(lHelp, logicalFalse) X(lDegrad, logicalFalse) X(lSeparator, logicalFalse) X(oMenu, any) X(hBitmap, any) \
    X(nVKState, any) X(nVirtKey, any) X(Cargo, any)
RT_DATA_LIST(MenuItemData, "TMenuItem", 0, TMENUITEM_DATA)
// TMsgBar (after TWindow's data). Cargo holds the parent's real title while the diagnostic
// title is shown.
#define TMSGBAR_DATA(X) \
    X(cMsgDef, any) X(lCentered, logicalFalse) X(lInset, logicalTrue) X(oTimer, any) X(aItem, array) X(nItem, zero) \
    X(oKeyNum, any) X(oKeyCaps, any) X(oKeyIns, any) X(oClock, any) X(oDate, any) X(nSizeItem, any) \
    X(nHeight, zero) X(lCheckRes, logicalFalse) X(lInfoRes, logicalTrue) X(l2007, logicalFalse) \
    X(lPainting, logicalFalse) X(lPaint3L, logicalTrue)
RT_DATA_LIST(MsgBarData, "TMsgBar", rt::dataEnd<WindowData>, TMSGBAR_DATA)

// TMsgItem: one panel of a message bar. hBack is the bar's background under the panel, kept
// for the "2007" look.
#define TMSGITEM_DATA(X) \
    X(oMsgBar, any) X(cMsg, any) X(nWidth, zero) X(nClrText, any) X(nClrPane, any) X(nClrDisabled, any) \
    X(bMsg, any) X(bAction, any) X(oFont, any) X(lActive, logicalTrue) X(lTimer, logicalFalse) \
    X(lWasActive, logicalTrue) X(hBitmap1, zero) X(hPalette1, zero) X(hBitmap2, zero) X(hPalette2, zero) \
    X(cToolTip, any) X(hBack, zero)
RT_DATA_LIST(MsgItemData, "TMsgItem", 0, TMSGITEM_DATA)

// TBar (after TControl's data; its gradient block is TWindow's bClrGrad, its buttons aControls).
// nMode: 1 top, 2 left, 3 right, 4 bottom, 5 floating, 0 none of these.
#define TBAR_DATA(X) \
    X(nGroups, zero) X(nMode, zero) X(nBtnWidth, numeric) X(nBtnHeight, numeric) X(l3D, logicalFalse) \
    X(l2007, logicalFalse)
RT_DATA_LIST(BarData, "TBar", rt::dataEnd<ControlData>, TBAR_DATA)
// TGet (after TControl's data): the edit field and its get object (a TClipGet).
#define TGET_DATA(X) \
    X(oGet, any) X(oBtn, any) X(bAction, any) X(bMin, any) X(bMax, any) X(nPos, numeric) X(lReadOnly, logicalFalse) \
    X(lPassword, logicalFalse) X(cError, any) X(cBmpName, any) X(hHeap, zero) X(cPicture, any) X(bPostKey, any) \
    X(lSpinner, logicalFalse) X(nOldClrPane, any) X(nClrTextDis, any) X(nClrPaneDis, any) X(nBmpWidth, zero) \
    X(lAdjustBtn, logicalFalse) X(lBtnTransparent, logicalFalse) X(cCueText, any) X(nTxtStyle, numeric)
RT_DATA_LIST(GetData, "TGet", rt::dataEnd<ControlData>, TGET_DATA)

// TListBox (after TControl's data)
#define TLISTBOX_DATA(X) \
    X(aItems, array) X(aBitmaps, array) X(lOwnerDraw, logicalFalse) X(nBmpHeight, zero) X(nBmpWidth, zero) \
    X(cFileSpec, any) X(bDrawItem, any)
RT_DATA_LIST(ListBoxData, "TListBox", rt::dataEnd<ControlData>, TLISTBOX_DATA)

// TComboBox (after TControl's data)
#define TCOMBOBOX_DATA(X) \
    X(aItems, array) X(aBitmaps, array) X(lOwnerDraw, logicalFalse) X(nBmpHeight, zero) X(nBmpWidth, zero) \
    X(nAt, zero) X(bDrawItem, any) X(bCloseUp, any) X(cError, any) X(oGet, any) X(cSearchKey, any) \
    X(lIncSearch, logicalTrue) X(lCaseSensitive, logicalFalse)
RT_DATA_LIST(ComboBoxData, "TComboBox", rt::dataEnd<ControlData>, TCOMBOBOX_DATA)

// TMultiGet (after TControl's data)
#define TMULTIGET_DATA(X) \
    X(lReadOnly, logicalFalse) X(nPos, zero) X(hHeap, zero)
RT_DATA_LIST(MultiGetData, "TMultiGet", rt::dataEnd<ControlData>, TMULTIGET_DATA)
// TSay (after TControl's data)
#define TSAY_DATA(X) \
    X(l3D, logicalFalse) X(cPicture, any) X(bGet, any) X(lWantClick, logicalFalse) X(lAdjust, logicalFalse)
RT_DATA_LIST(SayData, "TSay", rt::dataEnd<ControlData>, TSAY_DATA)

// TRSay (after TSay's data; its null brush is TWindow's oBrush)
#define TRSAY_DATA(X) \
    X(lRaised, logicalFalse) X(lShaded, logicalFalse)
RT_DATA_LIST(RSayData, "TRSay", rt::dataEnd<SayData>, TRSAY_DATA)

// TButton (after TControl's data)
#define TBUTTON_DATA(X) \
    X(bAction, any) X(lDefault, logicalFalse) X(lProcessing, logicalFalse)
RT_DATA_LIST(ButtonData, "TButton", rt::dataEnd<ControlData>, TBUTTON_DATA)

// TButtonBmp (after TButton's data)
#define TBUTTONBMP_DATA(X) \
    X(hBitmap, zero) X(cBitmap, any) X(cPosText, any) X(lHasAlpha, logicalFalse) X(bAlphaLevel, any) \
    X(hAlphaLevel, numeric)
RT_DATA_LIST(ButtonBmpData, "TButtonBmp", rt::dataEnd<ButtonData>, TBUTTONBMP_DATA)

// TRadio (after TControl's data)
#define TRADIO_DATA(X) \
    X(lChecked, logicalFalse) X(oRadMenu, any) X(nPos, numeric)
RT_DATA_LIST(RadioData, "TRadio", rt::dataEnd<ControlData>, TRADIO_DATA)

// TRadMenu
#define TRADMENU_DATA(X) \
    X(aItems, array) X(bSetGet, any) X(bChange, any) X(cMsg, any) X(cVarName, any) X(lUpdate, logicalFalse) \
    X(OnChange, any) X(Message, any)
RT_DATA_LIST(RadMenuData, "TRadMenu", 0, TRADMENU_DATA)

// TMeter (after TControl's data)
#define TMETER_DATA(X) \
    X(nTotal, numeric) X(nRefresh, numeric) X(nClrBar, any) X(nClrBText, any) X(cText, any) X(lPercentage, logicalTrue)
RT_DATA_LIST(MeterData, "TMeter", rt::dataEnd<ControlData>, TMETER_DATA)

// TVMeter (after TControl's data)
#define TVMETER_DATA(X) \
    X(nTotal, numeric) X(nRefresh, numeric) X(nClrBar1, any) X(nClrBar2, any) X(nClrBText, any) X(nTipo, numeric) \
    X(cText, any) X(lPercentage, logicalTrue) X(lPrimeiro, logicalFalse) X(aArra, array) X(lVertical, logicalFalse) \
    X(nPerAnt, numeric)
RT_DATA_LIST(VMeterData, "TVMeter", rt::dataEnd<ControlData>, TVMETER_DATA)

// TScrollBar (after TControl's data)
#define TSCROLLBAR_DATA(X) \
    X(lVertical, logicalTrue) X(lReDraw, logicalTrue) X(lIsChild, logicalFalse) X(nMin, numeric) X(nMax, numeric) \
    X(nPgStep, numeric) X(bGoUp, any) X(bGoDown, any) X(bGoTop, any) X(bGoBottom, any) X(bPageUp, any) \
    X(bPageDown, any) X(bPos, any) X(bTrack, any)
RT_DATA_LIST(ScrollBarData, "TScrollBar", rt::dataEnd<ControlData>, TSCROLLBAR_DATA)

// TFolder (after TControl's data)
#define TFOLDER_DATA(X) \
    X(aHelps, array) X(aPrompts, array) X(aDialogs, array) X(nOption, numeric) X(nTabSize, numeric) \
    X(nFdHeight, numeric) X(oFont2, any) X(aEnable, array) X(lAllWidth, logicalTrue) X(lWin95Look, logicalTrue) \
    X(oImageList, any)
RT_DATA_LIST(FolderData, "TFolder", rt::dataEnd<ControlData>, TFOLDER_DATA)
// TTreeItem. After the listed data: nOwnBmps, the pictures the item loaded itself and End
// deletes (1 open, 2 closed; those a builder lent stay its own), and lEnded (End has run).
#define TTREEITEM_DATA(X) \
    X(cDraw, character) X(cPrompt, any) X(oPrev, any) X(oNext, any) X(oTree, any) X(lOpened, logicalFalse) \
    X(nLevel, numeric) X(hBmpOpen, zero) X(hBmpClose, zero) X(bAction, any) X(Cargo, any) X(nOwnBmps, zero) \
    X(lEnded, logicalFalse)
RT_DATA_LIST(TreeItemData, "TTreeItem", 0, TTREEITEM_DATA)

// TLinkList: the first and last item of one level of a tree.
#define TLINKLIST_DATA(X) \
    X(oFirst, any) X(oLast, any)
RT_DATA_LIST(LinkListData, "TLinkList", 0, TLINKLIST_DATA)

// TDatePick (after TControl's data). After the listed data: lEmpty, the picker stands for an
// empty date until the user picks one (a picker without a check box always holds a date).
#define TDATEPICK_DATA(X) \
    X(cPicture, any) X(lEmpty, logicalFalse)
RT_DATA_LIST(DatePickData, "TDatePick", rt::dataEnd<ControlData>, TDATEPICK_DATA)

// TC5Bitmap: a picture loaded from a file or resource (with a mask for white as transparent)
// or a canvas made in memory.
#define TC5BITMAP_DATA(X) \
    X(cBitmap, any) X(hBmp, zero) X(hBmp2, zero) X(hPal, zero) X(hPal2, zero) X(hDC, zero) X(hDCMem, zero) \
    X(hOldBmp, zero) X(lMem, logicalFalse) X(lMask, logicalFalse) X(nClrPane, any) X(nHeight, zero) X(nTop, zero) \
    X(nLeft, zero) X(nMedH, zero) X(nMedW, zero) X(nWidth, zero) X(nMrgAlign, numeric) X(oWnd, any)
RT_DATA_LIST(C5BitmapData, "TC5Bitmap", 0, TC5BITMAP_DATA)

// TC5Tip (after TWindow's data): a borderless hint that hides itself nTimer ms after its last
// painting.
#define TC5TIP_DATA(X) \
    X(lMakeFont, logicalFalse) X(nHRow, numeric) X(oTimer, any) X(nTimer, numeric) X(cPrompt, any)
RT_DATA_LIST(C5TipData, "TC5Tip", rt::dataEnd<WindowData>, TC5TIP_DATA)

// TCalendar (after TControl's data; its class data, shared by every calendar, is declared with
// the class). Colour fields named nClrP*, nClrLines, nClrIzq*, nClrDer* hold indexes into
// aColors once the calendar has started.
#define TCALENDAR_DATA(X) \
    X(aClrDays, any) X(aColors, any) X(aHeader, any) X(aPrompts, any) X(cInfo, any) X(acTooltips, any) \
    X(acMsg, any) X(bAction, any) X(dDate, any) X(l3D, logicalFalse) X(lBold, logicalFalse) X(lBorder, logicalTrue) \
    X(lClrSundays, logicalFalse) X(lDesignable, logicalFalse) X(lEurop, logicalFalse) X(lGrid, logicalFalse) \
    X(lHeader, logicalFalse) X(lKillFont, logicalFalse) X(lHdrOwn, logicalFalse) X(lChange, logicalFalse) \
    X(nAjuste, any) X(cAlignBmp, any) X(nAlignPro, any) X(nMrgAlign, any) X(nChars, any) X(nClrDer, any) \
    X(nClrDerO, any) X(nClrIzq, any) X(nClrIzqO, any) X(nClrLines, any) X(nClrP, any) X(nClrPHeader, any) \
    X(nClrPNoOp, any) X(nClrPOption, any) X(nClrT, any) X(nClrTHeader, any) X(nClrTNoOp, any) X(nClrTOption, any) \
    X(nEditKey, any) X(nCols, any) X(nDays, any) X(nHItem, any) X(nIni, any) X(nLen, any) X(nMaxLen, any) \
    X(nOption, any) X(nRCol, any) X(nRFila, any) X(nRows, any) X(nWItem, any) X(oCanvas, any) X(oFont2, any) \
    X(oSmallFont, any) X(nOldOption, any) X(oGet, any) X(oOut, any) X(nTime, zero)
RT_DATA_LIST(CalendarData, "TCalendar", rt::dataEnd<ControlData>, TCALENDAR_DATA)

// TActiveX (after TControl's data): the host object's address, the ProgID and its class id in
// braces, the events {{name, id}, ...} from the type library, the event block and the
// automation object over the control.
#define TACTIVEX_DATA(X) \
    X(hActiveX, zero) X(cProgID, any) X(cString, any) X(aProperties, any) X(aMethods, any) X(aEvents, array) \
    X(bOnEvent, any) X(oOleAuto, any)
RT_DATA_LIST(ActiveXData, "TActiveX", rt::dataEnd<ControlData>, TACTIVEX_DATA)

// TWord: the application and document objects, the typing cursor of Say2, the page count and
// the layout state; lStarted tells whether this object started the application (End quits
// only then).
#define TWORD_DATA(X) \
    X(oWord, any) X(oDocs, any) X(oActiveDoc, any) X(oTexto, any) X(oSelection, any) X(cNombreDoc, any) \
    X(nLinea, zero) X(nCol, zero) X(nPage, zero) X(nYoffset, zero) X(nXoffset, zero) X(lstartpag, logicalTrue) \
    X(oLastSay, any) X(lOverflowing, logicalFalse) X(nlastrow, zero) X(cTextOverflow, any) X(lSetCm, logicalFalse) \
    X(oOptions, any) X(oMailMerge, any) X(oDataSource, any) X(oDataFields, any) X(oFields, any) X(oTables, any) \
    X(lWord, logicalFalse) X(lStarted, logicalFalse)
RT_DATA_LIST(WordData, "TWord", 0, TWORD_DATA)

// TOleAuto: the dispatch interface it holds (its address, a 64-bit number; 0 once let go), the
// ProgID it was made from, and whether it started COM on the thread (undone when let go).
#define TOLEAUTO_DATA(X) \
    X(hObj, zero) X(cClassName, any) X(lOleInit, logicalFalse)
RT_DATA_LIST(OleAutoData, "TOleAuto", 0, TOLEAUTO_DATA)

// TRichEdit (after TControl's data; the plain text colour of the syntax colouring is the
// window's nClrText)
#define TRICHEDIT_DATA(X) \
    X(cFileName, any) X(nRTFSize, numeric) X(lURL, logicalTrue) X(lRE30, logicalFalse) X(lReadOnly, logicalFalse) \
    X(lHighlight, logicalFalse) X(aKeywords1, any) X(aKeywords2, any) X(cSeparators, any) X(nClrNumber, numeric) \
    X(nClrString, numeric) X(nClrComment, numeric) X(nClrSeparator, numeric) X(nClrKey1, numeric) X(nClrKey2, numeric)
RT_DATA_LIST(RichEditData, "TRichEdit", rt::dataEnd<ControlData>, TRICHEDIT_DATA)

// TChatter (after TControl's data; lActive, whether the channel is joined, is the window's own
// datum); oRing is the ring's timer while it sounds.
#define TCHATTER_DATA(X) \
    X(cHost, any) X(cChannel, any) X(cNick, any) X(cPrivate, any) X(oGet, any) X(cGet, any) \
    X(oTalk, any) X(cTalk, any) X(oList, any) X(aList, array) X(lEnter, logicalFalse) X(oTimer, any) \
    X(lRefresh, logicalFalse) X(nWidth, numeric) X(nHeight, numeric) X(nClrTextGet, any) X(nClrPaneGet, any) \
    X(nClrTextTalk, any) X(nClrPaneTalk, any) X(nClrTextList, any) X(nClrPaneList, any) X(cAList, any) \
    X(cAPointer, any) X(cATalk, any) X(nPointer, numeric) X(bChat, any) X(bCall, any) X(lAnswer, logicalFalse) \
    X(lWaiting, logicalFalse) X(lRing, logicalFalse) X(oRing, any)
RT_DATA_LIST(ChatterData, "TChatter", rt::dataEnd<ControlData>, TCHATTER_DATA)
// TPrinter: hDC the printer's context; hDCOut where output goes (hDC, the page's recording of one of our
// printers, or the spooled page's metafile); nOrient the orientation to put back at End (0
// without a context).
#define TPRINTER_DATA(X) \
    X(oFont, any) X(hDC, zero) X(hDCOut, zero) X(aMeta, array) X(cDir, any) X(cDocument, any) X(cModel, any) \
    X(nPage, zero) X(nXOffset, zero) X(nYOffset, zero) X(nPad, zero) X(nOrient, zero) X(lMeta, logicalFalse) \
    X(lStarted, logicalFalse) X(lModified, logicalFalse) X(lPrvModal, logicalFalse)
RT_DATA_LIST(PrinterData, "TPrinter", 0, TPRINTER_DATA)

// TMultiPreview: aFiles the printer's page files in page order; nPage the page shown first; nZFactor the zoom
// factor; oMeta1, oMeta2 the page controls; aButtons the bar's buttons (first, previous, next,
// last, zoom, two pages, print, exit); lCounted the preview is counted among the open ones;
// lClosed its window is gone and what it held was released.
#define TMULTIPREVIEW_DATA(X) \
    X(oWndMain, any) X(oDevice, any) X(oMenu, any) X(oPage, any) X(oTwoPages, any) X(oZoom, any) X(oMenuZoom, any) \
    X(oMenuTwoPages, any) X(oMenuUnZoom, any) X(oMenuOnePage, any) X(oFactor, any) X(cResFile, any) \
    X(lExit, logicalFalse) X(oCursor, any) X(oFont, any) X(lNewFont, logicalFalse) X(aFactor, array) X(nPage, zero) \
    X(nZFactor, zero) X(lTwoPages, logicalFalse) X(lZoom, logicalFalse) X(aFiles, array) X(hOldRes, zero) \
    X(oBar, any) X(oWnd, any) X(oMeta1, any) X(oMeta2, any) X(aButtons, array) X(lCounted, logicalFalse) \
    X(lClosed, logicalFalse)
RT_DATA_LIST(MultiPreviewData, "TMultiPreview", 0, TMULTIPREVIEW_DATA)

// TMetaFile (after TControl's data; its wheel block bMouseWheel is TWindow's): hMeta the loaded
// page (an enhanced metafile, or a plain one when lEMF is off); nWidth x nHeight the page's
// logical extent shown (the full extent nLogWidth x nLogHeight unzoomed), from the
// origin nXorig, nYorig; nWidthori, nHeightori the extent kept while zoomed; lMissingTold the
// vanished-page alert was given (once per control).
#define TMETAFILE_DATA(X) \
    X(hMeta, zero) X(oPen, any) X(nWidth, zero) X(nHeight, zero) X(nXorig, zero) X(nYorig, zero) X(nXZoom, zero) \
    X(nYZoom, zero) X(nWidthori, zero) X(nHeightori, zero) X(nLogWidth, zero) X(nLogHeight, zero) \
    X(lZoom, logicalFalse) X(lShadow, logicalTrue) X(lEMF, logicalTrue) X(hDC32, zero) \
    X(nVRatio, zero) X(nVNoVisible, zero) X(lMissingTold, logicalFalse)
RT_DATA_LIST(MetaFileData, "TMetaFile", rt::dataEnd<ControlData>, TMETAFILE_DATA)

// TReport; nBusy is the engine's own: the bits of the user events running, so a block that
// causes its own event again is not run a second time.
#define TREPORT_DATA(X) \
    X(oDevice, any) X(oTitle, any) X(oHeader, any) X(oFooter, any) X(oRptWnd, any) X(oShdBrush, any) \
    X(oPenHorz, any) X(aGroups, array) X(aColumns, array) X(aFont, array) X(aCols, array) X(aText, array) \
    X(aData, array) X(aPen, array) X(aDataHeight, array) X(aClrText, array) X(bFor, any) X(bWhile, any) \
    X(bInit, any) X(bEnd, any) X(bStartLine, any) X(bEndLine, any) X(bStartPage, any) X(bEndPage, any) \
    X(bStartGroup, any) X(bEndGroup, any) X(bSkip, any) X(bStdFont, any) X(bPreview, any) X(bChange, any) \
    X(bPostEnd, any) X(bPostPage, any) X(bPostGroup, any) X(bStartRecord, any) X(cRptFile, any) X(cResName, any) \
    X(cFile, any) X(cName, any) X(cPageTotal, any) X(cGrandTotal, any) X(cCharPattern, any) X(nWidth, zero) \
    X(nHeight, zero) X(nMargin, zero) X(nRow, zero) X(nPage, zero) X(nMaxTitle, zero) X(nMaxData, zero) \
    X(nSeparator, any) X(nLeftMargin, zero) X(nRightMargin, zero) X(nTopMargin, zero) X(nDnMargin, zero) \
    X(nTitleRow, zero) X(nBottomRow, zero) X(nStdLineHeight, zero) X(nRptWidth, zero) X(nLogPixX, zero) \
    X(nLogPixY, zero) X(nFirstdrow, zero) X(nLastdrow, zero) X(nTitleHeight, zero) X(nCounter, zero) \
    X(nTotalLine, zero) X(nGroupLine, zero) X(nTitleUpLine, zero) X(nTitleDnLine, zero) X(nClrShadow, zero) \
    X(nDataLine, zero) X(hOldRes, zero) X(nMemoLines, zero) X(nStretchCol, zero) X(lSummary, logicalFalse) \
    X(lTotal, logicalFalse) X(lFinish, logicalFalse) X(lStable, logicalFalse) X(lGroup, logicalFalse) \
    X(lPrinter, logicalFalse) X(lScreen, logicalFalse) X(lFirstRow, logicalFalse) X(lCreated, logicalFalse) \
    X(lBreak, logicalFalse) X(lShadow, logicalFalse) X(lGrid, logicalFalse) X(lJoin, logicalFalse) \
    X(lSeparator, logicalFalse) X(lAutoLand, logicalTrue) X(lIsNarrow, logicalFalse) X(lBoxOnTotal, logicalFalse) \
    X(lNoCancel, logicalFalse) X(lPageTotal, logicalTrue) X(Cargo, any) X(nBusy, zero)
RT_DATA_LIST(ReportData, "TReport", 0, TREPORT_DATA)

// TRColumn
#define TRCOLUMN_DATA(X) \
    X(oReport, any) X(aData, array) X(aTitle, array) X(aPicture, array) X(bDataFont, any) X(bTitleFont, any) \
    X(bTotalFont, any) X(bTotalExpr, any) X(bColor, any) X(cTotalPict, any) X(nWidth, zero) X(nDataHeight, zero) \
    X(nTitleHeight, zero) X(nTotal, zero) X(nCol, zero) X(nSize, zero) X(nPad, zero) X(nPen, zero) X(nOrder, zero) \
    X(nCalCol, zero) X(nCurLine, zero) X(lTotal, logicalFalse) X(lShadow, logicalFalse) X(lGrid, logicalFalse) \
    X(lTotalExpr, logicalFalse) X(lUnderline, logicalFalse) X(lDobleUnd, logicalFalse) X(lTextUnd, logicalFalse) \
    X(lSeparator, logicalTrue) X(lMemo, logicalFalse) X(lImage, logicalFalse) X(bImage, any) X(nImgHtx, zero) \
    X(nImgLines, zero) X(nAlphaLevel, zero) X(nMemoLines, zero) X(Cargo, any)
RT_DATA_LIST(RColumnData, "TRColumn", 0, TRCOLUMN_DATA)

// TRGroup
#define TRGROUP_DATA(X) \
    X(oReport, any) X(aTotal, array) X(bGroup, any) X(bHeader, any) X(bFooter, any) X(bHeadFont, any) \
    X(bFootFont, any) X(cValue, any) X(cOldValue, any) X(nCounter, zero) X(nHeaderHeight, zero) \
    X(nFooterHeight, zero) X(nOrder, zero) X(lEject, logicalFalse) X(lNeedStart, logicalFalse) \
    X(lHeader, logicalFalse) X(lFooter, logicalFalse) X(Cargo, any)
RT_DATA_LIST(RGroupData, "TRGroup", 0, TRGROUP_DATA)

// TRLine
#define TRLINE_DATA(X) \
    X(oReport, any) X(aLine, array) X(aFont, array) X(aRow, array) X(aWidth, array) X(aPad, array) X(nCol, zero) \
    X(nHeight, zero) X(nWidth, zero) X(Cargo, any)
RT_DATA_LIST(RLineData, "TRLine", 0, TRLINE_DATA)

// TRFile: hDC the open file's handle as a number, 0 when it could not be created.
#define TRFILE_DATA(X) \
    X(hDC, zero) X(aRows, array) X(cDocument, any) X(cPrnComp, any) X(nHeight, zero) X(nWidth, zero) \
    X(lPrint, logicalTrue)
RT_DATA_LIST(RFileData, "TRFile", 0, TRFILE_DATA)
// The formatted-text editor (tfget.cpp): TFGet's data after TControl's, then the key of the
// editor's model; TFLine's, then the key of its editor's model, the line's identity and its last
// known index.
#define TFGET_DATA(X) \
    X(hGetDC, any) X(nWidth, numeric) X(nHeight, numeric) X(bLocate, any) X(bBof, any) X(bEof, any) X(bFormat, any) \
    X(lReadOnly, logicalFalse) X(nAlign, any) X(hFont, any) X(nColor, any) X(aFonts, any) X(nRow, numeric) \
    X(nCol, numeric) X(nLineRow, numeric) X(nLineCol, numeric) X(oLine, any) X(oLineInit, any) X(oLineEnd, any) \
    X(lBak, logicalFalse) X(oGetBak, any) X(nLeftMargin, numeric) X(lVScroll, any) X(lHScroll, any) \
    X(nTextWidth, numeric) X(nCharWidth, numeric) X(nLineCount, numeric) X(nLineVisib, numeric) X(nRowFirst, numeric) \
    X(nLineFirst, numeric) X(oLineFirst, any) X(lShift, logicalFalse) X(lBlock, logicalFalse) \
    X(nLineRowBlock, numeric) X(nLineColBlock, numeric) X(nModel, numeric)
RT_DATA_LIST(FGetData, "TFGet", rt::dataEnd<ControlData>, TFGET_DATA)

#define TFLINE_DATA(X) \
    X(oUp, any) X(oDown, any) X(nalign, numeric) X(aText, any) X(aFonts, any) X(aColors, any) X(lCrLf, logicalFalse) \
    X(aBlock, any) X(nCtrl, numeric) \
    X(nModel, numeric) X(nLineId, numeric) X(nHint, numeric)
RT_DATA_LIST(FLineData, "TFLine", 0, TFLINE_DATA)

}  // namespace win

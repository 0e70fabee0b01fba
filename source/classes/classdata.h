// The instance data of the window library's classes: one list per class, in declaration
// order. Each list feeds the class's registration (ClassBuilder::dataList) and the enum through
// which C++ reads and writes the data (readData / writeData in objdata.h); runtime/dataslots.h
// says how the slots are fixed and checked. A subclass's list starts where its parent's ends.
// Add data here, never by name in a class file.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TWindow
#define TWINDOW_DATA(X) \
    X(hWnd, "", rt::kNil) \
    X(nOldProc, "", rt::kNil) \
    X(bInit, "", rt::kNil) \
    X(bMoved, "", rt::kNil) \
    X(bLClicked, "", rt::kNil) \
    X(bLButtonUp, "", rt::kNil) \
    X(bKeyDown, "", rt::kNil) \
    X(bPainted, "", rt::kNil) \
    X(bMButtonDown, "", rt::kNil) \
    X(bMButtonUp, "", rt::kNil) \
    X(bRClicked, "", rt::kNil) \
    X(bRButtonUp, "", rt::kNil) \
    X(bMouseWheel, "", rt::kNil) \
    X(bResized, "", rt::kNil) \
    X(bLDblClick, "", rt::kNil) \
    X(bWhen, "", rt::kNil) \
    X(bValid, "", rt::kNil) \
    X(bKeyChar, "", rt::kNil) \
    X(bMMoved, "", rt::kNil) \
    X(bGotFocus, "", rt::kNil) \
    X(bLostFocus, "", rt::kNil) \
    X(bDropFiles, "", rt::kNil) \
    X(bDdeInit, "", rt::kNil) \
    X(bDdeExecute, "", rt::kNil) \
    X(bCommNotify, "", rt::kNil) \
    X(bMenuSelect, "", rt::kNil) \
    X(bZip, "", rt::kNil) \
    X(bUnZip, "", rt::kNil) \
    X(bDropOver, "", rt::kNil) \
    X(bCopy, "", rt::kNil) \
    X(bCut, "", rt::kNil) \
    X(bFind, "", rt::kNil) \
    X(bPaste, "", rt::kNil) \
    X(bPrint, "", rt::kNil) \
    X(bUnDo, "", rt::kNil) \
    X(bReDo, "", rt::kNil) \
    X(bDelete, "", rt::kNil) \
    X(bSelectAll, "", rt::kNil) \
    X(bFindNext, "", rt::kNil) \
    X(bReplace, "", rt::kNil) \
    X(bProperties, "", rt::kNil) \
    X(cCaption, "", rt::kNil) \
    X(cPS, "", rt::kNil) \
    X(cVarName, "", rt::kNil) \
    X(nPaintCount, "", rt::kNil) \
    X(cMsg, "", rt::kNil) \
    X(cToolTip, "", rt::kNil) \
    X(Cargo, "", rt::kNil) \
    X(hDC, "", rt::kNil) \
    X(nId, "", rt::kNil) \
    X(lActive, "Logical", rt::kTrue) \
    X(lCancel, "Logical", rt::kNil) \
    X(lFocused, "Logical", rt::kNil) \
    X(lVisible, "Logical", rt::kNil) \
    X(lDesign, "Logical", rt::kNil) \
    X(lVbx, "Logical", rt::kNil) \
    X(lValidating, "Logical", rt::kNil) \
    X(lBalloon, "", rt::kNil) \
    X(nTop, "Numeric", rt::kZero) \
    X(nLeft, "Numeric", rt::kZero) \
    X(nBottom, "Numeric", rt::kZero) \
    X(nRight, "Numeric", rt::kZero) \
    X(nStyle, "Numeric", rt::kNil) \
    X(nExStyle, "Numeric", rt::kNil) \
    X(nChrHeight, "Numeric", rt::kNil) \
    X(nChrWidth, "Numeric", rt::kNil) \
    X(nLastKey, "Numeric", rt::kNil) \
    X(nClrPane, "", rt::kNil) \
    X(nClrText, "", rt::kNil) \
    X(bClrGrad, "", rt::kNil) \
    X(nResult, "", rt::kNil) \
    X(nHelpId, "", rt::kNil) \
    X(hCtlFocus, "", rt::kNil) \
    X(aControls, "", rt::kNil) \
    X(aMinMaxInfo, "", rt::kNil) \
    X(oBar, "", rt::kNil) \
    X(oBrush, "", rt::kNil) \
    X(oCursor, "", rt::kNil) \
    X(oFont, "", rt::kNil) \
    X(oIcon, "", rt::kNil) \
    X(oMenu, "", rt::kNil) \
    X(oSysMenu, "", rt::kNil) \
    X(oPopup, "", rt::kNil) \
    X(oMsgBar, "", rt::kNil) \
    X(oWnd, "", rt::kNil) \
    X(oVScroll, "", rt::kNil) \
    X(oHScroll, "", rt::kNil) \
    X(oDragCursor, "", rt::kNil) \
    X(oCtlFocus, "", rt::kNil) \
    X(oTop, "", rt::kNil) \
    X(oLeft, "", rt::kNil) \
    X(oBottom, "", rt::kNil) \
    X(oRight, "", rt::kNil) \
    X(oClient, "", rt::kNil) \
    X(bSocket, "", rt::kNil) \
    X(bTaskBar, "", rt::kNil) \
    X(bEraseBkGnd, "", rt::kNil) \
    X(OnClick, "", rt::kNil) \
    X(OnMouseMove, "", rt::kNil) \
    X(OnKeyDown, "", rt::kNil) \
    X(OnMove, "", rt::kNil) \
    X(OnPaint, "", rt::kNil) \
    X(OnResize, "", rt::kNil) \
    X(nPosition, "", rt::kNil)
// The list starts at slot 0 because TWindow has no parent list, while TControl and TDialog both
// start at dataEnd of WindowData. The first slot past this list is therefore bSetGet in a control
// and cResName in a dialog, so a slot number from there on means something only together with its
// class. An entry added or removed here shifts the slots of both subclasses. Some names are also
// used as plain text: setRectData writes nTop, nLeft, nBottom and nRight, and windowOf reads hWnd.
// After a rename here those calls would still compile, but would find no slot.
RT_DATA_LIST(WindowData, "TWindow", 0, TWINDOW_DATA)

// TControl (after TWindow's data)
#define TCONTROL_DATA(X) \
    X(bSetGet, "", rt::kNil) \
    X(bChange, "", rt::kNil) \
    X(bDragBegin, "", rt::kNil) \
    X(lCaptured, "Logical", rt::kNil) \
    X(lDrag, "Logical", rt::kNil) \
    X(lMouseDown, "Logical", rt::kNil) \
    X(lUpdate, "Logical", rt::kNil) \
    X(l3DLook, "Logical", rt::kFalse) \
    X(nLastRow, "Numeric", rt::kNil) \
    X(nLastCol, "Numeric", rt::kNil) \
    X(nMResize, "Numeric", rt::kNil) \
    X(nDlgCode, "", rt::kNil) \
    X(oJump, "", rt::kNil) \
    X(l97Look, "Logical", rt::kNil) \
    X(bSysKeyDown, "", rt::kNil) \
    X(nClientBevel, "Numeric", rt::kNil) \
    X(lTransparent, "Logical", rt::kFalse)
RT_DATA_LIST(ControlData, "TControl", rt::dataEnd<WindowData>, TCONTROL_DATA)

// TDialog (after TWindow's data)
#define TDIALOG_DATA(X) \
    X(cResName, "", rt::kNil) \
    X(cResData, "", rt::kNil) \
    X(hResources, "", rt::kNil) \
    X(lCentered, "Logical", rt::kNil) \
    X(lModal, "Logical", rt::kNil) \
    X(lModify, "Logical", rt::kNil) \
    X(bStart, "", rt::kNil) \
    X(lHelpIcon, "", rt::kNil) \
    X(lResize16, "Logical", rt::kNil) \
    X(lTransparent, "Logical", rt::kNil) \
    X(bNcActivate, "", rt::kNil)
RT_DATA_LIST(DialogData, "TDialog", rt::dataEnd<WindowData>, TDIALOG_DATA)

// TBrush
#define TBRUSH_DATA(X) \
    X(hBrush, "", rt::kNil) \
    X(hBitmap, "", rt::kNil) \
    X(nBmpFormat, "Numeric", rt::kZero) \
    X(nCount, "Numeric", rt::kNil) \
    X(cStyle, "", rt::kNil) \
    X(nRGBColor, "", rt::kNil) \
    X(cBmpFile, "", rt::kNil) \
    X(cBmpRes, "", rt::kNil) \
    X(lSystem, "Logical", rt::kNil) \
    X(Cargo, "", rt::kNil)
RT_DATA_LIST(BrushData, "TBrush", 0, TBRUSH_DATA)

// TPen
#define TPEN_DATA(X) \
    X(hPen, "", rt::kNil) \
    X(nStyle, "Numeric", rt::kNil) \
    X(nWidth, "Numeric", rt::kNil) \
    X(nColor, "Numeric", rt::kNil) \
    X(oDevice, "", rt::kNil)
RT_DATA_LIST(PenData, "TPen", 0, TPEN_DATA)

// TRect
#define TRECT_DATA(X) \
    X(nTop, "Numeric", rt::kNil) \
    X(nLeft, "Numeric", rt::kNil) \
    X(nBottom, "Numeric", rt::kNil) \
    X(nRight, "Numeric", rt::kNil)
RT_DATA_LIST(RectData, "TRect", 0, TRECT_DATA)

// TFont
#define TFONT_DATA(X) \
    X(cFaceName, "Character", rt::kNil) \
    X(hFont, "", rt::kNil) \
    X(hFontOld, "", rt::kNil) \
    X(lBold, "Logical", rt::kNil) \
    X(lItalic, "Logical", rt::kNil) \
    X(lUnderline, "Logical", rt::kNil) \
    X(lStrikeOut, "Logical", rt::kNil) \
    X(nInpHeight, "Numeric", rt::kNil) \
    X(nInpWidth, "Numeric", rt::kNil) \
    X(nEscapement, "Numeric", rt::kNil) \
    X(nOrientation, "Numeric", rt::kNil) \
    X(nWeight, "Numeric", rt::kNil) \
    X(nCharSet, "Numeric", rt::kNil) \
    X(nOutPrecision, "Numeric", rt::kNil) \
    X(nClipPrecision, "Numeric", rt::kNil) \
    X(nQuality, "Numeric", rt::kNil) \
    X(nPitchFamily, "Numeric", rt::kNil) \
    X(nCount, "Numeric", rt::kNil) \
    X(lDestroy, "Logical", rt::kNil) \
    X(lNew, "Logical", rt::kNil)
RT_DATA_LIST(FontData, "TFont", 0, TFONT_DATA)

// TTimer
#define TTIMER_DATA(X) \
    X(bAction, "", rt::kNil) \
    X(lActive, "Logical", rt::kNil) \
    X(nId, "Numeric", rt::kNil) \
    X(nInterval, "Numeric", rt::kNil) \
    X(hWndOwner, "", rt::kNil) \
    X(Cargo, "", rt::kNil)
RT_DATA_LIST(TimerData, "TTimer", 0, TTIMER_DATA)

// TAccTable
#define TACCTABLE_DATA(X) \
    X(nHandle, "", rt::kNil) \
    X(aItems, "Array", rt::kNil)
RT_DATA_LIST(AccTableData, "TAccTable", 0, TACCTABLE_DATA)

// TStruct
#define TSTRUCT_DATA(X) \
    X(cBuffer, "Character", rt::kNil) \
    X(aMembers, "Array", rt::kNil) \
    X(aKeep, "Array", rt::kNil)
RT_DATA_LIST(StructData, "TStruct", 0, TSTRUCT_DATA)

}  // namespace win

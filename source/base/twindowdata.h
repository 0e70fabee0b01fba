// The instance data of TWindow, which every window object carries. Alone of the lists it stands
// in base/, not beside its class: the window table, the dispatcher, object data and the save
// strings read it.
//
// How the lists work, for every class: one list per class in declaration order, each entry
// X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the class's
// registration (ClassBuilder::dataList) and the enum through which C++ reads and writes the data
// (getData / setData in base/objdata.h); the slots are fixed and checked when the class
// registers, and a subclass's list starts where its parent's ends. A class's list stands beside
// it as <class file>data.h; add data there, never by name in a class file.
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

}  // namespace win

// The instance data of the data grid's classes, one list per class in declaration order (the
// shape of source/base/twindowdata.h): TSBrowse after TControl's data, TSBScrlBar after
// TControl's, TSColumn on its own. Data TControl already declares (bChange, bDelete, lCaptured,
// l3DLook, nClrText, nClrPane, oVScroll, oHScroll) is the grid's through its parents.
// Lists only grow at their end.
#pragma once

#include "runtime/dataslots.h"
#include "source/controls/tcomboboxdata.h"
#include "source/controls/tgetdata.h"
#include "source/core/tcontroldata.h"

namespace rt::data {
// Numeric defaults of the grid beyond the run-time's own: the phantom area -1, the line style 1.
inline constexpr DataKind minusOne{"Numeric", {DataInit::Number, -1}}, one{"Numeric", {DataInit::Number, 1}};
}  // namespace rt::data

namespace rt::data {
// The drop-down button's key (F5) in the cell editor's button field.
inline constexpr DataKind f5Key{"Numeric", {DataInit::Number, 116}};
}  // namespace rt::data

namespace win {

// TSBrowse (after TControl's data). Arrays that start empty are made per grid by the constructors.
#define TSBROWSE_DATA(X) \
    X(aActions, any) X(aArray, any) X(aBitmaps, any) X(aImages, any) X(aDefault, any) X(aClipBoard, any) \
    X(aColSizes, any) X(aColumns, any) X(aHeaders, any) X(aDefValue, any) X(aIcons, any) X(aJustify, any) \
    X(aMsg, any) X(aKeyRemap, any) X(aSelected, any) X(aSuperHead, any) X(bAddRec, any) X(bRecLock, any) \
    X(bFileLock, any) X(bBitMapH, any) X(bContext, any) X(bPostDel, any) X(bGoToPos, any) X(bIconDraw, any) \
    X(bIconText, any) X(bLastTag, any) X(bTagOrder, any) X(bLine, any) X(bSkip, any) X(bGoTop, any) \
    X(bGoBottom, any) X(bLogicLen, any) X(bKeyNo, any) X(bOnDraw, any) X(bScope, any) X(bSeekChange, any) \
    X(bSelected, any) X(bSetOrder, any) X(bUserKeys, any) X(cAlias, any) X(cDriver, any) X(cField, any) \
    X(uValue1, any) X(uValue2, any) X(cOrderType, any) X(cPrefix, any) X(cSeek, any) X(hBmpCursor, any) \
    X(lHitTop, logicalFalse) X(lHitBottom, logicalFalse) X(lMChange, logicalTrue) X(lAppendMode, logicalFalse) \
    X(lAutoCtx, logicalTrue) X(oCtx, any) X(lAutoEdit, logicalFalse) X(lAutoSkip, logicalFalse) \
    X(lIconView, logicalFalse) X(lCellStyle, logicalFalse) X(lCanAppend, logicalFalse) X(lCanDelete, logicalFalse) \
    X(lCanSelect, logicalFalse) X(lCellBrw, logicalFalse) X(lChanged, logicalFalse) X(lClipMore, logicalFalse) \
    X(lColDrag, logicalFalse) X(lConfirm, logicalTrue) X(lDbfObj, logicalFalse) X(lDescend, logicalFalse) \
    X(lDrawHeaders, logicalTrue) X(lDrawFooters, any) X(lFooting, logicalFalse) X(lEditing, logicalFalse) \
    X(lFilterMode, logicalFalse) X(lFirstFocus, logicalTrue) X(lFirstPaint, logicalTrue) X(lFixCaret, logicalTrue) \
    X(lGrasp, logicalFalse) X(lGridLine, logicalTrue) X(lHasChanged, logicalFalse) X(lHasFocus, logicalFalse) \
    X(lIsDbf, logicalFalse) X(lIsV22, logicalFalse) X(lLineDrag, logicalFalse) X(lLockFreeze, logicalFalse) \
    X(lMoveCols, logicalFalse) X(lMyFont, logicalFalse) X(lNoGrayBar, logicalFalse) X(lNoHScroll, logicalFalse) \
    X(lNoLiteBar, logicalFalse) X(lNoMoveCols, logicalFalse) X(lNoResetPos, logicalTrue) X(lNoVScroll, logicalFalse) \
    X(lLogicDrop, logicalFalse) X(lPageMode, logicalFalse) X(lPainted, logicalFalse) X(lRePaint, logicalFalse) \
    X(lUndo, logicalFalse) X(lUpdated, logicalFalse) X(lUpperSeek, logicalTrue) X(lSeek, logicalTrue) \
    X(nAdjColumn, any) X(nCell, zero) X(nClrHeadBack, any) X(nClrHeadFore, any) X(nClrFocuBack, any) \
    X(nClrFocuFore, any) X(nClrEditBack, any) X(nClrEditFore, any) X(nClrFootBack, any) X(nClrFootFore, any) \
    X(nClrSeleBack, any) X(nClrSeleFore, any) X(nClrOrdeBack, any) X(nClrOrdeFore, any) X(nClrLine, any) \
    X(nColOrder, zero) X(nDragCol, any) X(nFireKey, any) X(nFreeze, zero) X(nHeightCell, zero) \
    X(nHeightHead, zero) X(nHeightFoot, zero) X(nHeightSuper, zero) X(nIconPos, any) X(nKeyDown, zero) \
    X(nKeyFlag, zero) X(nLastPainted, zero) X(nLastPos, zero) X(nLastnAt, zero) X(nLineStyle, one) \
    X(nFirstKey, zero) X(nMaxFilter, any) X(nOffset, zero) X(nPhantom, minusOne) X(nPrevRec, any) \
    X(nRowPos, zero) X(nAt, zero) X(nColPos, zero) X(nLen, zero) X(oDbf, any) X(oGet, any) X(oItem, any) \
    X(oTree, any) X(oTxtFile, any) X(uLastTag, any)
RT_DATA_LIST(SBrowseData, "TSBrowse", rt::dataEnd<ControlData>, TSBROWSE_DATA)

// TSColumn (its own root).
#define TSCOLUMN_DATA(X) \
    X(aExport, array) X(aList, array) X(bPrevEdit, any) X(bPostEdit, any) X(bData, any) X(bDown, any) \
    X(bUp, any) X(bMin, any) X(bMax, any) X(bAction, any) X(bHAction, any) X(bValid, any) X(bWhen, any) \
    X(Cargo, any) X(cData, any) X(cError, any) X(cFooting, any) X(cHeading, any) X(cMsg, any) X(cOrder, any) \
    X(cPicture, any) X(cResName, any) X(oFont, any) X(oFontHead, any) X(oFontFoot, any) X(l3DLook, logical) \
    X(l3DLookHead, logical) X(l3DLookFoot, logical) X(l3DTextCell, any) X(l3DTextHead, any) X(l3DTextFoot, any) \
    X(lAppend, logical) X(lBitMap, any) X(lAdjBmp, logicalFalse) X(lAdjBmpHead, logicalFalse) \
    X(lAdjBmpFoot, logicalFalse) X(lChildHead, logical) X(lEdit, logical) X(lFixLite, logical) \
    X(lIndexCol, logical) X(lNoLite, logical) X(lNoHiLite, logical) X(lSpinner, logical) X(nAlign, any) \
    X(nHAlign, any) X(nFAlign, any) X(nBmpWidth, numeric) X(nClrFore, any) X(nClrBack, any) X(nClrHeadBack, any) \
    X(nClrHeadFore, any) X(nClrFocuBack, any) X(nClrFocuFore, any) X(nClrEditBack, any) X(nClrEditFore, any) \
    X(nClrFootBack, any) X(nClrFootFore, any) X(nClrSeleBack, any) X(nClrSeleFore, any) X(nClrOrdeBack, any) \
    X(nClrOrdeFore, any) X(nClr3DLCell, any) X(nClr3DLHead, any) X(nClr3DLFoot, any) X(nClr3DSCell, any) \
    X(nClr3DSHead, any) X(nClr3DSFoot, any) X(nEditMove, numeric) X(nWidth, numeric) X(OnEdit, any)
RT_DATA_LIST(SColumnData, "TSColumn", 0, TSCOLUMN_DATA)

// TSBScrlBar (after TControl's data).
#define TSBSCRLBAR_DATA(X) \
    X(lVertical, logical) X(lReDraw, logical) X(lIsChild, logical) X(nMin, numeric) X(nMax, numeric) \
    X(nPgStep, numeric) X(bGoUp, any) X(bGoDown, any) X(bGoTop, any) X(bGoBottom, any) X(bPageUp, any) \
    X(bPageDown, any) X(bPos, any) X(bTrack, any) X(l32Bit, any) X(lShowDisabled, logical)
RT_DATA_LIST(SBScrlBarData, "TSBScrlBar", rt::dataEnd<ControlData>, TSBSCRLBAR_DATA)

// The cell editors' controls (grid/editors.cpp). TSBtnGet's list starts with TSGet's two
// entries, so the methods the two share reach them by TSGet's slots; its button's bitmap width
// is TGet's nBmpWidth.
#define TSGET_DATA(X) X(lRightLeftExit, logicalFalse) X(lFixCaret, logicalTrue)
RT_DATA_LIST(SGetData, "TSGet", rt::dataEnd<GetData>, TSGET_DATA)
#define TSBTNGET_DATA(X) \
    TSGET_DATA(X) X(nFireKey, f5Key) X(lReturn, logicalFalse) X(bTmpValid, any) \
    X(lBtnORBmp, any) X(nClrDef, any)
RT_DATA_LIST(SBtnGetData, "TSBtnGet", rt::dataEnd<GetData>, TSBTNGET_DATA)
#define TSCOMBO_DATA(X) X(lAppend, logicalFalse)
RT_DATA_LIST(SComboData, "TSCombo", rt::dataEnd<ComboBoxData>, TSCOMBO_DATA)
static_assert(static_cast<int>(SBtnGetData::lRightLeftExit) == static_cast<int>(SGetData::lRightLeftExit) &&
              static_cast<int>(SBtnGetData::lFixCaret) == static_cast<int>(SGetData::lFixCaret));

}  // namespace win

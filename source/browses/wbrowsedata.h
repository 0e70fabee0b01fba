// The instance data of the record browse TWBrowse, its column browse TCBrowse and the column
// TCColumn, in declaration order (base/twindowdata.h explains the lists). After the documented data
// each list keeps a few entries of its own state (marked below), never read by scripts.
#pragma once

#include "source/core/tcontroldata.h"

namespace win {

// TWBrowse (after TControl's data). Own state after hCursorHand: the column-resize line
// (nLineCol, nLineStart, nLineX, nLineMin) and the live editor's value (uEditValue).
#define TWBROWSE_DATA(X) \
    X(cAlias, any) X(cField, any) X(uValue1, any) X(uValue2, any) X(bLine, any) X(bSkip, any) X(bGoTop, any) \
    X(bGoBottom, any) X(bLogicLen, any) X(bAdd, any) X(nRowPos, zero) X(nColPos, zero) X(nLen, zero) \
    X(nAt, zero) X(nColAct, zero) X(nMaxFilter, any) X(lHitTop, logicalFalse) X(lHitBottom, logicalFalse) \
    X(lMChange, logicalTrue) X(lAutoEdit, logicalFalse) X(lAutoSkip, logicalFalse) X(lCellStyle, logicalFalse) \
    X(aHeaders, any) X(aColSizes, any) X(nClrBackHead, any) X(nClrForeHead, any) X(nClrBackFocus, any) \
    X(nClrForeFocus, any) X(aJustify, any) X(aActions, any) X(oGet, any) X(nLineStyle, any) \
    X(lIconView, logicalFalse) X(aIcons, any) X(bIconDraw, any) X(bIconText, any) X(nIconPos, any) \
    X(nVScrollPos, zero) X(nStartMRow, zero) X(nEndMRow, zero) X(nRowAdvance, zero) X(nColAdvance, zero) \
    X(nStartTime, zero) X(nEllapsed, zero) X(lDown, logicalFalse) X(lPressed, logicalFalse) \
    X(lMoved, logicalFalse) X(nStopRatio, any) X(nMaxRowToAdvance, any) X(nMinVelocity, any) \
    X(lDrawSelected, logicalTrue) X(hCursorHand, any) \
    X(nLineCol, zero) X(nLineStart, zero) X(nLineX, zero) X(nLineMin, zero) X(uEditValue, any)
RT_DATA_LIST(WBrowseData, "TWBrowse", rt::dataEnd<ControlData>, TWBROWSE_DATA)

// TCBrowse (after TWBrowse's data).
#define TCBROWSE_DATA(X) \
    X(aColumns, any) X(aArray, any) X(lNoHScroll, logicalFalse) X(lNoLiteBar, logicalFalse) \
    X(lNoGrayBar, logicalFalse) X(lLogicDrop, logicalFalse) X(nAdjColumn, any) X(lRePaint, logicalFalse) \
    X(nFreeze, zero) X(oDbf, any) X(oCtx, any) X(lColDrag, logicalFalse) X(lLineDrag, logicalFalse) \
    X(nDragCol, zero) X(lAutoCtx, logicalTrue) X(hBmpCursor, any) X(bSeekChange, any) X(cSeek, any) \
    X(nColOrder, zero) X(nOClrForeHead, any) X(nOClrBackHead, any) X(cOrderType, any) X(aImages, any) \
    X(aBitmaps, any)
RT_DATA_LIST(CBrowseData, "TCBrowse", rt::dataEnd<WBrowseData>, TCBROWSE_DATA)

// TCColumn (its own root).
#define TCCOLUMN_DATA(X) \
    X(cHeading, any) X(bData, any) X(cData, any) X(cPicture, any) X(bClrFore, any) X(bClrBack, any) \
    X(nAlign, zero) X(nWidth, any) X(lBitMap, logicalFalse) X(lEdit, logicalFalse) X(lNoLite, logicalFalse) \
    X(cMsg, any) X(bValid, any) X(cError, any) X(cOrder, any) X(OnEdit, any) X(Cargo, any)
RT_DATA_LIST(CColumnData, "TCColumn", 0, TCCOLUMN_DATA)

}  // namespace win

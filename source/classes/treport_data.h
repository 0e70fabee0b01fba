// The report engine's instance data (TReport, TRColumn, TRGroup, TRLine, TRFile), declared once
// in the shape of the class data lists (classdata.h): one list per class feeding its
// registration and the slots the engine's C++ reads and writes.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TReport. nBusy is the engine's own: the bits of the user events running, so a block that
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

#define TRCOLUMN_DATA(X) \
    X(oReport, any) X(aData, array) X(aTitle, array) X(aPicture, array) X(bDataFont, any) X(bTitleFont, any) \
    X(bTotalFont, any) X(bTotalExpr, any) X(bColor, any) X(cTotalPict, any) X(nWidth, zero) X(nDataHeight, zero) \
    X(nTitleHeight, zero) X(nTotal, zero) X(nCol, zero) X(nSize, zero) X(nPad, zero) X(nPen, zero) X(nOrder, zero) \
    X(nCalCol, zero) X(nCurLine, zero) X(lTotal, logicalFalse) X(lShadow, logicalFalse) X(lGrid, logicalFalse) \
    X(lTotalExpr, logicalFalse) X(lUnderline, logicalFalse) X(lDobleUnd, logicalFalse) X(lTextUnd, logicalFalse) \
    X(lSeparator, logicalTrue) X(lMemo, logicalFalse) X(lImage, logicalFalse) X(bImage, any) X(nImgHtx, zero) \
    X(nImgLines, zero) X(nAlphaLevel, zero) X(nMemoLines, zero) X(Cargo, any)
RT_DATA_LIST(RColumnData, "TRColumn", 0, TRCOLUMN_DATA)

#define TRGROUP_DATA(X) \
    X(oReport, any) X(aTotal, array) X(bGroup, any) X(bHeader, any) X(bFooter, any) X(bHeadFont, any) \
    X(bFootFont, any) X(cValue, any) X(cOldValue, any) X(nCounter, zero) X(nHeaderHeight, zero) \
    X(nFooterHeight, zero) X(nOrder, zero) X(lEject, logicalFalse) X(lNeedStart, logicalFalse) \
    X(lHeader, logicalFalse) X(lFooter, logicalFalse) X(Cargo, any)
RT_DATA_LIST(RGroupData, "TRGroup", 0, TRGROUP_DATA)

#define TRLINE_DATA(X) \
    X(oReport, any) X(aLine, array) X(aFont, array) X(aRow, array) X(aWidth, array) X(aPad, array) X(nCol, zero) \
    X(nHeight, zero) X(nWidth, zero) X(Cargo, any)
RT_DATA_LIST(RLineData, "TRLine", 0, TRLINE_DATA)

// hDC: the open file's handle as a number, 0 when it could not be created.
#define TRFILE_DATA(X) \
    X(hDC, zero) X(aRows, array) X(cDocument, any) X(cPrnComp, any) X(nHeight, zero) X(nWidth, zero) \
    X(lPrint, logicalTrue)
RT_DATA_LIST(RFileData, "TRFile", 0, TRFILE_DATA)

}  // namespace win

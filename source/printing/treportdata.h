// The instance data of TReport, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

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

}  // namespace win

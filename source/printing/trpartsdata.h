// The instance data of TRColumn, TRGroup, TRLine, beside the class
// (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TRColumn
#define TRCOLUMN_DATA(X) \
    X(oReport, any) X(aData, array) X(aTitle, array) X(aPicture, array) X(bDataFont, any) X(bTitleFont, any) \
    X(bTotalFont, any) X(bTotalExpr, any) X(bColor, any) X(cTotalPict, any) X(nWidth, zero) X(nDataHeight, zero) \
    X(nTitleHeight, zero) X(nTotal, zero) X(nCol, zero) X(nSize, zero) X(nPad, zero) X(nPen, zero) X(nOrder, zero) \
    X(nCalCol, zero) X(nCurLine, zero) X(lTotal, logicalFalse) X(lShadow, logicalFalse) X(lGrid, logicalFalse) \
    X(lTotalExpr, logicalFalse) X(lUnderline, logicalFalse) X(lDobleUnd, logicalFalse) X(lTextUnd, logicalFalse) \
    X(lSeparator, logicalTrue) X(lMemo, logicalFalse) X(lImage, logicalFalse) X(bImage, any) X(nImgHtx, zero) \
    X(nImgLines, zero) X(nAlphaLevel, zero) X(nMemoLines, zero) X(Cargo, any)
// Each X entry pairs a data name with the kind of its starting value. The list's macro is handed
// over by name, not expanded, so RT_DATA_LIST can apply an X of its own to it, and a name is
// written in one place. To add an entry, put it inside the list and keep the backslash on each
// line but the last; a // comment before a backslash would swallow the entries after it.
// lSeparator is the one logical here that starts true.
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

}  // namespace win

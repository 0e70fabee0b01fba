// A report built step by step, the typed face of RPTBEGIN, RPTADDCOLUMN and RPTEND
// (reportfuncs.cpp), which share these bodies: beginReport pushes the report on the stack of
// reports being built (definitions may nest), the columns go to the report on top, endReport
// adds them (then the groups), pops the stack and answers the report.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

// A TReport made with the arguments of its New (aTitle, aHead, aFoot, aFont, ...), now the
// report being built.
rt::Value beginReport(NewArgs reportArgs);
// A column of the report on top: the arguments of TRColumn's New up to lGrid and nPen
// (aTitle, nCol, aData, nSize, aPicture, bFont, lTotal, bTotalExpr, cAlign, lShadow, lGrid,
// nPen), then lMemo, lImage, bImage, nImgSize, lImgSizeIsHeight, nAlphaLevel. Nil when no
// report is being built.
rt::Value addReportColumn(NewArgs columnArgs);
// The report on top with its columns and groups added, off the stack; nil when none.
rt::Value endReport();

}  // namespace win

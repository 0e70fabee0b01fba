// The instance data of TFGet, TFLine, beside the class
// (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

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

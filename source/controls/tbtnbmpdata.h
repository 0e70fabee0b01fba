// The instance data of TBtnBmp, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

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

}  // namespace win

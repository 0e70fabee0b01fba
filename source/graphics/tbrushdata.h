// The instance data of TBrush, TPen, TRect, beside the class
// (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TBrush
#define TBRUSH_DATA(X) \
    X(hBrush, any) X(hBitmap, any) X(nBmpFormat, zero) X(nCount, numeric) X(cStyle, any) X(nRGBColor, any) \
    X(cBmpFile, any) X(cBmpRes, any) X(lSystem, logical) X(Cargo, any)
RT_DATA_LIST(BrushData, "TBrush", 0, TBRUSH_DATA)

// TPen
#define TPEN_DATA(X) \
    X(hPen, any) X(nStyle, numeric) X(nWidth, numeric) X(nColor, numeric) X(oDevice, any)
RT_DATA_LIST(PenData, "TPen", 0, TPEN_DATA)

// TRect
#define TRECT_DATA(X) \
    X(nTop, numeric) X(nLeft, numeric) X(nBottom, numeric) X(nRight, numeric)
RT_DATA_LIST(RectData, "TRect", 0, TRECT_DATA)

}  // namespace win

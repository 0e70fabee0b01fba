// The instance data of TBitmap, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TBitmap (after TControl's data; its transparency is TControl's lTransparent). nX is the
// picture's vertical offset, nY its horizontal one.
#define TBITMAP_DATA(X) \
    X(nX, zero) X(nY, zero) X(nOldX, zero) X(nOldY, zero) X(hBitmap, zero) X(hPalette, zero) X(cBmpFile, any) \
    X(cResName, any) X(lScroll, any) X(lStretch, logicalFalse) X(aHotAreas, array) X(nVStep, numeric) \
    X(nHStep, numeric) X(nZoom, numeric) X(lHasAlpha, logicalFalse) X(bAlphaLevel, any) X(hAlphaLevel, numeric) \
    X(bMLeave, any)
RT_DATA_LIST(BitmapData, "TBitmap", rt::dataEnd<ControlData>, TBITMAP_DATA)

}  // namespace win

// The instance data of TC5Bitmap, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TC5Bitmap: a picture loaded from a file or resource (with a mask for white as transparent)
// or a canvas made in memory.
#define TC5BITMAP_DATA(X) \
    X(cBitmap, any) X(hBmp, zero) X(hBmp2, zero) X(hPal, zero) X(hPal2, zero) X(hDC, zero) X(hDCMem, zero) \
    X(hOldBmp, zero) X(lMem, logicalFalse) X(lMask, logicalFalse) X(nClrPane, any) X(nHeight, zero) X(nTop, zero) \
    X(nLeft, zero) X(nMedH, zero) X(nMedW, zero) X(nWidth, zero) X(nMrgAlign, numeric) X(oWnd, any)
RT_DATA_LIST(C5BitmapData, "TC5Bitmap", 0, TC5BITMAP_DATA)

}  // namespace win

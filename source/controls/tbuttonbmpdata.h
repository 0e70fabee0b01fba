// The instance data of TButtonBmp, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/controls/tbuttondata.h"

namespace win {

// TButtonBmp (after TButton's data)
#define TBUTTONBMP_DATA(X) \
    X(hBitmap, zero) X(cBitmap, any) X(cPosText, any) X(lHasAlpha, logicalFalse) X(bAlphaLevel, any) \
    X(hAlphaLevel, numeric)
RT_DATA_LIST(ButtonBmpData, "TButtonBmp", rt::dataEnd<ButtonData>, TBUTTONBMP_DATA)

}  // namespace win

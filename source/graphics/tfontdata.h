// The instance data of TFont, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TFont
#define TFONT_DATA(X) \
    X(cFaceName, character) X(hFont, any) X(hFontOld, any) X(lBold, logical) X(lItalic, logical) \
    X(lUnderline, logical) X(lStrikeOut, logical) X(nInpHeight, numeric) X(nInpWidth, numeric) \
    X(nEscapement, numeric) X(nOrientation, numeric) X(nWeight, numeric) X(nCharSet, numeric) \
    X(nOutPrecision, numeric) X(nClipPrecision, numeric) X(nQuality, numeric) X(nPitchFamily, numeric) \
    X(nCount, numeric) X(lDestroy, logical) X(lNew, logical)
RT_DATA_LIST(FontData, "TFont", 0, TFONT_DATA)

}  // namespace win

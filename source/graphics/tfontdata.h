// The instance data of TFont, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

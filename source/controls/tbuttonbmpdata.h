// The instance data of TButtonBmp, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

// The instance data of TBrush, TPen, TRect, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

// The instance data of TScrollBar, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TScrollBar (after TControl's data)
#define TSCROLLBAR_DATA(X) \
    X(lVertical, logicalTrue) X(lReDraw, logicalTrue) X(lIsChild, logicalFalse) X(nMin, numeric) X(nMax, numeric) \
    X(nPgStep, numeric) X(bGoUp, any) X(bGoDown, any) X(bGoTop, any) X(bGoBottom, any) X(bPageUp, any) \
    X(bPageDown, any) X(bPos, any) X(bTrack, any)
RT_DATA_LIST(ScrollBarData, "TScrollBar", rt::dataEnd<ControlData>, TSCROLLBAR_DATA)

}  // namespace win

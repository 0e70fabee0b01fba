// The instance data of TScrollBar, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

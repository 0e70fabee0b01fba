// The instance data of TRSay, TSay, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TSay (after TControl's data)
#define TSAY_DATA(X) \
    X(l3D, logicalFalse) X(cPicture, any) X(bGet, any) X(lWantClick, logicalFalse) X(lAdjust, logicalFalse)
RT_DATA_LIST(SayData, "TSay", rt::dataEnd<ControlData>, TSAY_DATA)

// TRSay (after TSay's data; its null brush is TWindow's oBrush)
#define TRSAY_DATA(X) \
    X(lRaised, logicalFalse) X(lShaded, logicalFalse)
RT_DATA_LIST(RSayData, "TRSay", rt::dataEnd<SayData>, TRSAY_DATA)

}  // namespace win

// The instance data of TMeter, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TMeter (after TControl's data)
#define TMETER_DATA(X) \
    X(nTotal, numeric) X(nRefresh, numeric) X(nClrBar, any) X(nClrBText, any) X(cText, any) X(lPercentage, logicalTrue)
RT_DATA_LIST(MeterData, "TMeter", rt::dataEnd<ControlData>, TMETER_DATA)

}  // namespace win

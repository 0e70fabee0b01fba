// The instance data of TMeter, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TMeter (after TControl's data)
#define TMETER_DATA(X) \
    X(nTotal, numeric) X(nRefresh, numeric) X(nClrBar, any) X(nClrBText, any) X(cText, any) X(lPercentage, logicalTrue)
RT_DATA_LIST(MeterData, "TMeter", rt::dataEnd<ControlData>, TMETER_DATA)

}  // namespace win

// The instance data of TVMeter, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TVMeter (after TControl's data)
#define TVMETER_DATA(X) \
    X(nTotal, numeric) X(nRefresh, numeric) X(nClrBar1, any) X(nClrBar2, any) X(nClrBText, any) X(nTipo, numeric) \
    X(cText, any) X(lPercentage, logicalTrue) X(lPrimeiro, logicalFalse) X(aArra, array) X(lVertical, logicalFalse) \
    X(nPerAnt, numeric)
RT_DATA_LIST(VMeterData, "TVMeter", rt::dataEnd<ControlData>, TVMETER_DATA)

}  // namespace win

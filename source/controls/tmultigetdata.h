// The instance data of TMultiGet, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TMultiGet (after TControl's data)
#define TMULTIGET_DATA(X) \
    X(lReadOnly, logicalFalse) X(nPos, zero) X(hHeap, zero)
RT_DATA_LIST(MultiGetData, "TMultiGet", rt::dataEnd<ControlData>, TMULTIGET_DATA)

}  // namespace win

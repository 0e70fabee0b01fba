// The instance data of TIcon, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TIcon (after TControl's data)
#define TICON_DATA(X) \
    X(cIcoFile, any) X(cResName, any) X(hIcon, zero)
RT_DATA_LIST(IconData, "TIcon", rt::dataEnd<ControlData>, TICON_DATA)

}  // namespace win

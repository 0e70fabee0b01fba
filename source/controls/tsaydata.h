// The instance data of TRSay, TSay, beside the class (base/twindowdata.h says how the lists work).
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

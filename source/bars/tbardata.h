// The instance data of TBar, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TBar (after TControl's data; its gradient block is TWindow's bClrGrad, its buttons aControls).
// nMode: 1 top, 2 left, 3 right, 4 bottom, 5 floating, 0 none of these.
#define TBAR_DATA(X) \
    X(nGroups, zero) X(nMode, zero) X(nBtnWidth, numeric) X(nBtnHeight, numeric) X(l3D, logicalFalse) \
    X(l2007, logicalFalse)
RT_DATA_LIST(BarData, "TBar", rt::dataEnd<ControlData>, TBAR_DATA)

}  // namespace win

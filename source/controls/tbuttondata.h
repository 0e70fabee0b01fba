// The instance data of TButton, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TButton (after TControl's data)
#define TBUTTON_DATA(X) \
    X(bAction, any) X(lDefault, logicalFalse) X(lProcessing, logicalFalse)
RT_DATA_LIST(ButtonData, "TButton", rt::dataEnd<ControlData>, TBUTTON_DATA)

}  // namespace win

// The instance data of TActiveX, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TActiveX (after TControl's data): the host object's address, the ProgID and its class id in
// braces, the events {{name, id}, ...} from the type library, the event block and the
// automation object over the control.
#define TACTIVEX_DATA(X) \
    X(hActiveX, zero) X(cProgID, any) X(cString, any) X(aProperties, any) X(aMethods, any) X(aEvents, array) \
    X(bOnEvent, any) X(oOleAuto, any)
RT_DATA_LIST(ActiveXData, "TActiveX", rt::dataEnd<ControlData>, TACTIVEX_DATA)

}  // namespace win

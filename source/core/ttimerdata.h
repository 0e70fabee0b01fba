// The instance data of TTimer, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TTimer
#define TTIMER_DATA(X) \
    X(bAction, any) X(lActive, logical) X(nId, numeric) X(nInterval, numeric) X(hWndOwner, any) X(Cargo, any)
RT_DATA_LIST(TimerData, "TTimer", 0, TTIMER_DATA)

}  // namespace win

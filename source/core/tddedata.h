// The instance data of TDde, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TDde
#define TDDE_DATA(X) \
    X(nService, zero) X(nTopic, zero) X(nItem, zero) X(bAction, any) X(bEnd, any) X(oWndServer, any) \
    X(lActive, logicalFalse)
RT_DATA_LIST(DdeData, "TDde", 0, TDDE_DATA)

}  // namespace win

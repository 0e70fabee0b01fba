// The instance data of TDlgItem, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TDlgItem (after TControl's data)
#define TDLGITEM_DATA(X) \
    X(bAction, any) X(cWinClass, any)
RT_DATA_LIST(DlgItemData, "TDlgItem", rt::dataEnd<ControlData>, TDLGITEM_DATA)

}  // namespace win

// The instance data of TRadMenu, TRadio, beside the class
// (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TRadio (after TControl's data)
#define TRADIO_DATA(X) \
    X(lChecked, logicalFalse) X(oRadMenu, any) X(nPos, numeric)
RT_DATA_LIST(RadioData, "TRadio", rt::dataEnd<ControlData>, TRADIO_DATA)

// TRadMenu
#define TRADMENU_DATA(X) \
    X(aItems, array) X(bSetGet, any) X(bChange, any) X(cMsg, any) X(cVarName, any) X(lUpdate, logicalFalse) \
    X(OnChange, any) X(Message, any)
RT_DATA_LIST(RadMenuData, "TRadMenu", 0, TRADMENU_DATA)

}  // namespace win

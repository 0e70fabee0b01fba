// The instance data of TMdiChild, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMdiChild (after TWindow's data)
#define TMDICHILD_DATA(X) \
    X(oWndClient, any) X(oControl, any) X(lKeepMenu, logical) X(nMenuInfo, any) X(bPostEnd, any)
RT_DATA_LIST(MdiChildData, "TMdiChild", rt::dataEnd<WindowData>, TMDICHILD_DATA)

}  // namespace win

// The instance data of TMdiFrame, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMdiFrame (after TWindow's data)
#define TMDIFRAME_DATA(X) \
    X(oWndActive, any) X(oWndClient, any) X(oMenuStart, any) X(nMenuInfo, any) X(bOnOpen, any)
RT_DATA_LIST(MdiFrameData, "TMdiFrame", rt::dataEnd<WindowData>, TMDIFRAME_DATA)

}  // namespace win

// The instance data of TClipBoard, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TClipBoard
#define TCLIPBOARD_DATA(X) \
    X(nFormat, numeric) X(oWnd, any)
RT_DATA_LIST(ClipBoardData, "TClipBoard", 0, TCLIPBOARD_DATA)

}  // namespace win

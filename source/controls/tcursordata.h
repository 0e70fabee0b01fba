// The instance data of TCursor, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TCursor
#define TCURSOR_DATA(X) \
    X(hCursor, any) X(lPredef, logical)
RT_DATA_LIST(CursorData, "TCursor", 0, TCURSOR_DATA)

}  // namespace win

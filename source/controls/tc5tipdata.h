// The instance data of TC5Tip, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TC5Tip (after TWindow's data): a borderless hint that hides itself nTimer ms after its last
// painting.
#define TC5TIP_DATA(X) \
    X(lMakeFont, logicalFalse) X(nHRow, numeric) X(oTimer, any) X(nTimer, numeric) X(cPrompt, any)
RT_DATA_LIST(C5TipData, "TC5Tip", rt::dataEnd<WindowData>, TC5TIP_DATA)

}  // namespace win

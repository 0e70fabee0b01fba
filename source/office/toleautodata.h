// The instance data of TOleAuto, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TOleAuto: the dispatch interface it holds (its address, a 64-bit number; 0 once let go), the
// ProgID it was made from, and whether it started COM on the thread (undone when let go).
#define TOLEAUTO_DATA(X) \
    X(hObj, zero) X(cClassName, any) X(lOleInit, logicalFalse)
RT_DATA_LIST(OleAutoData, "TOleAuto", 0, TOLEAUTO_DATA)

}  // namespace win

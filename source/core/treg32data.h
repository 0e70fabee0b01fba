// The instance data of TReg32, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TReg32
#define TREG32_DATA(X) \
    X(cRegKey, any) X(nKey, any) X(nHandle, zero) X(nError, zero) X(lError, logicalFalse)
RT_DATA_LIST(Reg32Data, "TReg32", 0, TREG32_DATA)

}  // namespace win

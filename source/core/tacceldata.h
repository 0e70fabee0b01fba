// The instance data of TAccTable, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TAccTable
#define TACCTABLE_DATA(X) \
    X(nHandle, any) X(aItems, array)
RT_DATA_LIST(AccTableData, "TAccTable", 0, TACCTABLE_DATA)

}  // namespace win

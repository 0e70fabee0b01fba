// The instance data of TStruct, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TStruct
#define TSTRUCT_DATA(X) \
    X(cBuffer, character) X(aMembers, array) X(aKeep, array)
RT_DATA_LIST(StructData, "TStruct", 0, TSTRUCT_DATA)

}  // namespace win

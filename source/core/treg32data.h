// The instance data of TReg32, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TReg32
#define TREG32_DATA(X) \
    X(cRegKey, any) X(nKey, any) X(nHandle, zero) X(nError, zero) X(lError, logicalFalse)
RT_DATA_LIST(Reg32Data, "TReg32", 0, TREG32_DATA)

}  // namespace win

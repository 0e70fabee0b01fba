// The instance data of TAccTable, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TAccTable
#define TACCTABLE_DATA(X) \
    X(nHandle, any) X(aItems, array)
RT_DATA_LIST(AccTableData, "TAccTable", 0, TACCTABLE_DATA)

}  // namespace win

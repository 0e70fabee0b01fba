// The instance data of TStruct, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TStruct
#define TSTRUCT_DATA(X) \
    X(cBuffer, character) X(aMembers, array) X(aKeep, array)
RT_DATA_LIST(StructData, "TStruct", 0, TSTRUCT_DATA)

}  // namespace win

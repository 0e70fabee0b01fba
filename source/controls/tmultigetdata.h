// The instance data of TMultiGet, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TMultiGet (after TControl's data)
#define TMULTIGET_DATA(X) \
    X(lReadOnly, logicalFalse) X(nPos, zero) X(hHeap, zero)
RT_DATA_LIST(MultiGetData, "TMultiGet", rt::dataEnd<ControlData>, TMULTIGET_DATA)

}  // namespace win

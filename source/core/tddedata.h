// The instance data of TDde, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TDde
#define TDDE_DATA(X) \
    X(nService, zero) X(nTopic, zero) X(nItem, zero) X(bAction, any) X(bEnd, any) X(oWndServer, any) \
    X(lActive, logicalFalse)
RT_DATA_LIST(DdeData, "TDde", 0, TDDE_DATA)

}  // namespace win

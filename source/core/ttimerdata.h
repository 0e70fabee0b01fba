// The instance data of TTimer, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TTimer
#define TTIMER_DATA(X) \
    X(bAction, any) X(lActive, logical) X(nId, numeric) X(nInterval, numeric) X(hWndOwner, any) X(Cargo, any)
RT_DATA_LIST(TimerData, "TTimer", 0, TTIMER_DATA)

}  // namespace win

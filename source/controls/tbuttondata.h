// The instance data of TButton, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TButton (after TControl's data)
#define TBUTTON_DATA(X) \
    X(bAction, any) X(lDefault, logicalFalse) X(lProcessing, logicalFalse)
RT_DATA_LIST(ButtonData, "TButton", rt::dataEnd<ControlData>, TBUTTON_DATA)

}  // namespace win

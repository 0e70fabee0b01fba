// The instance data of TActiveX, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TActiveX (after TControl's data): the host object's address, the ProgID and its class id in
// braces, the events {{name, id}, ...} from the type library, the event block and the
// automation object over the control.
#define TACTIVEX_DATA(X) \
    X(hActiveX, zero) X(cProgID, any) X(cString, any) X(aProperties, any) X(aMethods, any) X(aEvents, array) \
    X(bOnEvent, any) X(oOleAuto, any)
RT_DATA_LIST(ActiveXData, "TActiveX", rt::dataEnd<ControlData>, TACTIVEX_DATA)

}  // namespace win

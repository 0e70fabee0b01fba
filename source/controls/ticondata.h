// The instance data of TIcon, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TIcon (after TControl's data)
#define TICON_DATA(X) \
    X(cIcoFile, any) X(cResName, any) X(hIcon, zero)
RT_DATA_LIST(IconData, "TIcon", rt::dataEnd<ControlData>, TICON_DATA)

}  // namespace win

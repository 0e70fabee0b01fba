// The instance data of TDatePick, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TDatePick (after TControl's data). After the listed data: lEmpty, the picker stands for an
// empty date until the user picks one (a picker without a check box always holds a date).
#define TDATEPICK_DATA(X) \
    X(cPicture, any) X(lEmpty, logicalFalse)
RT_DATA_LIST(DatePickData, "TDatePick", rt::dataEnd<ControlData>, TDATEPICK_DATA)

}  // namespace win

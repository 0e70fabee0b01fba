// The instance data of TDatePick, beside the class (base/twindowdata.h says how the lists work).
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

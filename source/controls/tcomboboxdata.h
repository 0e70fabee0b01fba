// The instance data of TComboBox, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TComboBox (after TControl's data)
#define TCOMBOBOX_DATA(X) \
    X(aItems, array) X(aBitmaps, array) X(lOwnerDraw, logicalFalse) X(nBmpHeight, zero) X(nBmpWidth, zero) \
    X(nAt, zero) X(bDrawItem, any) X(bCloseUp, any) X(cError, any) X(oGet, any) X(cSearchKey, any) \
    X(lIncSearch, logicalTrue) X(lCaseSensitive, logicalFalse)
RT_DATA_LIST(ComboBoxData, "TComboBox", rt::dataEnd<ControlData>, TCOMBOBOX_DATA)

}  // namespace win

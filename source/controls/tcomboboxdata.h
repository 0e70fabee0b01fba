// The instance data of TComboBox, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

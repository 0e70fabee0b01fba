// The instance data of TDlgItem, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TDlgItem (after TControl's data)
#define TDLGITEM_DATA(X) \
    X(bAction, any) X(cWinClass, any)
RT_DATA_LIST(DlgItemData, "TDlgItem", rt::dataEnd<ControlData>, TDLGITEM_DATA)

}  // namespace win

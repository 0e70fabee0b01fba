// The instance data of TListBox, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TListBox (after TControl's data)
#define TLISTBOX_DATA(X) \
    X(aItems, array) X(aBitmaps, array) X(lOwnerDraw, logicalFalse) X(nBmpHeight, zero) X(nBmpWidth, zero) \
    X(cFileSpec, any) X(bDrawItem, any)
RT_DATA_LIST(ListBoxData, "TListBox", rt::dataEnd<ControlData>, TLISTBOX_DATA)

}  // namespace win

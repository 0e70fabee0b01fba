// The instance data of TListBox, beside the class (base/twindowdata.h says how the lists work).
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

// The instance data of TMsgBar, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMsgBar (after TWindow's data). Cargo holds the parent's real title while the diagnostic
// title is shown.
#define TMSGBAR_DATA(X) \
    X(cMsgDef, any) X(lCentered, logicalFalse) X(lInset, logicalTrue) X(oTimer, any) X(aItem, array) X(nItem, zero) \
    X(oKeyNum, any) X(oKeyCaps, any) X(oKeyIns, any) X(oClock, any) X(oDate, any) X(nSizeItem, any) \
    X(nHeight, zero) X(lCheckRes, logicalFalse) X(lInfoRes, logicalTrue) X(l2007, logicalFalse) \
    X(lPainting, logicalFalse) X(lPaint3L, logicalTrue)
RT_DATA_LIST(MsgBarData, "TMsgBar", rt::dataEnd<WindowData>, TMSGBAR_DATA)

}  // namespace win

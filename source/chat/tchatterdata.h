// The instance data of TChatter, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TChatter (after TControl's data; lActive, whether the channel is joined, is the window's own
// datum); oRing is the ring's timer while it sounds.
#define TCHATTER_DATA(X) \
    X(cHost, any) X(cChannel, any) X(cNick, any) X(cPrivate, any) X(oGet, any) X(cGet, any) \
    X(oTalk, any) X(cTalk, any) X(oList, any) X(aList, array) X(lEnter, logicalFalse) X(oTimer, any) \
    X(lRefresh, logicalFalse) X(nWidth, numeric) X(nHeight, numeric) X(nClrTextGet, any) X(nClrPaneGet, any) \
    X(nClrTextTalk, any) X(nClrPaneTalk, any) X(nClrTextList, any) X(nClrPaneList, any) X(cAList, any) \
    X(cAPointer, any) X(cATalk, any) X(nPointer, numeric) X(bChat, any) X(bCall, any) X(lAnswer, logicalFalse) \
    X(lWaiting, logicalFalse) X(lRing, logicalFalse) X(oRing, any)
RT_DATA_LIST(ChatterData, "TChatter", rt::dataEnd<ControlData>, TCHATTER_DATA)

}  // namespace win

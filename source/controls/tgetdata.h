// The instance data of TGet, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TGet (after TControl's data): the edit field and its get object (a TClipGet). lWaitEndKey:
// a field typed full keeps the focus until its ending key, whatever SET CONFIRM says (a field
// that is the only control of its window sets it: moving on would leave that window).
#define TGET_DATA(X) \
    X(oGet, any) X(oBtn, any) X(bAction, any) X(bMin, any) X(bMax, any) X(nPos, numeric) X(lReadOnly, logicalFalse) \
    X(lPassword, logicalFalse) X(cError, any) X(cBmpName, any) X(hHeap, zero) X(cPicture, any) X(bPostKey, any) \
    X(lSpinner, logicalFalse) X(nOldClrPane, any) X(nClrTextDis, any) X(nClrPaneDis, any) X(nBmpWidth, zero) \
    X(lAdjustBtn, logicalFalse) X(lBtnTransparent, logicalFalse) X(cCueText, any) X(nTxtStyle, numeric) \
    X(lWaitEndKey, logicalFalse)
RT_DATA_LIST(GetData, "TGet", rt::dataEnd<ControlData>, TGET_DATA)

}  // namespace win

// The instance data of TControl, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TControl (after TWindow's data)
#define TCONTROL_DATA(X) \
    X(bSetGet, any) X(bChange, any) X(bDragBegin, any) X(lCaptured, logical) X(lDrag, logical) \
    X(lMouseDown, logical) X(lUpdate, logical) X(l3DLook, logicalFalse) X(nLastRow, numeric) X(nLastCol, numeric) \
    X(nMResize, numeric) X(nDlgCode, any) X(oJump, any) X(l97Look, logical) X(bSysKeyDown, any) \
    X(nClientBevel, numeric) X(lTransparent, logicalFalse)
RT_DATA_LIST(ControlData, "TControl", rt::dataEnd<WindowData>, TCONTROL_DATA)

}  // namespace win

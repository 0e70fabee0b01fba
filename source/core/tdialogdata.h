// The instance data of TDialog, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TDialog (after TWindow's data)
#define TDIALOG_DATA(X) \
    X(cResName, any) X(cResData, any) X(hResources, any) X(lCentered, logical) X(lModal, logical) \
    X(lModify, logical) X(bStart, any) X(lHelpIcon, any) X(lResize16, logical) X(lTransparent, logical) \
    X(bNcActivate, any)
RT_DATA_LIST(DialogData, "TDialog", rt::dataEnd<WindowData>, TDIALOG_DATA)

}  // namespace win

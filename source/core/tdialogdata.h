// The instance data of TDialog, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

// The instance data of TClipBoard, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TClipBoard
#define TCLIPBOARD_DATA(X) \
    X(nFormat, numeric) X(oWnd, any)
RT_DATA_LIST(ClipBoardData, "TClipBoard", 0, TCLIPBOARD_DATA)

}  // namespace win

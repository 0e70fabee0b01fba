// The instance data of TFolder, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TFolder (after TControl's data)
#define TFOLDER_DATA(X) \
    X(aHelps, array) X(aPrompts, array) X(aDialogs, array) X(nOption, numeric) X(nTabSize, numeric) \
    X(nFdHeight, numeric) X(oFont2, any) X(aEnable, array) X(lAllWidth, logicalTrue) X(lWin95Look, logicalTrue) \
    X(oImageList, any)
RT_DATA_LIST(FolderData, "TFolder", rt::dataEnd<ControlData>, TFOLDER_DATA)

}  // namespace win

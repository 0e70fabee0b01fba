// The instance data of TFolder, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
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

// The instance data of TMdiFrame, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMdiFrame (after TWindow's data)
#define TMDIFRAME_DATA(X) \
    X(oWndActive, any) X(oWndClient, any) X(oMenuStart, any) X(nMenuInfo, any) X(bOnOpen, any)
RT_DATA_LIST(MdiFrameData, "TMdiFrame", rt::dataEnd<WindowData>, TMDIFRAME_DATA)

}  // namespace win

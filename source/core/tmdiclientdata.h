// The instance data of TMdiClient, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMdiClient (after TWindow's data)
#define TMDICLIENT_DATA(X) \
    X(aWnd, array)
RT_DATA_LIST(MdiClientData, "TMdiClient", rt::dataEnd<WindowData>, TMDICLIENT_DATA)

}  // namespace win

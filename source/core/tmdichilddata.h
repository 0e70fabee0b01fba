// The instance data of TMdiChild, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMdiChild (after TWindow's data)
#define TMDICHILD_DATA(X) \
    X(oWndClient, any) X(oControl, any) X(lKeepMenu, logical) X(nMenuInfo, any) X(bPostEnd, any)
RT_DATA_LIST(MdiChildData, "TMdiChild", rt::dataEnd<WindowData>, TMDICHILD_DATA)

}  // namespace win

// The instance data of TMenu, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TMenu
#define TMENU_DATA(X) \
    X(hMenu, any) X(aItems, any) X(oWnd, any) X(lSysMenu, logical) X(lPopup, logical) X(nLevel, any) \
    X(lmenubar, any) X(nHelpId, any) X(cVarName, any) X(nClrMenu, any) X(nClrText, any) X(nClrBkBa, any) \
    X(nClrToBa, any) X(nClrHiLi, any) X(nClrHiLf, any) X(nClrHiTx, any) X(nClrHiBr, any) X(oAccTable, any) \
    X(oMenuItemPopup, any) X(l2007, logicalFalse)
RT_DATA_LIST(MenuData, "TMenu", 0, TMENU_DATA)

}  // namespace win

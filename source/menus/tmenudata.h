// The instance data of TMenu, beside the class (base/twindowdata.h says how the lists work).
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

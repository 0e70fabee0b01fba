// The instance data of TMenuItem, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TMenuItem (hBitmap: 0 none, 1 the owner-drawn layout without picture, else a bitmap it owns)
#define TMENUITEM_DATA(X) \
    X(cPrompt, any) X(cMsg, any) X(cVarName, any) X(nId, any) X(nHelpId, any) X(bAction, any) X(bWhen, any) \
    X(cWebAction, any) X(lActive, logicalTrue) X(lBreak, logicalFalse) X(lChecked, logicalFalse) \
    X(lHelp, logicalFalse) X(lDegrad, logicalFalse) X(lSeparator, logicalFalse) X(oMenu, any) X(hBitmap, any) \
    X(nVKState, any) X(nVirtKey, any) X(Cargo, any)
RT_DATA_LIST(MenuItemData, "TMenuItem", 0, TMENUITEM_DATA)

}  // namespace win

// The instance data of TMsgItem, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TMsgItem: one panel of a message bar. hBack is the bar's background under the panel, kept
// for the "2007" look.
#define TMSGITEM_DATA(X) \
    X(oMsgBar, any) X(cMsg, any) X(nWidth, zero) X(nClrText, any) X(nClrPane, any) X(nClrDisabled, any) \
    X(bMsg, any) X(bAction, any) X(oFont, any) X(lActive, logicalTrue) X(lTimer, logicalFalse) \
    X(lWasActive, logicalTrue) X(hBitmap1, zero) X(hPalette1, zero) X(hBitmap2, zero) X(hPalette2, zero) \
    X(cToolTip, any) X(hBack, zero)
RT_DATA_LIST(MsgItemData, "TMsgItem", 0, TMSGITEM_DATA)

}  // namespace win

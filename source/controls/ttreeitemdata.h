// The instance data of TLinkList, TTreeItem, beside the class
// (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TTreeItem. After the listed data: nOwnBmps, the pictures the item loaded itself and End
// deletes (1 open, 2 closed; those a builder lent stay its own), and lEnded (End has run).
#define TTREEITEM_DATA(X) \
    X(cDraw, character) X(cPrompt, any) X(oPrev, any) X(oNext, any) X(oTree, any) X(lOpened, logicalFalse) \
    X(nLevel, numeric) X(hBmpOpen, zero) X(hBmpClose, zero) X(bAction, any) X(Cargo, any) X(nOwnBmps, zero) \
    X(lEnded, logicalFalse)
RT_DATA_LIST(TreeItemData, "TTreeItem", 0, TTREEITEM_DATA)

// TLinkList: the first and last item of one level of a tree.
#define TLINKLIST_DATA(X) \
    X(oFirst, any) X(oLast, any)
RT_DATA_LIST(LinkListData, "TLinkList", 0, TLINKLIST_DATA)

}  // namespace win

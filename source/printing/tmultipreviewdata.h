// The instance data of TMultiPreview, beside the class
// (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TMultiPreview: aFiles the printer's page files in page order; nPage the page shown first; nZFactor the zoom
// factor; oMeta1, oMeta2 the page controls; aButtons the bar's buttons (first, previous, next,
// last, zoom, two pages, print, exit); lCounted the preview is counted among the open ones;
// lClosed its window is gone and what it held was released.
#define TMULTIPREVIEW_DATA(X) \
    X(oWndMain, any) X(oDevice, any) X(oMenu, any) X(oPage, any) X(oTwoPages, any) X(oZoom, any) X(oMenuZoom, any) \
    X(oMenuTwoPages, any) X(oMenuUnZoom, any) X(oMenuOnePage, any) X(oFactor, any) X(cResFile, any) \
    X(lExit, logicalFalse) X(oCursor, any) X(oFont, any) X(lNewFont, logicalFalse) X(aFactor, array) X(nPage, zero) \
    X(nZFactor, zero) X(lTwoPages, logicalFalse) X(lZoom, logicalFalse) X(aFiles, array) X(hOldRes, zero) \
    X(oBar, any) X(oWnd, any) X(oMeta1, any) X(oMeta2, any) X(aButtons, array) X(lCounted, logicalFalse) \
    X(lClosed, logicalFalse)
RT_DATA_LIST(MultiPreviewData, "TMultiPreview", 0, TMULTIPREVIEW_DATA)

}  // namespace win

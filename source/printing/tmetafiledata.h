// The instance data of TMetaFile, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TMetaFile (after TControl's data; its wheel block bMouseWheel is TWindow's): hMeta the loaded
// page (an enhanced metafile, or a plain one when lEMF is off); nWidth x nHeight the page's
// logical extent shown (the full extent nLogWidth x nLogHeight unzoomed), from the
// origin nXorig, nYorig; nWidthori, nHeightori the extent kept while zoomed; lMissingTold the
// vanished-page alert was given (once per control).
#define TMETAFILE_DATA(X) \
    X(hMeta, zero) X(oPen, any) X(nWidth, zero) X(nHeight, zero) X(nXorig, zero) X(nYorig, zero) X(nXZoom, zero) \
    X(nYZoom, zero) X(nWidthori, zero) X(nHeightori, zero) X(nLogWidth, zero) X(nLogHeight, zero) \
    X(lZoom, logicalFalse) X(lShadow, logicalTrue) X(lEMF, logicalTrue) X(hDC32, zero) \
    X(nVRatio, zero) X(nVNoVisible, zero) X(lMissingTold, logicalFalse)
RT_DATA_LIST(MetaFileData, "TMetaFile", rt::dataEnd<ControlData>, TMETAFILE_DATA)

}  // namespace win

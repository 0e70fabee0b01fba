// The instance data of TImage, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/controls/tbitmapdata.h"

namespace win {

// TImage (after TBitmap's data)
#define TIMAGE_DATA(X) \
    X(nProgress, numeric) X(nFormat, numeric)
RT_DATA_LIST(ImageData, "TImage", rt::dataEnd<BitmapData>, TIMAGE_DATA)

}  // namespace win

// The instance data of TImage, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/controls/tbitmapdata.h"

namespace win {

// TImage (after TBitmap's data)
#define TIMAGE_DATA(X) \
    X(nProgress, numeric) X(nFormat, numeric)
RT_DATA_LIST(ImageData, "TImage", rt::dataEnd<BitmapData>, TIMAGE_DATA)

}  // namespace win

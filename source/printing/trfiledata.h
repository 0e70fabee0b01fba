// The instance data of TRFile, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TRFile: hDC the open file's handle as a number, 0 when it could not be created.
#define TRFILE_DATA(X) \
    X(hDC, zero) X(aRows, array) X(cDocument, any) X(cPrnComp, any) X(nHeight, zero) X(nWidth, zero) \
    X(lPrint, logicalTrue)
RT_DATA_LIST(RFileData, "TRFile", 0, TRFILE_DATA)

}  // namespace win

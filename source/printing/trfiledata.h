// The instance data of TRFile, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TRFile: hDC the open file's handle as a number, 0 when it could not be created.
#define TRFILE_DATA(X) \
    X(hDC, zero) X(aRows, array) X(cDocument, any) X(cPrnComp, any) X(nHeight, zero) X(nWidth, zero) \
    X(lPrint, logicalTrue)
RT_DATA_LIST(RFileData, "TRFile", 0, TRFILE_DATA)

}  // namespace win

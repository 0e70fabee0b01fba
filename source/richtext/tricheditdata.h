// The instance data of TRichEdit, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TRichEdit (after TControl's data; the plain text colour of the syntax colouring is the
// window's nClrText)
#define TRICHEDIT_DATA(X) \
    X(cFileName, any) X(nRTFSize, numeric) X(lURL, logicalTrue) X(lRE30, logicalFalse) X(lReadOnly, logicalFalse) \
    X(lHighlight, logicalFalse) X(aKeywords1, any) X(aKeywords2, any) X(cSeparators, any) X(nClrNumber, numeric) \
    X(nClrString, numeric) X(nClrComment, numeric) X(nClrSeparator, numeric) X(nClrKey1, numeric) X(nClrKey2, numeric)
RT_DATA_LIST(RichEditData, "TRichEdit", rt::dataEnd<ControlData>, TRICHEDIT_DATA)

}  // namespace win

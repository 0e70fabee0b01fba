// The instance data of TRichEdit, beside the class (base/twindowdata.h says how the lists work).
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

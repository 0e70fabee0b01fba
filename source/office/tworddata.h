// The instance data of TWord, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TWord: the application and document objects, the typing cursor of Say2, the page count and
// the layout state; lStarted tells whether this object started the application (End quits
// only then).
#define TWORD_DATA(X) \
    X(oWord, any) X(oDocs, any) X(oActiveDoc, any) X(oTexto, any) X(oSelection, any) X(cNombreDoc, any) \
    X(nLinea, zero) X(nCol, zero) X(nPage, zero) X(nYoffset, zero) X(nXoffset, zero) X(lstartpag, logicalTrue) \
    X(oLastSay, any) X(lOverflowing, logicalFalse) X(nlastrow, zero) X(cTextOverflow, any) X(lSetCm, logicalFalse) \
    X(oOptions, any) X(oMailMerge, any) X(oDataSource, any) X(oDataFields, any) X(oFields, any) X(oTables, any) \
    X(lWord, logicalFalse) X(lStarted, logicalFalse)
RT_DATA_LIST(WordData, "TWord", 0, TWORD_DATA)

}  // namespace win

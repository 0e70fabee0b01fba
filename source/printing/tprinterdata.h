// The instance data of TPrinter, beside the class: one list per class in declaration order,
// each entry X(name, kind) with a kind of rt::data (runtime/dataslots.h). A list feeds the
// class's registration (ClassBuilder::dataList) and the enum through which C++ reads and writes
// the data (getData / setData in base/objdata.h); a subclass's list starts where its parent's ends.
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TPrinter: hDC the printer's context; hDCOut where output goes (hDC, the page's recording of one of our
// printers, or the spooled page's metafile); nOrient the orientation to put back at End (0
// without a context).
#define TPRINTER_DATA(X) \
    X(oFont, any) X(hDC, zero) X(hDCOut, zero) X(aMeta, array) X(cDir, any) X(cDocument, any) X(cModel, any) \
    X(nPage, zero) X(nXOffset, zero) X(nYOffset, zero) X(nPad, zero) X(nOrient, zero) X(lMeta, logicalFalse) \
    X(lStarted, logicalFalse) X(lModified, logicalFalse) X(lPrvModal, logicalFalse)
RT_DATA_LIST(PrinterData, "TPrinter", 0, TPRINTER_DATA)

}  // namespace win

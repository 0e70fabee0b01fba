// The instance data of TPrinter, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"

namespace win {

// TPrinter: hDC the printer's context; hDCOut where output goes (hDC, the page's recording of one of our
// printers, or the spooled page's metafile); nOrient the orientation to put back at End (0
// without a context). aOutState what Say left on hDCOut during the page, one array so that a
// text reads it once (tprinter_pagestate.cpp says its items). hPageFile the spooled page's file,
// open while the page is recorded (spoolpage.h; 0 otherwise); nSpoolNumber the number its name
// carries, the next page's name counting on from it.
#define TPRINTER_DATA(X) \
    X(oFont, any) X(hDC, zero) X(hDCOut, zero) X(aMeta, array) X(cDir, any) X(cDocument, any) X(cModel, any) \
    X(nPage, zero) X(nXOffset, zero) X(nYOffset, zero) X(nPad, zero) X(nOrient, zero) X(lMeta, logicalFalse) \
    X(lStarted, logicalFalse) X(lModified, logicalFalse) X(lPrvModal, logicalFalse) X(aOutState, array) \
    X(hPageFile, zero) X(nSpoolNumber, zero)
RT_DATA_LIST(PrinterData, "TPrinter", 0, TPRINTER_DATA)

}  // namespace win

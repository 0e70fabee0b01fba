// The instance data of TCalendar, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/core/tcontroldata.h"

namespace win {

// TCalendar (after TControl's data; its class data, shared by every calendar, is declared with
// the class). Colour fields named nClrP*, nClrLines, nClrIzq*, nClrDer* hold indexes into
// aColors once the calendar has started.
#define TCALENDAR_DATA(X) \
    X(aClrDays, any) X(aColors, any) X(aHeader, any) X(aPrompts, any) X(cInfo, any) X(acTooltips, any) \
    X(acMsg, any) X(bAction, any) X(dDate, any) X(l3D, logicalFalse) X(lBold, logicalFalse) X(lBorder, logicalTrue) \
    X(lClrSundays, logicalFalse) X(lDesignable, logicalFalse) X(lEurop, logicalFalse) X(lGrid, logicalFalse) \
    X(lHeader, logicalFalse) X(lKillFont, logicalFalse) X(lHdrOwn, logicalFalse) X(lChange, logicalFalse) \
    X(nAjuste, any) X(cAlignBmp, any) X(nAlignPro, any) X(nMrgAlign, any) X(nChars, any) X(nClrDer, any) \
    X(nClrDerO, any) X(nClrIzq, any) X(nClrIzqO, any) X(nClrLines, any) X(nClrP, any) X(nClrPHeader, any) \
    X(nClrPNoOp, any) X(nClrPOption, any) X(nClrT, any) X(nClrTHeader, any) X(nClrTNoOp, any) X(nClrTOption, any) \
    X(nEditKey, any) X(nCols, any) X(nDays, any) X(nHItem, any) X(nIni, any) X(nLen, any) X(nMaxLen, any) \
    X(nOption, any) X(nRCol, any) X(nRFila, any) X(nRows, any) X(nWItem, any) X(oCanvas, any) X(oFont2, any) \
    X(oSmallFont, any) X(nOldOption, any) X(oGet, any) X(oOut, any) X(nTime, zero)
RT_DATA_LIST(CalendarData, "TCalendar", rt::dataEnd<ControlData>, TCALENDAR_DATA)

}  // namespace win

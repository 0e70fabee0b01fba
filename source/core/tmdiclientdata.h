// The instance data of TMdiClient, beside the class (base/twindowdata.h says how the lists work).
#pragma once

#include "runtime/dataslots.h"
#include "source/base/twindowdata.h"

namespace win {

// TMdiClient (after TWindow's data)
#define TMDICLIENT_DATA(X) \
    X(aWnd, array)
RT_DATA_LIST(MdiClientData, "TMdiClient", rt::dataEnd<WindowData>, TMDICLIENT_DATA)

}  // namespace win

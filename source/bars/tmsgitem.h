// TMsgItem as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tmsgitem {

// A new TMsgItem object, as TMsgItem():New(newArgs...) gives it (oMsgBar, cMsg, nWidth, ...).
rt::Value make(NewArgs newArgs);

}  // namespace win::tmsgitem

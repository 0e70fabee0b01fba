// TMdiClient as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tmdiclient {

// A new TMdiClient object, as TMdiClient():New(newArgs...) gives it (oWnd, ...).
rt::Value make(NewArgs newArgs);

}  // namespace win::tmdiclient

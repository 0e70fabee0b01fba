// TC5Tip as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tc5tip {

// A new TC5Tip object, as TC5Tip():New(newArgs...) gives it (oWnd).
rt::Value make(NewArgs newArgs);

}  // namespace win::tc5tip

// TActiveX as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tactivex {

// A new TActiveX object, as TActiveX():New(newArgs...) gives it (oWnd, cProgId, ...).
rt::Value make(NewArgs newArgs);

}  // namespace win::tactivex

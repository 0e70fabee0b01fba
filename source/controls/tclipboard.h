// TClipboard as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::clipboard {

// A new TClipboard object, as TClipboard():New(newArgs...) gives it (nFormat, oWnd).
rt::Value make(NewArgs newArgs);

}  // namespace win::clipboard

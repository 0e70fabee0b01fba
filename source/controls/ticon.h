// TIcon as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::ticon {

// A new TIcon object, as TIcon():New(newArgs...) gives it (nRow, nCol, cResName, ...).
rt::Value make(NewArgs newArgs);

}  // namespace win::ticon

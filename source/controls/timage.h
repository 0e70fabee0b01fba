// TImage as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::timage {

// A new TImage object, as TImage():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);

}  // namespace win::timage

// TC5Bitmap as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tc5bitmap {

// A new TC5Bitmap object, as TC5Bitmap():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
// A bare TC5Bitmap object, as TC5Bitmap() gives it, for a constructor other than New.
rt::Value bare();

}  // namespace win::tc5bitmap

// TDlgItem as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tdlgitem {

// A bare TDlgItem object, as TDlgItem() gives it, for a constructor other than New.
rt::Value bare();

}  // namespace win::tdlgitem

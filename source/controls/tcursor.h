// TCursor as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tcursor {

// A new TCursor object, as TCursor():New(newArgs...) gives it (cResName, ...).
rt::Value make(NewArgs newArgs);

}  // namespace win::tcursor

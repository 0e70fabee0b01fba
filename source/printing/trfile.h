// TRFile as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::trfile {

// A new TRFile object, as TRFile():New(newArgs...) gives it (cFile).
rt::Value make(NewArgs newArgs);

}  // namespace win::trfile

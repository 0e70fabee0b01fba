// TFolder as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tfolder {

// A bare TFolder object, as TFolder() gives it, for a constructor other than New.
rt::Value bare();

}  // namespace win::tfolder

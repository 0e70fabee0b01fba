// TPublic as C++ makes it: the typed maker its callers use instead of the class function by name.
#pragma once

#include "runtime/value.h"

namespace rt {

// A new TPublic object, as TPublic():New() gives it: no variables yet.
Value newPublic();

}  // namespace rt

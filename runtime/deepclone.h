// Deep copy of arrays, as ACLONE makes it: nested arrays are copied, everything else shared.
#pragma once

#include "runtime/value.h"

namespace rt {

// A copy of `v` when it is an array (nested arrays copied too, shared sub-arrays and cycles
// kept as they were); any other value is returned as it is.
Value deepCloneArray(const Value& v);

}  // namespace rt

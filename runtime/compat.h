// The legacy entry points older code still calls, as C++ sees them (compat.cpp): they answer a
// fixed value and do nothing else.
#pragma once

namespace rt {

// GETFREESYSTEMRESOURCES(n): the share of system resources free, in percent; always 90, as
// there is no such limit any more.
int freeSystemResources(int kind = 0);

}  // namespace rt

// The memory figures scripts read (MEMORY, MEMUSED, MEMMAX), as C++ sees them (callfuncs.cpp).
#pragma once

#include <cstdint>

namespace rt {

int64_t memUsed();   // MEMUSED(): bytes in use
int64_t memMax();    // MEMMAX(): the highest use so far
// MEMORY(n): 0-2 free kilobytes, 1001 bytes in use, 1002 highest use, -1 a full collection
// (the number of cells freed); 0 for any other n.
int64_t memory(int64_t which);

}  // namespace rt

// Cycle collection for reference-counted containers.
//
// Counting frees most cells at once; a full collection finds groups of containers that only
// reference each other (an array holding itself, an object whose block captures it) and
// frees them. Trial deletion: a tracked cell whose count is not explained by references from
// other tracked cells is reachable from outside; everything reachable from those survives.
#pragma once

#include <cstddef>

namespace rt {

class HeapObj;

void gcTrack(HeapObj* h);
void gcUntrack(HeapObj* h);
size_t gcTrackedCount();
// Runs a full collection; returns the number of cells freed.
size_t gcCollect();

}  // namespace rt

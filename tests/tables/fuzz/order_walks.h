// The walks programs make over an order, for the fuzz targets and their corpus replays.
#pragma once

#include <cstdint>

namespace tabletest {

// Walks every order of the current area: forward from the top, backward from the bottom, and
// "seek the record's key, go back to the record, skip". A walk may end or stop with an error
// (raised through the error block, which must break out); none may take more than
// `maxSteps` steps. Returns false when one did: a walk that would not end.
bool walkEveryOrder(int64_t maxSteps);

}  // namespace tabletest

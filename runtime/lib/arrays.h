// The array functions for C++ callers; arrays.cpp registers the same bodies by name. ACLONE's
// copy is rt::deepCloneArray (deepclone.h).
#pragma once

#include <cstdint>

#include "runtime/value.h"

namespace rt::lib {

// ASCAN over a whole array: the 1-based position of the first element equal to `wanted`
// (texts by SET EXACT, no error between types), or for which the block `wanted` answers .T.
// given the element and its position; 0 when none.
int64_t scanArray(const Value& array, const Value& wanted);

}  // namespace rt::lib

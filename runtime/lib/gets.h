// Get objects and READ for C++ callers: GETNEW and READMODAL's bodies, which getclass.cpp and
// readmodal.cpp register by name.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/value.h"

namespace rt::lib {

// GETNEW: a Get at row, col over the variable `block` reads and writes (a block such as
// memvarBlock gives), named `name`, edited under `picture` (nil: the default for its value).
// A picture that is neither nil nor text raises GETNEW's argument error, whose substitute is
// the answer.
Value newGetAt(int64_t row, int64_t col, const Value& block, std::string_view name, const Value& picture = Value());

// READMODAL: edits the gets of the array in turn, starting at position `first`; true when any
// variable changed. False at once for an empty list or anything but an array.
bool readModal(const Value& gets, int64_t first = 1);

}  // namespace rt::lib

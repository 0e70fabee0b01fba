// Blocks over variables: a memory variable by name, a field of a work area.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt {

// A block that reads the visible memory variable `name` when called without arguments and
// assigns its first argument otherwise; the name is looked up at each call (a vanished
// variable raises "Variable does not exist").
Value memvarBlock(std::string name);
// MEMVARBLOCK: the same for a name in any case, nil when no such variable is visible now.
Value memvarBlockIfVisible(std::string_view name);
// The same for the field `name` of work area `area` (0: whichever area is current when the
// block runs), through the work-area layer's FieldAccess.
Value fieldBlock(std::string name, int area);
// True when the work-area layer is there and the area has that field.
bool fieldExists(const std::string& name, int area);

}  // namespace rt

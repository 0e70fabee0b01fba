// A code typed into a screen's code field: taken when its table holds it, else the table's
// pick-list (called by name) chooses one.
#pragma once

#include <cstddef>
#include <string>

namespace app::novelties {

// The code of the table open under `alias` (sought by its first order, keys `width` wide, the
// code in `field`): `typed` when it is there, else the one `picker` (SHOWCOD1, SHOWCOD2)
// chooses, else `current`. The table is left on the code answered.
std::string typedOrPickedCode(const char* alias, const char* field, size_t width, const char* picker,
                              const std::string& typed, const std::string& current);

}  // namespace app::novelties

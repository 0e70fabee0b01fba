// One fuzz input as an index bag over a small table: the engine opens the table with the bag
// and walks every order (order_walks.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tabletest {

// Makes the table the bag inputs are walked over, "bagtable.dbf" in `folder` (NAME C 10,
// NUM N 6, DAY D; `rows` rows), when it is not there.
void makeBagTable(const std::string& folder, int rows = 120);

// Writes the input as "walk.cdx" in `folder` beside the table and walks every order of the
// bag over it. A bad bag ends in an error object naming it; returns false when a walk did not
// end.
bool walkBagInput(const uint8_t* data, size_t size, const std::string& folder);

}  // namespace tabletest

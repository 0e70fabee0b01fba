// One fuzz input as a table: the engine opens it, reads every field of every record and walks
// an order over it. The input is a DBF image and an FPT image: the first two bytes
// (little-endian) give the DBF image's length, the rest after it is the memo file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tabletest {

// Writes the images into `folder` as "fuzz.dbf" and "fuzz.fpt", opens and reads the table,
// then orders it by its first field and walks the order (order_walks.h).
// Returns true when the table opened; a bad table must end in an error object naming one of
// the two files, never a crash or an endless loop. `walksEnded` is set false when a walk over
// the order did not end.
bool readTableInput(const uint8_t* data, size_t size, const std::string& folder, std::string* errorFile = nullptr,
                    bool* walksEnded = nullptr);

}  // namespace tabletest

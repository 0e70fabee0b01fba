// Positioned reads and writes on an open file, one system call each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/lib/fileio.h"

namespace rt::tables::cdxio {

// Bytes read (short at end of file); -1 on failure.
int64_t readAt(fileio::Handle h, int64_t at, void* buf, size_t n);
bool writeAt(fileio::Handle h, int64_t at, const void* buf, size_t n);
int64_t sizeOf(fileio::Handle h);   // -1 on failure

}  // namespace rt::tables::cdxio

// Positional reads and writes on an open table, memo or index file: one system call each,
// no shared file position (two work areas may use one process's files in any order).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/lib/fileio.h"

namespace rt::tables::rawio {

// Reads up to n bytes at `at`; the count read (short at the end of the file), -1 on failure.
int64_t readAt(fileio::Handle h, int64_t at, char* buf, size_t n);
// Writes n bytes at `at`; false on failure (disk full, ...).
bool writeAt(fileio::Handle h, int64_t at, const char* buf, size_t n);
inline bool writeAt(fileio::Handle h, int64_t at, const std::string& s) { return writeAt(h, at, s.data(), s.size()); }
int64_t fileSize(fileio::Handle h);   // -1 on failure
bool truncateAt(fileio::Handle h, int64_t size);

}  // namespace rt::tables::rawio

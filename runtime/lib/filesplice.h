// Editing a file in the middle by rewriting it whole. The bytes before the cut, the text put
// in and the bytes after the cut go to a copy beside the original (same folder, the name cut
// at its first "." + ".#$#"); the copy is synced and then moved over the original in one step.
// Until that step the original is untouched, and a failure on the way removes the copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/lib/fileio.h"

namespace rt::fileio {

// What a rewrite changes: `remove` bytes at `at` give way to `insert`.
struct Splice {
    int64_t at = 0;
    int64_t remove = 0;
    std::string insert;
};

// The write call the copy is made with (fileio::writeFile; tests pass one that fails).
using BlockWriter = std::function<int(Handle, const char*, size_t, size_t&)>;

// The copy's name: ".\DATOS\x.txt" gives ".\DATOS\x.#$#" (the folder's own dots don't count).
std::string spliceCopyName(const std::string& path);

// Writes the edited copy of `source` (`length` bytes, read through its own handle, so an
// exclusive open serves) to `copy` in blocks of `block` bytes. 0, or the error code with the
// copy removed. The source's position is left anywhere.
int writeSplicedCopy(Handle source, int64_t length, const Splice& edit, const std::string& copy, size_t block,
                     const BlockWriter& write = writeFile);

}  // namespace rt::fileio

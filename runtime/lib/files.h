// The file and folder functions for C++ callers, with the answers and the FERROR code of the
// functions by name (FERASE, FILE, MEMOREAD, MEMOWRIT, FSEEK, DIRECTORY, CURDIR, DISKSPACE,
// GETENV, __COPYFILE); files.cpp, dirs.cpp and filecommands.cpp register the same bodies.
// Names are the application's paths (paths.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt::lib {

// FERASE: 0, or -1 with FERROR set.
int fileErase(std::string_view name);
// FILE: whether a file matches the name or wildcard pattern, in the SET DEFAULT folder and
// then along SET PATH when the name has no folder.
bool fileExists(std::string_view pattern);
// MEMOREAD: the whole file without its end-of-file mark; "" when it cannot be read.
std::string memoRead(std::string_view name);
// MEMOWRIT: replaces the file whole, the end-of-file mark after the text unless told not to;
// true on success.
bool memoWrite(std::string_view name, std::string_view text, bool eofMark = true);
// FSEEK of a handle FOPEN or FCREATE gave: the new position (origin 0 the start, 1 the
// current position, 2 the end).
int64_t fileSeek(int64_t handle, int64_t offset, int origin = 0);

// DIRECTORY: one row {name, size, date, time, attributes} per entry matching the pattern
// ("" for all); attributes "D", "H", "S" add folders, hidden and system entries, "V" gives only
// the volume label.
Value directory(std::string_view pattern = {}, std::string_view attributes = {});
// CURDIR: the current folder of a drive ("" or not a letter: the current drive) without the
// drive and the leading "\".
std::string currentDirectory(std::string_view drive = {});
// DISKSPACE: free bytes on a drive (0 the current one, 1 A:, 2 B:, ...); 0 when unknown.
int64_t diskSpace(int64_t drive = 0);
// GETENV: an environment variable, names compared without regard to case; `fallback` when
// it is not set.
std::string environmentVariable(std::string_view name, std::string_view fallback = {});

// __COPYFILE: the source's contents replace the target whole. A file that cannot be read or
// written raises the open or create error, which allows retry and default (nothing copied).
void copyFile(std::string_view from, std::string_view to);

}  // namespace rt::lib

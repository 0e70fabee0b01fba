// "Memory low" once memory has run out: raising and reporting it must not need the memory that
// is missing. What it needs is kept back while there is memory: a reserve given back when the
// error is raised, and an error object made beforehand for when even that is refused.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

// Keeps back the reserve and makes the error object beforehand; called once the ERROR class
// exists (registerErrorFunctions).
void prepareForMemoryLow();

// RAII while a "Memory low" is raised and handled: gives the reserve back for the error and its
// handler, and keeps it back again afterwards where memory allows.
class MemoryReserveRelease {
public:
    MemoryReserveRelease();
    ~MemoryReserveRelease();
    MemoryReserveRelease(const MemoryReserveRelease&) = delete;
    MemoryReserveRelease& operator=(const MemoryReserveRelease&) = delete;
};

// Raises "Memory low" for code that cannot go on: its handler may only leave it (a BREAK); one
// that answers ends the program. raiseMemoryLow (error.h), for an operation that can take a
// substituted result, is made the same way (memorylow.cpp).
[[noreturn]] void throwMemoryLow(std::string_view operation);

// The error object made beforehand, its fields those of "Memory low" with no operation, no
// arguments and no call stack; nil before prepareForMemoryLow.
Value spareMemoryLowError(bool canSubstitute);

// The last resort when the error's handler was refused memory as well: writes the error's text
// to the standard error and ends the process, allocating nothing (no exit handlers run: they
// may need memory).
[[noreturn]] void endForMemoryExhausted();

}  // namespace rt

// Argument checks shared by the keys, output, variable-block and get functions.
#pragma once

#include <string>

#include "runtime/frame.h"
#include "runtime/lib/argcheck.h"

namespace rt::ioargs {

// Subcode of an argument error for which no classic number is known.
constexpr int kArgSubCode = lib::kNoClassicSubCode;

// Raises BASE/1 "Argument error" for the running function or method (operation: its frame's
// name, arguments: the call's) and returns the error block's substitute.
inline Value argumentError(const Frame& f, int subCode = kArgSubCode) { return lib::raiseArgError(f, subCode); }

// An optional argument: missing (nil) or of the wanted kind.
using lib::optBlock;
using lib::optNumber;
using lib::optString;

}  // namespace rt::ioargs

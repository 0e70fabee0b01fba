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
inline bool optNumber(const Frame& f, int i) { return f.arg(i).isNil() || f.arg(i).isNumber(); }
inline bool optString(const Frame& f, int i) { return f.arg(i).isNil() || f.arg(i).isString(); }
inline bool optBlock(const Frame& f, int i) { return f.arg(i).isNil() || f.arg(i).isBlock(); }

}  // namespace rt::ioargs

// Argument checks shared by the keys, output, variable-block and get functions.
#pragma once

#include <string>

#include "runtime/error.h"
#include "runtime/frame.h"

namespace rt::ioargs {

// Subcode of an argument error for which no classic number is known.
constexpr int kArgSubCode = 1099;

// Raises BASE/1 "Argument error" for the running function or method (operation: its frame's
// name, arguments: the call's) and returns the error block's substitute.
inline Value argumentError(const Frame& f, int subCode = kArgSubCode) {
    ErrorInfo e;
    e.genCode = eg::Arg;
    e.subCode = subCode;
    e.description = "Argument error";
    e.operation = std::string(f.name);
    for (int i = 1; i <= f.count(); ++i) e.args.push_back(f.arg(i));
    e.canSubstitute = true;
    return raiseSubst(std::move(e));
}

// An optional argument: missing (nil) or of the wanted kind.
inline bool optNumber(const Frame& f, int i) { return f.arg(i).isNil() || f.arg(i).isNumber(); }
inline bool optString(const Frame& f, int i) { return f.arg(i).isNil() || f.arg(i).isString(); }
inline bool optBlock(const Frame& f, int i) { return f.arg(i).isNil() || f.arg(i).isBlock(); }

}  // namespace rt::ioargs

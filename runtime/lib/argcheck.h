// Argument reading and the argument error shared by the functions of the run-time library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "runtime/frame.h"

namespace rt::lib {

// Subcode for functions that have no classic argument-error subcode of their own.
constexpr int kNoClassicSubCode = 1099;

// An error (BASE) of the running call: operation is the function's name, args the call's
// arguments.
inline ErrorInfo callError(const Frame& f, int genCode, int subCode, std::string description) {
    ErrorInfo e;
    e.genCode = genCode;
    e.subCode = subCode;
    e.description = std::move(description);
    e.operation = std::string(f.name);
    for (int i = 1; i <= f.count(); ++i) e.args.push_back(f.arg(i));
    return e;
}

// Raises "Argument error" (BASE, generic 1) for the running call. Returns the value the error
// block substitutes.
inline Value raiseArgError(const Frame& f, int subCode) {
    return raiseSubst(callError(f, eg::Arg, subCode, "Argument error"));
}

// The same error raised by a typed face called from C++: `operation` is the name the function
// is registered under, `args` what it would have received.
inline Value raiseArgError(std::string_view operation, std::vector<Value> args, int subCode) {
    return raiseSubst(argErrorInfo(subCode, operation, std::move(args)));
}

// True when argument i is missing (nil) or of the type `ok` accepts.
template <class Pred>
bool optionalOf(const Frame& f, int i, Pred ok) {
    const Value& v = f.arg(i);
    return v.isNil() || ok(v);
}

inline bool optNumber(const Frame& f, int i) { return optionalOf(f, i, [](const Value& v) { return v.isNumber(); }); }
inline bool optString(const Frame& f, int i) { return optionalOf(f, i, [](const Value& v) { return v.isString(); }); }
inline bool optLogical(const Frame& f, int i) { return optionalOf(f, i, [](const Value& v) { return v.isLogical(); }); }
inline bool optBlock(const Frame& f, int i) { return optionalOf(f, i, [](const Value& v) { return v.isBlock(); }); }

// Argument i as it stands, `fallback` when missing (nil).
inline Value valueOr(const Frame& f, int i, Value fallback) {
    const Value& v = f.arg(i);
    return v.isNil() ? std::move(fallback) : v;
}

// A text argument, `fallback` when it is missing or not text.
inline std::string textOr(const Frame& f, int i, std::string_view fallback = {}) {
    const Value& v = f.arg(i);
    return v.isString() ? v.str() : std::string(fallback);
}

// The text a value holds (read through a reference), empty when it holds none.
inline std::string textOf(const Value& v) { return v.deref().isString() ? v.deref().str() : std::string(); }

// A numeric argument, `fallback` when it is missing or not a number.
inline double numberOr(const Frame& f, int i, double fallback) {
    const Value& v = f.arg(i);
    return v.isNumber() ? v.asDouble() : fallback;
}

// A numeric argument as an integer, `fallback` when missing.
inline int64_t intOr(const Frame& f, int i, int64_t fallback) {
    const Value& v = f.arg(i);
    return v.isNumber() ? v.asInt64() : fallback;
}

// The arguments as passed (by-reference ones included), to hand on to Super or another receiver.
inline std::span<const Value> allArgs(const Frame& f) { return {f.slots, static_cast<size_t>(f.count())}; }

// The arguments from the `first`-th (1-based) on, empty when fewer were passed.
inline std::span<const Value> argsFrom(const Frame& f, int first) {
    if (f.count() < first) return {};
    return {f.slots + (first - 1), static_cast<size_t>(f.count() - first + 1)};
}

// A logical argument, `fallback` when it is missing or not logical.
inline bool boolOr(const Frame& f, int i, bool fallback) {
    const Value& v = f.arg(i);
    return v.isLogical() ? v.asLogical() : fallback;
}

}  // namespace rt::lib

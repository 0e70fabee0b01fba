// The arithmetic of two numbers, inline: the operators (ops.cpp) take it for numbers and the
// expression machine (expr/vm.cpp) calls it straight when both operands are numbers, so the
// two can never disagree on a result's value, width or decimals.
//
// A sum or difference keeps the larger decimals, a product adds them; exact integers stay
// exact until they overflow, then the double is taken.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/value.h"

namespace rt::numbers {

// An exact integer shown with `dec` decimals at the default width for its magnitude.
inline Value integerResult(int64_t i, int dec) {
    if (dec == 0) return Value::integer(i);
    return Value::integer(i).withFormat(defaultIntWidth(i) + dec + 1, dec);
}

// Each of these takes two values for which isNumber() holds.
inline Value add(const Value& a, const Value& b) {
    int dec = std::max(a.decimals(), b.decimals());
    int64_t r;
    if (a.isInteger() && b.isInteger() && !__builtin_add_overflow(a.asInt64(), b.asInt64(), &r))
        return integerResult(r, dec);
    return Value::number(a.asDouble() + b.asDouble(), dec);
}

inline Value sub(const Value& a, const Value& b) {
    int dec = std::max(a.decimals(), b.decimals());
    int64_t r;
    if (a.isInteger() && b.isInteger() && !__builtin_sub_overflow(a.asInt64(), b.asInt64(), &r))
        return integerResult(r, dec);
    return Value::number(a.asDouble() - b.asDouble(), dec);
}

inline Value mul(const Value& a, const Value& b) {
    int dec = a.decimals() + b.decimals();
    int64_t r;
    if (a.isInteger() && b.isInteger() && !__builtin_mul_overflow(a.asInt64(), b.asInt64(), &r))
        return integerResult(r, dec);
    return Value::number(a.asDouble() * b.asDouble(), dec);
}

// A quotient takes SET DECIMALS (`decimals`); the divisor is not zero (the caller raises the
// zero-divisor error).
inline Value div(const Value& a, const Value& b, int decimals) {
    return Value::number(a.asDouble() / b.asDouble(), decimals);
}

// The order of two numbers: < 0, 0, > 0 (a NaN compares equal to every number: nothing orders it).
inline int order(const Value& a, const Value& b) {
    if (a.isInteger() && b.isInteger()) {
        int64_t x = a.asInt64(), y = b.asInt64();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    double x = a.asDouble(), y = b.asDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace rt::numbers

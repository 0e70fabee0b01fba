// Shared by the operator files: operator methods of objects and the errors operators raise.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt::opdetail {

// The result of an operator method, when there is one to call: the left operand is an object
// whose class answers `op`, or a string meets an object and the class attached to the
// character type answers `op` (called with the string as Self).
std::optional<Value> operatorMethod(std::string_view op, const Value& a, const Value& b);

// Argument error (generic 1) for operands an operator does not take; returns the value the
// error block substitutes.
Value mismatch(int subCode, std::string_view op, std::vector<Value> args);

// An operator method when there is one, otherwise the argument error.
Value methodOrMismatch(std::string_view op, int subCode, const Value& a, const Value& b);

// Zero divisor (generic 5); returns the value the error block substitutes.
Value zeroDivisor(int subCode, std::string_view op, const Value& a, const Value& b);

// String overflow (generic 3): the result would pass the longest text the run-time builds
// (Runtime::limits); returns the value the error block substitutes.
Value stringOverflow(int subCode, std::string_view op, const Value& a, const Value& b);

}  // namespace rt::opdetail

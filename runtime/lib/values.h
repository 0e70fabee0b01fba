// Short makers for the values C++ code hands to the run-time: arguments, answers and data.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "runtime/runtime.h"
#include "runtime/value.h"

namespace rt::lib {

inline Value num(int64_t n) { return Value::integer(n); }
inline Value text(std::string_view s) { return Value::string(s); }
inline Value flag(bool b) { return Value::logical(b); }
// Calls the function bound to that name.
inline Value call(std::string_view name, std::initializer_list<Value> args = {}) { return runtime().call(name, args); }

}  // namespace rt::lib

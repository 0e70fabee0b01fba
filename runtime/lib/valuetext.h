// Values as text for C++ callers: the answers of the functions by name of valuetext.cpp.
#pragma once

#include <string>

#include "runtime/value.h"

namespace rt::lib {

// CVALTOCHAR: a text as it is, a number trimmed, a date by SET DATE, a logical ".T."/".F.", an
// object its class name; "" for nil.
std::string valueAsChar(const Value& v);

}  // namespace rt::lib

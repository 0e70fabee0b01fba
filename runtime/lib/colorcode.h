// Colours as source text, for C++ callers: CCLRTOCODE's answer, which colorcode.cpp
// registers by name.
#pragma once

#include <string>

#include "runtime/value.h"

namespace rt::lib {

// CCLRTOCODE: a colour number as its CLR_ name or an RGB(...) call, a colour array or block
// as the source that builds it; "" for an empty value.
std::string colorAsCode(const Value& colour);

}  // namespace rt::lib

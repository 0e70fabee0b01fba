// Small helpers to declare and read the application's public variables from C++.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace app {

// PUBLIC name := value (a visible variable of that name keeps its place and takes the value).
void setPublic(std::string_view name, rt::Value v);
// The visible variable's value; nil when there is none.
rt::Value getVar(std::string_view name);
// The visible variable as text; empty when it is not text.
std::string textVar(std::string_view name);
// A TPublic bag holding the given name/value pairs.
rt::Value newBag(std::initializer_list<std::pair<const char*, rt::Value>> entries = {});

}  // namespace app

// Small helpers between the application's C++ and the run-time: public variables, functions
// bound by name, files.
#pragma once

#include <initializer_list>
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
// True when a function of that name is bound (parts that arrive with later layers are
// called only once they are there).
bool isDefined(std::string_view name);
// Calls the function when it is bound; false when it is not.
bool callIfDefined(std::string_view name, std::initializer_list<rt::Value> args = {});
// A file (not a folder) at an application path.
bool fileExists(const std::string& appPath);
// The running program's full path.
std::string executablePath();

// A TPublic bag holding the given name/value pairs.
rt::Value newBag(std::initializer_list<std::pair<const char*, rt::Value>> entries = {});

}  // namespace app

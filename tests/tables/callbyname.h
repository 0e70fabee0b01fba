// Calls a function of the run-time by name: how the table tests and fuzz targets drive the engine.
#pragma once

#include <initializer_list>
#include <string_view>

#include "runtime/runtime.h"

namespace tabletest {

inline rt::Value call(std::string_view name, std::initializer_list<rt::Value> args = {}) {
    return rt::runtime().call(name, args);
}

}  // namespace tabletest

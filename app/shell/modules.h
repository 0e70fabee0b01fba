// A list of module registrations run in order (a later module's binding of a name wins): the
// shell's (entry.cpp), the payroll's (payroll/library.cpp) and the novelties'
// (novelties/library.cpp).
#pragma once

#include <span>

namespace app {

using Registration = void (*)();

inline void registerModules(std::span<const Registration> modules) {
    for (Registration r : modules) r();
}

}  // namespace app

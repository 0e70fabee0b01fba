// The current resource module and the cache of resource libraries loaded by name.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// The current resource module, else the program's own module.
HMODULE resourceModule();
// Loads a library through the cache (one load per name, case ignored); null when it failed.
HMODULE loadResourceLibrary(const std::string& name);
void freeResourceLibraries();

}  // namespace win

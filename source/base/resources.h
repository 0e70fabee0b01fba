// The current resource module and the cache of resource libraries loaded by name.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// The current resource module, else the program's own module.
HMODULE resourceModule();
// SETRESOURCES's work with a module: it becomes the current resource module (null: the
// program's own again).
void setResourceModule(HMODULE module);
// LOADSTRING's work: string `id` of the module's table, at most 249 characters; empty when
// there is none.
std::string loadString(HINSTANCE module, unsigned id);
// Loads a library through the cache (one load per name, case ignored); null when it failed.
HMODULE loadResourceLibrary(const std::string& name);
void freeResourceLibraries();

}  // namespace win

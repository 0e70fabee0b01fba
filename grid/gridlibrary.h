// The data grid and owner-drawn controls' entry: registers their classes and functions callable
// by name, after the window library. Every module's registration is listed here once.
#pragma once

namespace win {

// Once, after registerWindowLibrary(); a second call does nothing.
void registerGridLibrary();

}  // namespace win

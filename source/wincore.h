// The window-class library's entry: registers its classes and functions callable by name.
#pragma once

namespace win {

// Once, after the run-time is up; a second call does nothing.
void registerWindowLibrary();

}  // namespace win

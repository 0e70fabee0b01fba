// The main window's system services (Windows only, frameservices.cpp).
#pragma once

#include "runtime/value.h"

namespace app {

// ESTAMOSCONECTADOSAINTERNET(): whether the maker's site answers (a connection forced); -1 when
// the system's internet library cannot be loaded.
rt::Value connectedToInternet();

}  // namespace app

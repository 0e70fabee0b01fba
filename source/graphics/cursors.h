// The system's mouse cursors as the library's C++ shows them: the typed faces of CURSORARROW,
// CURSORSIZE and CURSORWE, one body with the functions scripts call.
#pragma once

#include <windows.h>

namespace win::cursors {

// The system's cursor made the current one; the cursor it replaced.
HCURSOR showArrow();          // CURSORARROW
HCURSOR showSizeAll();        // CURSORSIZE
HCURSOR showSizeWestEast();   // CURSORWE

}  // namespace win::cursors

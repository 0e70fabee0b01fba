// TDlgFind, the system's modeless Find dialog as a TDialog (tdlgfind.cpp): the typed face of
// DLGFINDTEXT, which shares its body.
#pragma once

#include "runtime/value.h"

namespace win {

// A TDlgFind with `text` to find, owned by the window object `owner` (the active window when
// nil): the dialog object.
rt::Value openFindText(const rt::Value& text, const rt::Value& owner);

}  // namespace win

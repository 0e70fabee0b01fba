// TMdiChild as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::tmdichild {

// A new TMdiChild object, as TMdiChild():New(newArgs...) gives it (nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oWnd, oIcon, ...).
rt::Value make(NewArgs newArgs);

}  // namespace win::tmdichild

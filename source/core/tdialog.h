// TDialog as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name, and FIXSAYS's body (fixsays.cpp).
#pragma once

#include <windows.h>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

namespace dialog {
// A new TDialog object, as TDialog():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace dialog

// The dialog's static texts (not its icons) paint without a background of their own, over the
// dialog's brush (FIXSAYS); nothing when `dialog` is no window.
void fixSays(HWND dialog);

}  // namespace win

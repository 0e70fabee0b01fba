// TTimer as the library's C++ makes it: the typed maker its C++ callers use instead of the class
// function by name.
#pragma once

#include <cstdint>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

namespace timer {
// A new TTimer object, as TTimer():New(newArgs...) gives it (nInterval, bAction, oWnd).
rt::Value make(NewArgs newArgs);
// TIMEREVENT's work: the first live timer with that id runs its action when active.
void runEvent(int64_t id);
}  // namespace timer

}  // namespace win

// The accessors of the library's state held by the run-time.
#include "runtime/lib/libstate.h"

#include "runtime/runtime.h"

namespace rt {

Keyboard& keyboard() { return runtime().library->keyboard; }
ConsoleOutput& consoleOutput() { return runtime().library->output; }
TextScreen& textScreen() { return runtime().library->screen; }
FieldAccess& fieldAccess() { return runtime().library->fieldAccess; }

}  // namespace rt

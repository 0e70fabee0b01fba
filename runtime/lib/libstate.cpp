// The accessors of the library's state held by the run-time.
#include "runtime/lib/libstate.h"

#include "runtime/runtime.h"

namespace rt {

Keyboard& keyboard() { return runtime().library->keyboard; }
ConsoleOutput& consoleOutput() { return runtime().library->output; }
TextScreen& textScreen() { return runtime().library->screen; }
FieldAccess& fieldAccess() { return runtime().library->fieldAccess; }

int FieldAccess::read(int area, std::string_view name, Value& out) const {
    uint64_t layout = 0;
    int pos = 0;
    return readFn(context, area, name, layout, pos, out);
}

}  // namespace rt

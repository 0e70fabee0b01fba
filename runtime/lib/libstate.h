// The run-time library's own state: the keyboard, the console output, the character screen and
// the field access the work-area layer registers. The run-time holder owns one (runtime.h:
// Runtime::library) without knowing its parts; the library reaches each part through its
// accessor (keyboard(), consoleOutput(), textScreen(), fieldAccess()), declared beside its type.
#pragma once

#include "runtime/lib/fieldaccess.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"

namespace rt {

struct LibraryState {
    Keyboard keyboard;           // typed-ahead keys, last key, set keys
    ConsoleOutput output;        // screen, printer and alternate file
    TextScreen screen;           // the character screen's cells
    FieldAccess fieldAccess;     // the work-area layer's fields, once registered
};

}  // namespace rt

// How the window core prints (a window's Print and HardCopy, the editors' notes): through the
// procedural print job of printing/ (PRINTBEGIN ... PRINTEND), which stands above the core and
// sets these hooks when it registers.
#pragma once

#include <string>

#include "runtime/value.h"

namespace win {

struct PrintJobHooks {
    // Makes the job's printer (the printer dialog when `user`), straight to the device, and
    // makes it the current one: the printer object.
    rt::Value (*begin)(const std::string& document, bool user) = nullptr;
    void (*beginPage)() = nullptr;   // a page of the current printer
    void (*endPage)() = nullptr;
    void (*end)() = nullptr;         // the current printer ended and forgotten
};

// The hooks printing/ sets when it registers (registerPrintJobFunctions); kept in the core's
// state.
PrintJobHooks& printJobHooks();

}  // namespace win

// Registration of the shell's functions callable by name; the entry procedure (VERUZ) is
// startup.h's.
#pragma once

namespace app {

// Registers the shell's functions callable by name (application bindings win over the
// run-time's functions of the same name).
void registerShellFunctions();

}  // namespace app

// The application's entry procedure and the functions of the shell registered at start.
#pragma once

namespace app {

// Registers the shell's functions callable by name (application bindings win over the
// run-time's functions of the same name).
void registerShellFunctions();

}  // namespace app

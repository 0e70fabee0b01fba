// Program life: error handler set-up, init procedures, the main procedure, exit procedures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Runs the program: ERRORSYS (called by name, so an application's own replaces the
// run-time's), each init procedure, the main procedure with the command-line arguments as
// strings, then each exit procedure once. QUIT in the error set-up, an init procedure or the
// main procedure skips to the exit procedures; QUIT in an exit procedure ends the remaining
// ones. A BREAK that leaves a procedure ends just that procedure. The tables still open are
// closed last; a failure to close one is written to "error.log" and makes the exit code 1.
// Returns the exit code (ERRORLEVEL).
int runProgram(std::string_view mainProcedure, std::vector<std::string> args);

// Procedures called by name before the main procedure and after it, in registration order.
void addInitProcedure(std::string name);
void addExitProcedure(std::string name);

}  // namespace rt

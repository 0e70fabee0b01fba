// User scripts of the folder .\SCRIPTS compiled by the outside compiler prgc into modules
// (name + ".PCM") and run: COMPILA and the accounting entry GENERAASTOCONTABLE.
//
// The compiler writes its module under a temporary name and renames it when complete, and a
// compile counts only once the compiler has exited with code 0 and the module is there: a
// module is never loaded while it is being written. The wait is bounded; a compiler that
// outlives it is ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::payroll {

inline constexpr const char* kCompileFailed = rt::uiText<u8"Error de compilación. Por favor verifique su código">;
inline constexpr std::chrono::milliseconds kCompileLimit{30000};

// The compiler: "prgc" ("prgc.exe" on Windows) beside the running program when it is there,
// else the bare name, looked for on the PATH.
std::string scriptCompiler();

// COMPILA: compiles `file` (a name in .\SCRIPTS when that folder exists, else in the current
// folder) and answers the module's native path; on failure the message is shown and nothing
// is answered. The current folder is the same afterwards whatever happens.
std::optional<std::string> compileScript(const std::string& file, const std::string& compiler = scriptCompiler(),
                                         std::chrono::milliseconds limit = kCompileLimit);

// COMPILA(file): compileScript with the program's compiler; whether the module was made.
bool compiles(const std::string& file);

// Compiles `file` and runs the module's entry with `args` (then unloads it); nil when it did
// not compile.
rt::Value runCompiledScript(const std::string& file, const std::vector<rt::Value>& args);

}  // namespace app::payroll

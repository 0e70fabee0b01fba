// EJECUTAR: runs a line script from the folder PRUEBA or from the format library, one line at
// a time through the expression compiler, with the privates G_REP, _EXIT and A_P and the
// running line in OAPEJEC:nLinEjec for the error handler.
#pragma once

#include <optional>
#include <string>

namespace app::reports {

// Runs the script `name`; `text` stands for the script's text when no file of that name is
// in PRUEBA. Must run inside the frame that owns the run's privates (EJECUTAR's own).
void runScript(const std::string& name, const std::optional<std::string>& text);
// EJECUTAR called from C++: runScript in a frame of its own named EJECUTAR, as a script's call
// runs it (its privates end with it, and the error handler names the script's line).
void executeScript(const std::string& name, const std::optional<std::string>& text = std::nullopt);

// EJECUTAR, ESTATICA, INCLUIR, EXTRAER, VACIAR, MAKEQVFTE, SETKEYPRUEBAS, KEYBOARD, __KEYBOARD;
// the runner attached to the shell's report hooks too.
void registerScriptRunnerFunctions();

}  // namespace app::reports
